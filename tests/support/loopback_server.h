#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTcpServer>

#include <utility>

class QTcpSocket;

// A raw HTTP/1.1 server on 127.0.0.1 that answers requests with scripted replies, optionally
// trickled a few bytes at a time, cut off, or never ending, for testing the real HTTP client.
class LoopbackServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LoopbackServer)
public:
    enum class Mode {
        Whole,
        Trickle,
        Silent,
        Drop,
        // Headers without a length, then a body that never ends.
        Endless,
        // A chunked body that never ends.
        EndlessChunked,
        // Headers announcing announcedLength bytes, then the body, then nothing more.
        Announced,
    };

    struct Answer {
        int status = 200;
        QByteArray body;
        Mode mode = Mode::Whole;
        QList<std::pair<QByteArray, QByteArray>> headers;
        qint64 announcedLength = 0;
        int trickleEveryMs = 100;

        static Answer json(int status, QByteArray body)
        {
            Answer answer;
            answer.status = status;
            answer.body = std::move(body);
            return answer;
        }
        static Answer redirect(int status, QByteArray location)
        {
            Answer answer;
            answer.status = status;
            answer.headers = {{"Location", std::move(location)}};
            return answer;
        }
    };

    explicit LoopbackServer(QObject* parent = nullptr);
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    QString url(const QString& path) const;

    // The answer to every request that no queued answer takes.
    void reply(int status, const QByteArray& body, Mode mode = Mode::Whole, int trickleEveryMs = 100);
    void reply(Answer answer) { m_default = std::move(answer); }
    // Answers the next request (in the order queued) before the default takes over.
    void replyOnce(Answer answer) { m_queued.append(std::move(answer)); }

    // The raw bytes of every request received.
    QList<QByteArray> received;
    // Connections accepted so far.
    int connections = 0;
    // The bytes written to each connection that has closed since, in the order they closed.
    QList<qint64> closedAfterBytes;

private:
    void serve(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Answer& answer);
    static void trickle(QTcpSocket* socket, const QByteArray& bytes, int everyMs);
    static void stream(QTcpSocket* socket, bool chunked);

    QTcpServer m_server;
    Answer m_default;
    QList<Answer> m_queued;
};
