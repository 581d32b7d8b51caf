#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>

#include <optional>

// Cuts the bytes of one connection into HTTP/1.1 requests with Content-Length framing. The head is
// read first, so a body over the cap is refused before any of it is held; a head whose lines do
// not end in CR LF is refused as soon as a bare line feed shows.
class HttpRequestReader final {
public:
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;
    static constexpr qsizetype kMaxBodyBytes = 1024 * 1024; // every route takes JSON

    struct Request {
        QByteArray method;
        QByteArray target; // as sent: path and query, percent-encoding kept
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool keepAlive = true;

        std::optional<QByteArray> header(const QByteArray& name) const;
        qsizetype headerCount(const QByteArray& name) const;
    };

    struct Refusal {
        int status;
        const char* message;
        QByteArray method; // of the refused request, when its head could be read
        QByteArray target;
    };

    enum class Outcome { NeedMore, Ready, Refused };

    void feed(const QByteArray& bytes) { m_buffer += bytes; }
    // Takes the next whole request out of what was fed. After Refused the connection cannot be
    // framed any more and refusal() says why.
    Outcome next(Request* request);
    const Refusal& refusal() const { return m_refusal; }
    bool hasPartialRequest() const { return !m_buffer.isEmpty(); }

private:
    // Lines end in CR LF only.
    static bool hasBareLineFeed(QByteArrayView head);
    Outcome refuse(int status, const char* message, const Request& head);
    bool parseHead(const QByteArray& head, Request* request, qint64* length);

    QByteArray m_buffer;
    Refusal m_refusal{400, "", {}, {}};
};
