// What the number of accounts costs a request: the latency of a spin on the development backend
// at 1,000 and at 100,000 accounts, each against a keep-alive hello server on QTcpServer in the
// same run. One keep-alive connection sends each request as soon as the last one is answered; a
// run's figure is the median spin latency over the median hello latency.
//
//     bench_devserver_accounts [--runs N] [--requests N] [--server PATH]

#include "devserver_wire.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using namespace devserver_wire;

constexpr int kWarmUp = 50;

// Answers every request head on a connection with the same five bytes, keeping it open.
class HelloServer final : public QObject {
    Q_DISABLE_COPY_MOVE(HelloServer)
public:
    HelloServer() : m_server(new QTcpServer(this))
    {
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                serve(socket);
        });
    }
    quint16 listen() { return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0; }

private:
    static void serve(QTcpSocket* socket)
    {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer = QByteArray()]() mutable {
            buffer += socket->readAll();
            for (qsizetype end = buffer.indexOf("\r\n\r\n"); end >= 0; end = buffer.indexOf("\r\n\r\n")) {
                buffer.remove(0, end + 4);
                socket->write(
                    "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello");
            }
        });
    }

    QTcpServer* m_server;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median microseconds of count round trips of bytes on one keep-alive connection; 0 when a
// reply did not come or was no 200.
double latencyUs(quint16 port, const QByteArray& bytes, int count)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(2000))
        return 0;
    std::vector<double> took;
    QByteArray buffer;
    QElapsedTimer clock;
    for (int i = 0; i < kWarmUp + count; ++i) {
        clock.start();
        socket.write(bytes);
        std::optional<Reply> reply;
        while (!(reply = takeReply(buffer))) {
            if (!socket.waitForReadyRead(30000))
                return 0;
            buffer += socket.readAll();
        }
        if (reply->status != 200)
            return 0;
        if (i >= kWarmUp)
            took.push_back(double(clock.nsecsElapsed()) / 1000.0);
    }
    return median(took);
}

struct Figures {
    std::vector<double> ratios;
    double spinUs = 0;
    double helloUs = 0;
};

Figures measure(quint16 server, quint16 hello, const QByteArray& token, int runs, int requests)
{
    Figures figures;
    std::vector<double> spins;
    std::vector<double> hellos;
    const QByteArray helloRequest = request("GET", "/", {}, {});
    for (int run = 0; run < runs; ++run) {
        const double h = latencyUs(hello, helloRequest, requests);
        const double s = latencyUs(server, spinRequest(token), requests);
        if (h <= 0 || s <= 0)
            return {};
        hellos.push_back(h);
        spins.push_back(s);
        figures.ratios.push_back(s / h);
    }
    figures.spinUs = median(spins);
    figures.helloUs = median(hellos);
    return figures;
}

bool seed(quint16 port, int count)
{
    return exchange(port,
                    request("POST", "/__dev/accounts", {}, R"({"count":)" + QByteArray::number(count) + "}"))
               .status == 200;
}

void print(int accounts, const Figures& f)
{
    const auto [low, high] = std::minmax_element(f.ratios.begin(), f.ratios.end());
    std::printf(
        "  %7d accounts: spin %7.0f us, hello %5.0f us; spin / hello min %6.2f  median %6.2f  max %6.2f\n",
        accounts, f.spinUs, f.helloUs, *low, median(f.ratios), *high);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int runs = 5;
    int requests = 1000;
    QString program = QStringLiteral(DEVSERVER_PATH);
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--requests"))
            requests = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--server"))
            program = args[i + 1];
    }

    // The hello server answers on a thread of its own, while this one waits on its sockets.
    QThread helloThread;
    helloThread.start();
    auto* helloServer = new HelloServer;
    helloServer->moveToThread(&helloThread);
    quint16 hello = 0;
    QMetaObject::invokeMethod(
        helloServer, [&] { hello = helloServer->listen(); }, Qt::BlockingQueuedConnection);

    QTemporaryDir data;
    QProcess server;
    const quint16 port = start(server, program, {QStringLiteral("--data"), data.path()});
    const QByteArray token = port ? richGuest(port) : QByteArray();
    std::vector<std::pair<int, Figures>> results;
    bool ok = hello != 0 && !token.isEmpty();
    for (const int accounts : {1000, 100000}) {
        QElapsedTimer seeding;
        seeding.start();
        // The guest is one of them.
        const int have = results.empty() ? 1 : results.back().first;
        ok = ok && seed(port, accounts - have);
        if (!ok)
            break;
        std::printf("seeded %d accounts in %lld ms\n", accounts - have,
                    static_cast<long long>(seeding.elapsed()));
        std::fflush(stdout);
        results.emplace_back(accounts, measure(port, hello, token, runs, requests));
        ok = !results.back().second.ratios.empty();
    }
    stop(server);
    QMetaObject::invokeMethod(helloServer, &QObject::deleteLater);
    helloThread.quit();
    helloThread.wait();
    if (!ok) {
        std::fprintf(stderr, "the measurement failed (%s)\n", qPrintable(program));
        return 1;
    }

    std::printf("spin latency against a hello server, %d runs of %d requests each (database on)\n", runs,
                requests);
    for (const auto& [accounts, figures] : results)
        print(accounts, figures);
    const double growth = median(results[1].second.ratios) / median(results[0].second.ratios);
    std::printf("  ratio at 100,000 / ratio at 1,000: %.2f (%s 1.5)\n", growth,
                growth <= 1.5 ? "within" : "over");
    return 0;
}
