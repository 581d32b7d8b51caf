/*
 * Accepts loopback connections and buffers each socket's bytes until a full request has arrived,
 * meaning headers plus any Content-Length body. It records that request and answers with the first
 * queued Answer, or the default when none is queued. The Answer's mode picks how bytes go out:
 * written at once, one byte per timer tick, streamed endlessly, aborted, or not at all. Per
 * socket, bytesWritten totals are kept and appended to closedAfterBytes on disconnect.
 */
#include "loopback_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// 64 KiB, which is "10000" in the hexadecimal chunk-size line.
constexpr qint64 kStreamChunkBytes = 64 * 1024;

bool hasHeader(const LoopbackServer::Answer& answer, const QByteArray& name)
{
    for (const auto& header : answer.headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray headBytes(const LoopbackServer::Answer& answer)
{
    // The reason phrase is always "Status", whatever the code.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n";
    // JSON is assumed unless the answer names its own Content-Type, matched in any letter case.
    if (!hasHeader(answer, "Content-Type"))
        bytes += "Content-Type: application/json\r\n";
    for (const auto& [name, value] : answer.headers)
        bytes += name + ": " + value + "\r\n";
    // The framing header follows the mode. Endless relies on Connection: close, so its body ends
    // only at hang-up. Announced states announcedLength whatever the body holds: 100 announced
    // with a 10-byte body leaves the client waiting for 90 more. Every other mode gets the real
    // body size.
    if (answer.mode == LoopbackServer::Mode::Endless)
        bytes += "Connection: close\r\n";
    else if (answer.mode == LoopbackServer::Mode::EndlessChunked)
        bytes += "Transfer-Encoding: chunked\r\n";
    else if (answer.mode == LoopbackServer::Mode::Announced)
        bytes += "Content-Length: " + QByteArray::number(answer.announcedLength) + "\r\n";
    else
        bytes += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    return bytes + "\r\n";
}

} // namespace

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // The loop drains every connection pending at this signal.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            ++connections;
            serve(socket);
        }
    });
}

bool LoopbackServer::listen()
{
    // Port 0 lets the system pick a free port, which port() then reports.
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LoopbackServer::reply(int status, const QByteArray& body, Mode mode, int trickleEveryMs)
{
    // Headers are cleared and announcedLength is reset to 0.
    m_default = Answer{status, body, mode, {}, 0, trickleEveryMs};
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    // The buffer is shared by all readyRead calls on this socket, so a request split across reads
    // is reassembled.
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // The search runs on a lowercased copy so the header matches in any case, and it counts
        // only if found before the blank line. 15 is the length of "content-length:", so
        // "Content-Length: 12\r\n" yields 12.
        const qsizetype lengthAt = buffer->toLower().indexOf("content-length:");
        qsizetype length = 0;
        if (lengthAt >= 0 && lengthAt < end)
            length = buffer->mid(lengthAt + 15, buffer->indexOf("\r\n", lengthAt) - lengthAt - 15)
                         .trimmed()
                         .toLongLong();
        // Waits for the header block, its 4-byte terminator and the whole body.
        if (buffer->size() < end + 4 + length)
            return;
        received.append(*buffer);
        buffer->clear();
        // Each complete request uses up one queued answer before the default applies.
        answer(socket, m_queued.isEmpty() ? m_default : m_queued.takeFirst());
    });
    auto written = std::make_shared<qint64>(0);
    connect(socket, &QTcpSocket::bytesWritten, this, [written](qint64 bytes) { *written += bytes; });
    connect(socket, &QTcpSocket::disconnected, this, [this, written] { closedAfterBytes.append(*written); });
    // The socket deletes itself once the client is gone.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackServer::answer(QTcpSocket* socket, const Answer& answer)
{
    switch (answer.mode) {
    // The connection stays open and the request is never answered.
    case Mode::Silent:
        return;
    case Mode::Drop:
        // Abort resets the connection at once, with nothing written.
        socket->abort();
        return;
    case Mode::Whole:
    case Mode::Announced:
        socket->write(headBytes(answer) + answer.body);
        return;
    case Mode::Trickle:
        trickle(socket, headBytes(answer) + answer.body, answer.trickleEveryMs);
        return;
    case Mode::Endless:
    case Mode::EndlessChunked:
        socket->write(headBytes(answer));
        stream(socket, answer.mode == Mode::EndlessChunked);
        return;
    }
}

void LoopbackServer::trickle(QTcpSocket* socket, const QByteArray& bytes, int everyMs)
{
    // One byte at a time, steadily enough that an inactivity timer would never fire.
    auto* timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    auto remaining = std::make_shared<QByteArray>(bytes);
    connect(timer, &QTimer::timeout, socket, [guard, remaining, timer] {
        // Once the last byte is written the timer stops but is not deleted; it goes with the
        // socket.
        if (!guard || remaining->isEmpty()) {
            timer->stop();
            return;
        }
        guard->write(remaining->left(1));
        remaining->remove(0, 1);
    });
    timer->start(everyMs);
}

void LoopbackServer::stream(QTcpSocket* socket, bool chunked)
{
    // A new chunk each time the last one has gone out, until the client hangs up.
    const QByteArray bytes(kStreamChunkBytes, 'x');
    const QByteArray chunk =
        chunked ? QByteArray::number(kStreamChunkBytes, 16) + "\r\n" + bytes + "\r\n" : bytes;
    connect(socket, &QTcpSocket::bytesWritten, socket, [socket, chunk] {
        // Refilling only when less than one chunk is queued keeps the socket's buffer at about two
        // chunks.
        if (socket->bytesToWrite() < kStreamChunkBytes)
            socket->write(chunk);
    });
    // This first write starts the bytesWritten cycle that keeps the stream going.
    socket->write(chunk);
}
