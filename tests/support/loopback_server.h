#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A raw HTTP/1.1 server on 127.0.0.1 that answers every request with one scripted reply,
// optionally trickled a few bytes at a time or cut off, for testing the real HTTP client.
class LoopbackServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoopbackServer)
public:
    enum class Mode { Whole, Trickle, Silent, Drop };

    explicit LoopbackServer(QObject* parent = nullptr);
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const;

    void reply(int status, const QByteArray& body, Mode mode = Mode::Whole, int trickleEveryMs = 100);

    // The raw bytes of every request received.
    QList<QByteArray> received;

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    Mode m_mode = Mode::Whole;
    int m_trickleEveryMs = 100;
};
