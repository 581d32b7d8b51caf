// Spins per second the development backend answers with its database on, against the same load
// with its records kept in memory only (--no-data), in one run. Each of the players holds one
// keep-alive connection and sends its next paid spin as soon as the last one is answered.
//
//     bench_devserver_spins [--players N] [--seconds S] [--server PATH]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int kWarmUpMs = 300;

struct Reply {
    int status = 0;
    QByteArray body;
};

QByteArray request(const QByteArray& method, const QByteArray& path, const QByteArray& token,
                   const QByteArray& body)
{
    QByteArray head =
        method + ' ' + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n";
    if (!token.isEmpty())
        head += "Authorization: Bearer " + token + "\r\n";
    return head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

// Takes one whole reply off the front of buffer, if it holds one.
std::optional<Reply> takeReply(QByteArray& buffer)
{
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return std::nullopt;
    static const QRegularExpression lengthHeader(QStringLiteral("\r\nContent-Length: *(\\d+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const auto match = lengthHeader.match(QString::fromLatin1(buffer.left(end + 2)));
    const qsizetype length = match.hasMatch() ? match.captured(1).toLongLong() : 0;
    if (buffer.size() < end + 4 + length)
        return std::nullopt;
    Reply reply{buffer.mid(9, 3).toInt(), buffer.mid(end + 4, length)};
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
    while (socket.waitForReadyRead(5000)) {
        buffer += socket.readAll();
        if (auto reply = takeReply(buffer))
            return *reply;
    }
    return {};
}

class Player final {
public:
    Player(quint16 port, QByteArray token) : m_token(std::move(token))
    {
        QObject::connect(&m_socket, &QTcpSocket::readyRead, &m_socket, [this] { read(); });
        m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        m_socket.waitForConnected(2000);
    }
    void spin()
    {
        static const QByteArray body =
            R"({"betAmount":80.0,"gameId":"savanna_copy1_copy1","isFreeSpin":false})";
        m_socket.write(request("POST", "/api/game/spin", m_token, body));
    }
    void startCounting() { m_counting = true; }
    int answered() const { return m_answered; }
    int refused() const { return m_refused; }

private:
    void read()
    {
        m_buffer += m_socket.readAll();
        while (auto reply = takeReply(m_buffer)) {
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
    server.setStandardErrorFile(QProcess::nullDevice()); // the request log is not wanted
    server.start(program, QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--test"),
                                      QStringLiteral("--seed"), QStringLiteral("1")} +
                              storage);
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    static const QRegularExpression listening(QStringLiteral("listening on 127\\.0\\.0\\.1:(\\d+)"));
    quint16 port = 0;
    while (port == 0 && waited.elapsed() < 5000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
        const auto match = listening.match(QString::fromLatin1(out));
        if (match.hasMatch())
            port = static_cast<quint16>(match.captured(1).toUInt());
    }
    if (port == 0) {
        server.kill();
        server.waitForFinished(2000);
        return std::nullopt;
    }

    std::vector<std::unique_ptr<Player>> crowd;
    static const QRegularExpression tokenField(QStringLiteral("\"token\":\"([0-9a-f]+)\""));
    static const QRegularExpression nameField(QStringLiteral("\"username\":\"([^\"]+)\""));
    for (int i = 0; i < players; ++i) {
        const Reply guest = exchange(port, request("POST", "/api/auth/guest-login", {}, {}));
        const QString text = QString::fromUtf8(guest.body);
        const QByteArray token = tokenField.match(text).captured(1).toLatin1();
        const QByteArray name = nameField.match(text).captured(1).toUtf8();
        // Enough points that nobody runs dry during the measurement.
        exchange(port, request("POST", "/__dev/points", {},
                               R"({"username":")" + name + R"(","points":1000000000})"));
        crowd.push_back(std::make_unique<Player>(port, token));
    }
    for (auto& player : crowd)
        player->spin();
    QEventLoop loop;
    QTimer::singleShot(kWarmUpMs, &loop, [&] {
        for (auto& player : crowd)
            player->startCounting();
    });
    QTimer::singleShot(kWarmUpMs + seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();

    Result result;
    int answered = 0;
    for (const auto& player : crowd) {
        answered += player->answered();
        result.refused += player->refused();
    }
    result.spinsPerSecond = answered / double(seconds);
    crowd.clear();
    server.kill();
    server.waitForFinished(2000);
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
    const auto on = measure(program, {QStringLiteral("--data"), data.path()}, players, seconds);
    const auto off = measure(program, {QStringLiteral("--no-data")}, players, seconds);
    if (!on || !off) {
        std::fprintf(stderr, "the development backend did not start (%s)\n", qPrintable(program));
        return 1;
    }
    std::printf("backend spins per second, %d players, %d s each\n", players, seconds);
    std::printf("  persistence on (SQLite):   %9.0f /s   refused %d\n", on->spinsPerSecond, on->refused);
    std::printf("  persistence off (memory):  %9.0f /s   refused %d\n", off->spinsPerSecond, off->refused);
    std::printf("  on / off:                  %9.2f\n", on->spinsPerSecond / off->spinsPerSecond);
    return 0;
}
