#pragma once

#include "server/backend.h"
#include "server/http_request_reader.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// The HTTP face of the backend, on the loopback address only. It reads requests itself, so that
// an oversized body is refused from its head and a connection that sends nothing whole for a
// while is closed; replies are written to the socket directly, which lets the test faults delay,
// trickle, drop or withhold them. Requests of one connection are answered in order.
class DevServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevServer)

public:
    DevServer(Backend& backend, bool testMode, int idleTimeoutMs, QObject* parent = nullptr);

    // The port listened on (chosen by the system for 0), or 0 when listening failed.
    quint16 start(quint16 port);

    static QByteArray statusLine(int status);

private:
    using Done = std::function<void()>;
    struct Connection;

    void accept(QTcpSocket* socket);
    // Answers the whole requests received so far, one at a time.
    void serve(QTcpSocket* socket, Connection* connection);
    // Answers one request; done runs once the whole reply is written (never for a withheld one).
    void respond(const HttpRequestReader::Request& request, QTcpSocket* socket, const Done& done);
    void refuse(const HttpRequestReader::Refusal& refusal, QTcpSocket* socket, Connection* connection);
    static ApiRequest toApiRequest(const HttpRequestReader::Request& request, const QTcpSocket* socket);
    static QByteArray head(const BackendReply& reply, qint64 length);
    void send(QTcpSocket* socket, const BackendReply& reply, bool isHead);
    void trickle(QTcpSocket* socket, const BackendReply& reply, int intervalMs, const Done& done);
    static void logLine(const QByteArray& method, const QString& path, const QByteArray& outcome,
                        qint64 elapsedMs);

    Backend& m_backend;
    bool m_testMode;
    int m_idleTimeoutMs;
    QTcpServer m_listener;
};
