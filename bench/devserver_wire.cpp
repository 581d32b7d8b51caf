/*
 * Speaks just enough HTTP/1.1 to drive the development backend from the benchmarks. request builds
 * a raw request, takeReply cuts one complete reply off the front of a receive buffer, and exchange
 * sends one request on a new connection and waits for its reply. start launches the backend on a
 * port it picks and reads that port from its output; stop kills it. richGuest logs a guest in and
 * raises its points, returning the token that spinRequest puts on each spin.
 */
#include "devserver_wire.h"

#include "child_process.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>

namespace devserver_wire {

QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& token,
                   const QByteArray& body)
{
    // Host and a JSON Content-Type go on every request, Authorization only with a token, and
    // Content-Length always, 0 for an empty body.
    QByteArray head =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!token.isEmpty())
        head += "Authorization: Bearer " + token + "\r\n";
    return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

QByteArray spinRequest(const QByteArray& token)
{
    // Always the same paid bet of 80 on one game id.
    return request("POST", "/api/game/spin", token,
                   R"({"betAmount":80.0,"gameId":"savanna_copy1_copy1","isFreeSpin":false})");
}

// Returns nothing and leaves the buffer as it is until the head and the whole body are in, so a
// caller appends more bytes and calls again.
std::optional<Reply> takeReply(QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    // The header must follow a line break, so it is never matched in the status line; a reply
    // without it is taken to have no body.
    static const QRegularExpression lengthHeader(QStringLiteral("\r\nContent-Length: *(\\d+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto match = lengthHeader.match(QString::fromLatin1(buffer.left(end + 2)));
    const qsizetype length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    // Example: a head ending at offset 60 with Content-Length 5 needs 69 bytes in the buffer.
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    // The three digits after "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
    Reply reply{buffer.mid(9, 3).toInt(), buffer.mid(end + 4, length)};
    // Only the consumed reply is removed, so a following reply starts at offset 0.
    buffer.remove(0, end + 4 + length);
    return reply;
}

Reply exchange(quint16 port, const QByteArray& bytes)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.waitForConnected(2000);
    socket.write(bytes);
    QByteArray buffer;
    // Seeding many accounts takes a while.
    while (socket.waitForReadyRead(60000)) {
        buffer += socket.readAll();
        if (auto reply = takeReply(buffer))
            return *reply;
    }
    // A default Reply when the connection closes or stays silent for 60 s before a whole reply
    // arrives.
    return {};
}

quint16 start(QProcess& server, const QString& program, const QStringList& arguments)
{
    server.setStandardErrorFile(QProcess::nullDevice());
    endWithParent(server);
    // Port 0 lets the backend choose a free port; the caller's arguments follow the fixed ones.
    server.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--test"),
                                      QStringLiteral("--seed"), QStringLiteral("1")} +
                              arguments);
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    // Output is polled in 100 ms waits for up to 5 s; on timeout or exit the backend is stopped
    // and 0 returned.
    while (waited.elapsed() < 5000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
        const auto match = listening.match(QString::fromLatin1(out));
        if (match.hasMatch())
            return static_cast<quint16>(match.captured(1).toUInt());
    }
    stop(server);
    return 0;
}

void stop(QProcess& server)
{
    server.kill();
    server.waitForFinished(2000);
}

QByteArray richGuest(quint16 port)
{
    static const QRegularExpression tokenField(QStringLiteral("\"token\":\"([0-9a-f]+)\""));
    static const QRegularExpression nameField(QStringLiteral("\"username\":\"([^\"]+)\""));
    const Reply guest = exchange(port, request("POST", "/api/auth/guest-login", {}, {}));
    const QString text = QString::fromUtf8(guest.body);
    const QByteArray name = nameField.match(text).captured(1).toUtf8();
    // The reply is not checked; a billion points keep a guest betting 80 for the whole run.
    exchange(port,
             request("POST", "/__dev/points", {}, R"({"username":")" + name + R"(","points":1000000000})"));
    return tokenField.match(text).captured(1).toLatin1();
}

} // namespace devserver_wire
