#include "loopback_server.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

LoopbackServer::LoopbackServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool LoopbackServer::listen()
{
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path);
}

void LoopbackServer::reply(int status, const QByteArray& body, Mode mode, int trickleEveryMs)
{
    m_status = status;
    m_body = body;
    m_mode = mode;
    m_trickleEveryMs = trickleEveryMs;
}

void LoopbackServer::serve(QTcpSocket* socket)
{
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
        buffer->append(socket->readAll());
        const qsizetype end = buffer->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const qsizetype lengthAt = buffer->toLower().indexOf("content-length:");
        qsizetype length = 0;
        if (lengthAt >= 0 && lengthAt < end)
            length = buffer->mid(lengthAt + 15, buffer->indexOf("\r\n", lengthAt) - lengthAt - 15).trimmed().toLongLong();
        if (buffer->size() < end + 4 + length)
            return;
        received.append(*buffer);
        buffer->clear();
        answer(socket);
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void LoopbackServer::answer(QTcpSocket* socket)
{
    if (m_mode == Mode::Silent)
        return;
    if (m_mode == Mode::Drop) {
        socket->abort();
        return;
    }
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(m_status) + " Status\r\n"
                       "Content-Type: application/json\r\n"
                       "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n\r\n" + m_body;
    if (m_mode == Mode::Whole) {
        socket->write(bytes);
        return;
    }
    // One byte at a time, steadily enough that an inactivity timer would never fire.
    auto* timer = new QTimer(socket);
    QPointer<QTcpSocket> guard(socket);
    auto remaining = std::make_shared<QByteArray>(bytes);
    connect(timer, &QTimer::timeout, socket, [guard, remaining, timer] {
        if (!guard || remaining->isEmpty()) {
            timer->stop();
            return;
        }
        guard->write(remaining->left(1));
        remaining->remove(0, 1);
    });
    timer->start(m_trickleEveryMs);
}
