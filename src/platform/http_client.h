#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>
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
    // When set, the exchange ends with this object: once it is destroyed the request is abandoned
    // (its connection closed) and the exchange finishes as cancelled.
    QPointer<QObject> cancelWith;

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

namespace http_limits {
// The most a reply may carry: a JSON document, and a picture or a sound.
inline constexpr qint64 kDocumentReplyBytes = 8LL * 1024 * 1024;
inline constexpr qint64 kMediaReplyBytes = 32LL * 1024 * 1024;
// Same-origin redirects followed for one exchange.
inline constexpr int kMaxRedirects = 5;
// How long a stored reply that states no freshness of its own (no max-age, no Expires) is kept.
inline constexpr int kUnstatedFreshnessDays = 7;
} // namespace http_limits

// The transport error texts the rest of the app tells apart (lower-cased they contain
// "timeout", "socket" or "failed host"). None of them contains "Exception: ".
namespace http_errors {
QString timeout(int ms);
QString hostNotFound(const QString& host);
QString connectionRefused();
QString connectionReset();
QString other(const QString& qtText);
// A reply past the client's cap, aborted as its headers or its bytes showed it.
QString tooLarge(qint64 maxBytes);
// Maps a QNetworkReply::NetworkError of a failed exchange to one of the texts above.
QString fromNetworkError(int networkError, const QString& host, const QString& qtText, int timeoutMs);
} // namespace http_errors

// Pure steps of the client, exposed for tests.
namespace http_rules {
// Scheme, host and port (a default port counting as given) all agree.
bool sameOrigin(const QUrl& a, const QUrl& b);
// The request a redirect reply leads to; nothing for a reply that is no redirect, has no target,
// or points away from the request's origin (the bearer token never leaves the API host).
std::optional<HttpRequest> redirectOf(const HttpRequest& request, const HttpResponse& response);
// When a stored reply fetched at fetchedAt turns stale: its own max-age, else its Expires, else
// kUnstatedFreshnessDays after the fetch. One that must be revalidated (no-cache), or whose
// freshness cannot be read, is stale from its fetch on.
QDateTime freshUntil(const HttpHeaders& headers, const QDateTime& fetchedAt);
} // namespace http_rules

class HttpClient {
public:
    virtual ~HttpClient() = default;
    virtual QCoro::Task<HttpResponse> send(HttpRequest request) = 0;
};

class Clock;

// QNetworkAccessManager behind a whole-exchange time-out and a reply size cap; follows redirects
// within the origin only and puts each request on the wire once (a spin or a probe over a dropped
// connection is never resent). Logs neither headers nor bodies.
class NetworkHttpClient final : public HttpClient {
public:
    explicit NetworkHttpClient(Clock& clock, qint64 maxReplyBytes = http_limits::kDocumentReplyBytes);
    ~NetworkHttpClient() override;
    NetworkHttpClient(const NetworkHttpClient&) = delete;
    NetworkHttpClient& operator=(const NetworkHttpClient&) = delete;

    QCoro::Task<HttpResponse> send(HttpRequest request) override;
    // Keeps replies in a disk cache under directory and answers GETs from it while they are fresh
    // (see http_rules::freshUntil), revalidating stale ones (for media; the API's client has none).
    void useDiskCache(const QString& directory, qint64 maxBytes);

private:
    struct Private;
    Private* m_d;
};

} // namespace platform
