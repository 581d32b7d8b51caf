// Spins per second the development backend answers with its database on, against the same load
// with its records kept in memory only (--no-data), in one run. Each of the players holds one
// keep-alive connection and sends its next paid spin as soon as the last one is answered.
//
//     bench_devserver_spins [--players N] [--seconds S] [--server PATH]

#include "devserver_wire.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace devserver_wire;

// Replies during the first 300 ms are not counted, so connection setup and the first spins stay
// out of the figure.
constexpr int kWarmUpMs = 300;

class Player final {
public:
    // The connection is made here, waiting up to 2 s, before any spin is sent.
    Player(quint16 port, QByteArray token) : m_token(std::move(token))
    {
        // The socket is the slot's context, so the slot is dropped together with the socket when
        // the Player goes.
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { read(); });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(2000);
    }
    void spin() { m_socket.write(spinRequest(m_token)); }
    void startCounting() { m_counting = true; }
    int answered() const { return m_answered; }
    int refused() const { return m_refused; }

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        // Each complete reply is counted and answered with one new spin, so every player keeps
        // exactly one request in flight; several replies in one read are each handled.
        while (auto reply = takeReply(m_buffer)) {
            // Before startCounting replies still trigger the next spin, they are just not counted;
            // any status but 200 counts as refused.
            if (m_counting)
                ++(reply->status == 200 ? m_answered : m_refused);
            spin();
        }
    }

    QTcpSocket m_socket;
    QByteArray m_token;
    QByteArray m_buffer;
    bool m_counting = false;
    int m_answered = 0;
    int m_refused = 0;
};

struct Result {
    double spinsPerSecond = 0;
    int refused = 0;
};

std::optional<Result> measure(const QString& program, const QStringList& storage, int players, int seconds)
{
    QProcess server;
    const quint16 port = start(server, program, storage);
    if (port == 0)
        return std::nullopt;

    std::vector<std::unique_ptr<Player>> crowd;
    for (int i = 0; i < players; ++i)
        crowd.push_back(std::make_unique<Player>(port, richGuest(port)));
    for (auto& player : crowd)
        player->spin();
    QEventLoop loop;
    QTimer::singleShot(kWarmUpMs, &loop, [&] {
        for (auto& player : crowd)
            player->startCounting();
    });
    // Counting runs from the warm-up's end to this point, exactly seconds long.
    QTimer::singleShot(kWarmUpMs + seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();

    Result result;
    int answered = 0;
    for (const auto& player : crowd) {
        answered += player->answered();
        result.refused += player->refused();
    }
    // Refused spins are left out of the rate, for example 6,000 answered in 3 s gives 2,000 per
    // second.
    result.spinsPerSecond = answered / double(seconds);
    // The players' sockets close before the backend is killed.
    crowd.clear();
    stop(server);
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int players = 50;
    int seconds = 3;
    QString program = QStringLiteral(DEVSERVER_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--players"))
            players = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--seconds"))
            seconds = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--server"))
            program = args[i + 1];
    }
    QTemporaryDir data;
    // Both runs use the same load, one after the other, each against a freshly started backend.
    const auto on = measure(program, {QStringLiteral("--data"), data.path()}, players, seconds);
    const auto off = measure(program, {QStringLiteral("--no-data")}, players, seconds);
    if (!on || !off) {
        std::fprintf(stderr, "the development backend did not start (%s)\n", qPrintable(program));
        return 1;
    }
    std::printf("backend spins per second, %d players, %d s each\n", players, seconds);
    std::printf("  persistence on (SQLite):   %9.0f /s   refused %d\n", on->spinsPerSecond, on->refused);
    std::printf("  persistence off (memory):  %9.0f /s   refused %d\n", off->spinsPerSecond, off->refused);
    // Below 1 means the database costs throughput.
    std::printf("  on / off:                  %9.2f\n", on->spinsPerSecond / off->spinsPerSecond);
    return 0;
}
