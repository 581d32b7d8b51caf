#include "server/dev_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {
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

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Connect:
        return "CONNECT";
    case QHttpServerRequest::Method::Trace:
        return "TRACE";
    default:
        return "UNKNOWN";
    }
}
} // namespace

DevServer::DevServer(Backend& backend, bool testMode, QObject* parent)
    : QAbstractHttpServer(parent), m_backend(backend), m_testMode(testMode)
{
}

quint16 DevServer::start(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

QByteArray DevServer::statusLine(int status)
{
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonPhrase(status) + "\r\n";
}

QByteArray DevServer::head(const ApiReply& reply, qint64 length)
{
    // No WWW-Authenticate on 401: the client's network stack would start an authentication dance.
    return statusLine(reply.status) + "Content-Type: " + reply.contentType +
           "\r\nContent-Length: " + QByteArray::number(length) + "\r\nCache-Control: " + reply.cacheControl +
           "\r\n\r\n";
}

ApiRequest DevServer::toApiRequest(const QHttpServerRequest& request)
{
    ApiRequest api;
    api.method = methodName(request.method());
    api.encodedPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    api.path = request.url().path();
    api.query = request.query();
    for (const auto& header : request.headers()) {
        if (header.first.compare("Authorization", Qt::CaseInsensitive) == 0)
            api.authorization = header.second;
    }
    api.body = request.body();
    api.fromLoopback = request.remoteAddress().isLoopback();
    return api;
}

void DevServer::logLine(const ApiRequest& request, const QByteArray& outcome, qint64 elapsedMs)
{
    QByteArray path = request.path.toUtf8();
    for (char& c : path) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    std::fprintf(stderr, "%s %s %s %lld ms\n", request.method.constData(), path.constData(),
                 outcome.constData(), static_cast<long long>(elapsedMs));
    std::fflush(stderr);
}

void DevServer::send(QTcpSocket* socket, const ApiReply& reply, bool isHead)
{
    if (isHead) {
        socket->write(head(reply, reply.headLength >= 0 ? reply.headLength : reply.body.size()));
        return;
    }
    socket->write(head(reply, reply.body.size()) + reply.body);
}

void DevServer::trickle(QTcpSocket* socket, const ApiReply& reply, int intervalMs)
{
    socket->write(head(reply, reply.body.size()));
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    const QByteArray body = reply.body;
    connect(timer, &QTimer::timeout, socket, [socket, timer, sent, body] {
        if (*sent >= body.size()) {
            timer->deleteLater();
            return;
        }
        socket->write(body.mid(*sent, 1));
        ++*sent;
    });
    timer->start(intervalMs);
}

bool DevServer::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const ApiRequest api = toApiRequest(request);
    const bool control = m_backend.isControlPath(api.path);

    RequestJournal::Entry entry;
    if (m_testMode && !control) {
        entry.method = api.method;
        entry.path = api.path;
        entry.query = api.query.toString(QUrl::FullyEncoded);
        entry.auth = m_backend.authKind(api);
        entry.body = RequestJournal::redactPasswords(api.path, api.body);
    }
    const std::optional<Fault> fault =
        m_testMode && !control ? m_backend.faults().take(api.method, api.path) : std::nullopt;

    if (fault && (fault->action == Fault::Action::Drop || fault->action == Fault::Action::Hang)) {
        m_backend.journal().add(entry);
        const bool drop = fault->action == Fault::Action::Drop;
        logLine(api, drop ? "dropped" : "withheld", elapsed.elapsed());
        if (drop) {
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(0, socket, [guard] {
                if (guard)
                    guard->abort();
            });
        }
        return true;
    }

    ApiReply reply;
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
    auto finish = [this, api, reply, isHead, trickled, interval, elapsed](QTcpSocket* target) {
        if (trickled)
            trickle(target, reply, interval);
        else
            send(target, reply, isHead);
        logLine(api, QByteArray::number(reply.status), elapsed.elapsed());
    };
    if (delay > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(delay, socket, [guard, finish] {
            if (guard && guard->state() == QAbstractSocket::ConnectedState)
                finish(guard.data());
        });
    } else {
        finish(socket);
    }
    return true;
}

void DevServer::missingHandler(const QHttpServerRequest& request, QTcpSocket* socket)
{
    send(socket, ApiReply::failure(404, "Not found"), request.method() == QHttpServerRequest::Method::Head);
}
