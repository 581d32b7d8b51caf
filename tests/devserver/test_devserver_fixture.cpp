#include "support/child_process.h"
#include "support/devserver_fixture.h"
#include "support/generous_wait.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kHoldBackend = "--hold-backend";

// The test process a test stands for: it starts its backend through the fixture, says where it
// is, and waits to be killed.
int holdBackend(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    DevServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.error()));
        return 1;
    }
    std::printf("%lld %u\n", static_cast<long long>(server.processId()), unsigned(server.port()));
    std::fflush(stdout);
    return app.exec();
}

// Whether pid is a process that still runs: a zombie left for its reaper runs no more.
bool runs(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    const qsizetype state = line.lastIndexOf(')') + 2;
    return state > 1 && state < line.size() && line[state] != 'Z' && line[state] != 'X';
}

QAbstractSocket::SocketError connectError(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (socket.waitForConnected(kGenerousWaitMs))
        return QAbstractSocket::UnknownSocketError;
    return socket.error();
}

} // namespace

// The backend a test starts ends with that test, however the test ends.
class TestDevserverFixture final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void backendEndsWithATestKilledOutright()
    {
        // The holder's own temporary data folder lands here, so it goes with this test.
        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TMPDIR"), scratch.path());
        QProcess holder;
        holder.setProcessEnvironment(environment);
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        endWithParent(holder);
        holder.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kHoldBackend)});
        QByteArray said;
        QVERIFY(QTest::qWaitFor(
            [&] {
                said += holder.readAllStandardOutput();
                return said.endsWith('\n') || holder.state() == QProcess::NotRunning;
            },
            kGenerousWaitMs));
        const QList<QByteArray> fields = said.trimmed().split(' ');
        QVERIFY2(fields.size() == 2, said.constData());
        const qint64 backend = fields[0].toLongLong();
        // A failure here must not leave the backend behind either.
        const auto reap = qScopeGuard([backend] {
            if (runs(backend))
                ::kill(static_cast<pid_t>(backend), SIGKILL);
        });
        const auto port = static_cast<quint16>(fields[1].toUInt());
        QVERIFY(runs(backend));
        QCOMPARE(connectError(port), QAbstractSocket::UnknownSocketError);

        QVERIFY(::kill(static_cast<pid_t>(holder.processId()), SIGKILL) == 0);
        QVERIFY(holder.waitForFinished(kGenerousWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(!runs(backend), kGenerousWaitMs);
        QCOMPARE(connectError(port), QAbstractSocket::ConnectionRefusedError);
    }
};

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], kHoldBackend) == 0)
        return holdBackend(argc, argv);
    QCoreApplication app(argc, argv);
    TestDevserverFixture test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_devserver_fixture.moc"
