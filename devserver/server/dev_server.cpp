/*
 * Serves the backend over HTTP/1.1 on the loopback address. Each socket gets a Connection, owned
 * by the socket, holding its reader, idle timer and flags; readyRead drives serve, which feeds the
 * reader only what it needs and hands each whole request to respond. In test mode respond lets
 * faults drop, withhold, replace, delay or trickle a reply, and otherwise asks Backend::handle. It
 * calls done once the reply is written, and done clears busy, so a connection answers one request
 * at a time, in order. Framing errors go through refuse, which answers and then discards input
 * until close.
 */
#include "server/dev_server.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {
// Reason text for the status line. A code not listed still gets a line, with the generic word
// Status.
const char* reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 409:
        return "Conflict";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    default:
        return "Status";
    }
}

// Upper bound on how long a refused connection lingers while it drains. A shorter idle timeout
// wins.
constexpr int kLingerMs = 2000;
} // namespace

// One client connection: the bytes not yet framed, whether a reply is still owed, and the time
// the client has left to send its next request whole.
struct DevServer::Connection final : QObject {
    // The Connection is parented to the socket, so it and its timer are deleted along with the
    // socket. The timer is single-shot, so each start gives exactly one deadline.
    explicit Connection(QTcpSocket* socket) : QObject(socket) { idle.setSingleShot(true); }
    HttpRequestReader reader;
    QTimer idle;
    // Set while a reply is owed. serve frames nothing more until done clears it, which keeps
    // pipelined replies in request order.
    bool busy = false;
    bool draining = false; // refused: what still arrives is read and thrown away until close
};

DevServer::DevServer(Backend& backend, bool testMode, int idleTimeoutMs, QObject* parent)
    : QObject(parent), m_backend(backend), m_testMode(testMode), m_idleTimeoutMs(idleTimeoutMs)
{
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        // Takes every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = m_listener.nextPendingConnection())
            accept(socket);
    });
}

quint16 DevServer::start(quint16 port)
{
    // Only the loopback address is bound. Port 0 lets the system choose, and serverPort then
    // reports the chosen port.
    if (!m_listener.listen(QHostAddress::LocalHost, port))
        return 0;
    return m_listener.serverPort();
}

// Caps the socket's read buffer at one largest request (64 KiB head plus 1 MiB body) and sets up
// the per-connection state. It starts the idle timer at once, so a client that connects and sends
// nothing is closed after the idle timeout.
void DevServer::accept(QTcpSocket* socket)
{
    // Bytes beyond one whole request wait in the kernel while a reply is owed.
    socket->setReadBufferSize(HttpRequestReader::kMaxHeadBytes + HttpRequestReader::kMaxBodyBytes);
    auto* connection = new Connection(socket);
    // The socket deletes itself once the peer is gone, taking the Connection and its timers with
    // it.
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, connection, [this, socket, connection] {
        // After a refusal, incoming bytes are discarded instead of framed.
        if (connection->draining)
            socket->readAll();
        else
            serve(socket, connection);
    });
    // The timer only asks for a graceful close. The disconnected connection above then frees the
    // socket.
    connect(&connection->idle, &QTimer::timeout, socket, [socket] { socket->disconnectFromHost(); });
    connection->idle.start(m_idleTimeoutMs);
}

void DevServer::serve(QTcpSocket* socket, Connection* connection)
{
    // Loops while requests can be framed. busy stops it after one request is handed off, and
    // draining stops it after a refusal.
    while (!connection->busy && !connection->draining && socket->state() == QAbstractSocket::ConnectedState) {
        HttpRequestReader::Request request;
        const HttpRequestReader::Outcome outcome = connection->reader.next(&request);
        if (outcome == HttpRequestReader::Outcome::NeedMore) {
            // Read only what the next request needs, so a flood of pipelined ones stays in the socket.
            if (socket->bytesAvailable() == 0)
                return; // the idle timer keeps running: a request must arrive whole in time
            // At most 64 KiB is read per step, so a 1 MiB body arrives over several rounds of
            // NeedMore, feed and next.
            connection->reader.feed(socket->read(HttpRequestReader::kMaxHeadBytes));
            continue;
        }
        if (outcome == HttpRequestReader::Outcome::Refused) {
            refuse(connection->reader.refusal(), socket, connection);
            return;
        }
        // The idle clock is paused while the reply is being produced, so a delayed or trickled
        // reply cannot close the connection. The clock restarts in done.
        connection->idle.stop();
        connection->busy = true;
        // The socket may be gone before done runs, for instance when a delayed reply outlives the
        // client. The QPointer turns that case into a no-op, and it is checked before the
        // Connection, which died with the socket, is touched.
        QPointer<QTcpSocket> guard(socket);
        const bool keepAlive = request.keepAlive;
        respond(request, socket, [this, guard, connection, keepAlive] {
            if (!guard)
                return;
            connection->busy = false;
            // keepAlive is false for a request that asked to close, or for an HTTP/1.0 request
            // without keep-alive. Such a request ends the connection after its reply.
            if (!keepAlive) {
                guard->disconnectFromHost();
                return;
            }
            connection->idle.start(m_idleTimeoutMs);
            // Requests that arrived while this one was answered.
            if (guard->bytesAvailable() > 0 || connection->reader.hasPartialRequest()) {
                // Deferred to the event loop so serve is not re-entered from inside a reply's
                // completion. Also, readyRead does not fire again for bytes that were already
                // waiting, so this call is what picks them up.
                QTimer::singleShot(0, connection, [this, guard, connection] {
                    if (guard)
                        serve(guard.data(), connection);
                });
            }
        });
    }
}

void DevServer::refuse(const HttpRequestReader::Refusal& refusal, QTcpSocket* socket, Connection* connection)
{
    // Written by hand rather than through head, so it carries Connection: close and no
    // Cache-Control.
    const BackendReply reply = BackendReply::failure(refusal.status, refusal.message);
    socket->write(statusLine(reply.status) + "Content-Type: " + reply.contentType + "\r\nContent-Length: " +
                  QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
    // The query is cut off before logging. With no '?', indexOf gives -1 and left(-1) keeps the
    // whole target.
    const QByteArray path = refusal.target.left(refusal.target.indexOf('?'));
    logLine(refusal.method.isEmpty() ? QByteArray("-") : refusal.method,
            path.isEmpty() ? QStringLiteral("-") : QString::fromUtf8(path), QByteArray::number(reply.status),
            0);
    // The rest of the request is read and dropped, so the client sees the reply rather than a
    // reset; the idle timer then closes the connection if the client does not.
    connection->draining = true;
    // With the default 30 s idle timeout the refused connection lingers 2 s. An idle timeout of
    // 500 ms keeps it only 500 ms.
    connection->idle.start(std::min(m_idleTimeoutMs, kLingerMs));
}

QByteArray DevServer::statusLine(int status)
{
    // For example, 404 gives "HTTP/1.1 404 Not Found" followed by CR LF.
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
}

QByteArray DevServer::head(const BackendReply& reply, qint64 length)
{
    // No WWW-Authenticate on 401: the client's network stack would start an authentication dance.
    return statusLine(reply.status) + "Content-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(length) + "\r\nCache-Control: " + reply.cacheControl +
           "\r\n\r\n";
}

ApiRequest DevServer::toApiRequest(const HttpRequestReader::Request& request, const QTcpSocket* socket)
{
    ApiRequest api;
    api.method = request.method;
    // The target is joined to a fixed loopback origin only so QUrl can split it into path and
    // query. encodedPath keeps the percent-encoding, while path is decoded.
    const QUrl url(QStringLiteral("http://127.0.0.1") + QString::fromLatin1(request.target));
    api.encodedPath = url.path(QUrl::FullyEncoded).toUtf8();
    api.path = url.path();
    api.query = QUrlQuery(url);
    api.authorization = request.header("Authorization");
    // Two Authorization headers are flagged for the backend, because header() returns only the
    // first.
    api.repeatedAuthorization = request.headerCount("Authorization") > 1;
    api.body = request.body;
    api.fromLoopback = socket->peerAddress().isLoopback();
    return api;
}

void DevServer::logLine(const QByteArray& method, const QString& path, const QByteArray& outcome,
                        qint64 elapsedMs)
{
    QByteArray printable = path.toUtf8();
    for (char& c : printable) {
        // Control bytes and DEL in the decoded path are printed as '?', so a path cannot split a
        // log line.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    std::fprintf(stderr, "%s %s %s %lld ms\n", method.constData(), printable.constData(), outcome.constData(),
                 static_cast<long long>(elapsedMs));
    std::fflush(stderr);
}

void DevServer::send(QTcpSocket* socket, const BackendReply& reply, bool isHead)
{
    if (isHead) {
        // A HEAD reply sends only the head. Its Content-Length is headLength when that is 0 or
        // more, and the body size otherwise.
        socket->write(head(reply, reply.headLength >= 0 ? reply.headLength : reply.body.size()));
        return;
    }
    socket->write(head(reply, reply.body.size()) + reply.body);
}

void DevServer::trickle(QTcpSocket* socket, const BackendReply& reply, int intervalMs, const Done& done)
{
    socket->write(head(reply, reply.body.size()));
    // The timer is a child of the socket, so it stops if the client leaves early, and done then
    // never runs.
    auto* timer = new QTimer(socket);
    // The counter is held in shared storage because the lambda is not mutable and cannot change
    // its own captured copy.
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = reply.body;
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body, done] {
        if (*sent >= body.size()) {
            timer->deleteLater();
            done();
            return;
        }
        // One byte is written per tick. A 10-byte body at 50 ms takes ten ticks, and done runs on
        // the eleventh.
        socket->write(body.mid(*sent, 1));
        ++*sent;
    });
    timer->start(intervalMs);
}

void DevServer::respond(const HttpRequestReader::Request& request, QTcpSocket* socket, const Done& done)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const ApiRequest api = toApiRequest(request, socket);
    // Control paths never reach the journal or the fault table.
    const bool control = m_backend.isControlPath(api.path);

    RequestJournal::Entry entry;
    if (m_testMode && !control) {
        entry.method = api.method;
        entry.path = api.path;
        entry.query = api.query.toString(QUrl::FullyEncoded);
        entry.auth = m_backend.authKind(api);
        // Passwords are redacted before the body is journaled. The status is filled in once the
        // reply is known.
        entry.body = RequestJournal::redactPasswords(api.path, api.body);
    }
    const std::optional<Fault> fault =
        m_testMode && !control ? m_backend.faults().take(api.method, api.path) : std::nullopt;

    // Drop and Hang both journal the request before any status is set, and neither calls done.
    // busy therefore stays set and nothing more is served on that connection. Drop also aborts the
    // socket on the next event-loop turn.
    if (fault && (fault->action == Fault::Action::Drop || fault->action == Fault::Action::Hang)) {
        m_backend.journal().add(entry);
        const bool drop = fault->action == Fault::Action::Drop;
        logLine(api.method, api.path, drop ? "dropped" : "withheld", elapsed.elapsed());
        if (drop) {
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(0, socket, [guard] {
                if (guard)
                    guard->abort();
            });
        }
        return;
    }

    BackendReply reply;
    // A fault with a body replaces the backend reply entirely, with status defaulting to 200. A
    // fault with only a status keeps the backend's body and overrides its code, for example a 503
    // over a normal reply.
    if (fault && fault->body) {
        reply.body = *fault->body;
        reply.contentType = fault->contentType;
        reply.status = fault->status ? fault->status : 200;
    } else {
        reply = m_backend.handle(api);
        if (fault && fault->status)
            reply.status = fault->status;
    }
    if (m_testMode && !control) {
        entry.status = reply.status;
        m_backend.journal().add(entry);
    }

    const bool isHead = api.method == "HEAD";
    const int delay = fault ? fault->delayMs : 0;
    const bool trickled = fault && fault->action == Fault::Action::Trickle;
    const int interval = fault ? fault->trickleIntervalMs : 0;
    // finish holds copies of what it needs, so it can run after respond has returned. With a
    // delay, the logged elapsed time includes that delay.
    auto finish = [this, api, reply, isHead, trickled, interval, elapsed, done](QTcpSocket* target) {
        logLine(api.method, api.path, QByteArray::number(reply.status), elapsed.elapsed());
        if (trickled) {
            trickle(target, reply, interval, done);
            return;
        }
        send(target, reply, isHead);
        done();
    };
    if (delay > 0) {
        QPointer<QTcpSocket> guard(socket);
        // If the client has left before the delay ends, nothing is written and done is not run.
        QTimer::singleShot(delay, socket, [guard, finish] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                finish(guard.data());
        });
    } else {
        finish(socket);
    }
}
