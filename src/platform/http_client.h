#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <utility>

namespace platform {

using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // Bounds the whole exchange; 0 waits as long as the transport does.
    int timeoutMs = 0;

    QByteArray header(const QByteArray& name) const;
    bool hasHeader(const QByteArray& name) const;
};

// One exchange's result: either a reply (any HTTP status, 4xx and 5xx included) or a transport error text.
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QString error;

    bool isError() const { return !error.isEmpty(); }
    QByteArray header(const QByteArray& name) const;
};

// The transport error texts the rest of the app tells apart (lower-cased they contain
// "timeout", "socket" or "failed host"). None of them contains "Exception: ".
namespace http_errors {
QString timeout(int ms);
QString hostNotFound(const QString& host);
QString connectionRefused();
QString connectionReset();
QString other(const QString& qtText);
// Maps a QNetworkReply::NetworkError of a failed exchange to one of the texts above.
QString fromNetworkError(int networkError, const QString& host, const QString& qtText, int timeoutMs);
} // namespace http_errors

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};

class Clock;

// QNetworkAccessManager behind a whole-exchange time-out; logs neither headers nor bodies.
class NetworkHttpClient final : public HttpClient {
public:
    explicit NetworkHttpClient(Clock& clock);
    ~NetworkHttpClient() override;
    NetworkHttpClient(const NetworkHttpClient&) = delete;
    NetworkHttpClient& operator=(const NetworkHttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    // Keeps replies in a disk cache under directory and answers from it before the network
    // (for media; the API's client has none).
    void useDiskCache(const QString& directory, qint64 maxBytes);

private:
    struct Private;
    Private* m_d;
};

} // namespace platform
