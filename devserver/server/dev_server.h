#pragma once

#include "server/backend.h"

#include <QAbstractHttpServer>
#include <QElapsedTimer>

class QTcpSocket;

// The HTTP face of the backend: Qt HttpServer parses the requests; replies are written to the
// socket directly, which lets the test faults delay, trickle, drop or withhold them. Listens on
// the loopback address only.
class DevServer final : public QAbstractHttpServer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DevServer)

public:
    DevServer(Backend& backend, bool testMode, QObject* parent = nullptr);

    // The port listened on (chosen by the system for 0), or 0 when listening failed.
    quint16 start(quint16 port);

    static QByteArray statusLine(int status);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    static ApiRequest toApiRequest(const QHttpServerRequest& request);
    static QByteArray head(const ApiReply& reply, qint64 length);
    void send(QTcpSocket* socket, const ApiReply& reply, bool isHead);
    void trickle(QTcpSocket* socket, const ApiReply& reply, int intervalMs);
    static void logLine(const ApiRequest& request, const QByteArray& outcome, qint64 elapsedMs);

    Backend& m_backend;
    bool m_testMode;
};
