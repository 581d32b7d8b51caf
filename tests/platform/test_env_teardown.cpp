/*
 * Installs a platform environment with a real clock, a log that collects lines into a list and a
 * network client. It then starts a two-request sequence against a loopback server that takes the
 * request in and never answers, and uninstalls the environment while the first send waits. After
 * each await the sequence reaches the client and the log through Env::get(). The test therefore
 * checks that uninstall resumes every pending send with the cancellation text, and that the
 * resumed code still finds a working environment.
 */
#include "generous_wait.h"
#include "loopback_server.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/log.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {

// Appends each written line to a list owned by the test, which must outlive the log.
class ListLog final : public platform::Log {
public:
    explicit ListLog(QStringList& lines) : m_lines(lines) {}
    void write(const QString& line) override { m_lines.append(line); }

private:
    QStringList& m_lines;
};

struct Outcome {
    QString first;
    QString second;
    bool finished = false;
};

// Waits on the installed client, logs, then sends once more, as a service sequence does.
QCoro::Task<> sendTwice(QUrl url, Outcome* outcome)
{
    platform::HttpRequest request;
    request.url = url;
    const platform::HttpResponse first = co_await platform::Env::get().http().send(request);
    outcome->first = first.error;
    platform::logDebug(QStringLiteral("after: ") + first.error);
    platform::HttpRequest again;
    again.url = url;
    // This send starts only after the first one was cancelled during uninstall, and it must fail
    // without reaching the server.
    const platform::HttpResponse second = co_await platform::Env::get().http().send(std::move(again));
    outcome->second = second.error;
    outcome->finished = true;
}

} // namespace

// The platform going while requests still wait on it: every await finishes (else its coroutine,
// and every caller's, stays suspended for good), and what it resumes still finds the environment.
class TestEnvTeardown final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitingExchangeFinishesAsCancelledWhenThePlatformGoes()
    {
        LoopbackServer server;
        QVERIFY(server.listen());
        // Silent: the server takes the request but never replies, so only uninstall can end the
        // exchange.
        server.reply(200, "{}", LoopbackServer::Mode::Silent);
        QStringList logged;
        auto env = std::make_unique<platform::Env>();
        env->setClock(std::make_unique<platform::RealClock>());
        env->setLog(std::make_unique<ListLog>(logged));
        env->setHttp(std::make_unique<platform::NetworkHttpClient>(env->clock()));
        platform::Env::install(std::move(env));

        Outcome outcome;
        auto sequence = sendTwice(QUrl(server.url(QStringLiteral("/api/auth/me"))), &outcome);
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size(), 1, kGenerousWaitMs);
        QVERIFY(!outcome.finished);
        // uninstall must resume both awaits before it returns: the checks below run without any
        // turn of the event loop.
        platform::Env::uninstall();

        const QString cancelled = QStringLiteral("Socket error: Operation canceled");
        QVERIFY(outcome.finished);
        QCOMPARE(outcome.first, cancelled);
        QCOMPARE(outcome.second, cancelled);
        QCOMPARE(logged, QStringList{QStringLiteral("after: ") + cancelled});
        QCOMPARE(server.received.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestEnvTeardown)
#include "test_env_teardown.moc"
