#include "generous_wait.h"
#include "virtual_clock.h"

#include "platform/clock.h"
#include "platform/secure_store.h"

#include <QTest>

#include <QCoro/QCoroTask>

#include <qt6keychain/keychain.h>

#include <optional>

namespace {

// Runs one job of the store; true once it reads as refused.
QCoro::Task<> runJob(platform::SecureStore& store, QString job, std::optional<bool>* refused)
{
    const QString key = QStringLiteral("velmora_secure_token");
    if (job == u"read") {
        QCoro::Task<platform::SecureRead> pending = store.read(key);
        const platform::SecureRead read = co_await std::move(pending);
        *refused = read.outcome == platform::SecureRead::Outcome::Refused;
    } else if (job == u"write") {
        QCoro::Task<bool> pending = store.write(key, QStringLiteral("v"));
        const bool stored = co_await std::move(pending);
        *refused = !stored;
    } else {
        QCoro::Task<bool> pending = store.remove(key);
        const bool removed = co_await std::move(pending);
        *refused = !removed;
    }
}

} // namespace

// The keychain adapter without a reachable keyring, or with one that never answers: every job is a
// refusal, and none outlives its bound.
class TestSecureStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus"); }

    // The clock stands still: each refusal comes from the job itself, long before its bound.
    void unreachableKeyringRefusesEveryJobWithinItsBound()
    {
        VirtualClock clock;
        platform::KeychainSecureStore store(clock, QStringLiteral("VelmoraTest"));
        for (const QString& job :
             {QStringLiteral("read"), QStringLiteral("write"), QStringLiteral("remove")}) {
            std::optional<bool> refused;
            const QCoro::Task<> running = runJob(store, job, &refused);
            QVERIFY2(QTest::qWaitFor([&] { return refused.has_value(); }, kGenerousWaitMs), qPrintable(job));
            QCOMPARE(refused, std::optional(true));
        }
    }

    // A locked keyring waits on its password prompt: the job never finishes, and 3 s end the wait.
    void hungJobIsRefusedAfterThreeSeconds_data()
    {
        QTest::addColumn<QString>("job");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("remove") << "remove";
    }
    void hungJobIsRefusedAfterThreeSeconds()
    {
        QFETCH(QString, job);
        VirtualClock clock;
        QObject hung; // the jobs that were never started, deleted with the test
        platform::KeychainSecureStore store(clock, QStringLiteral("VelmoraTest"),
                                            [&hung](QKeychain::Job& started) { started.setParent(&hung); });
        std::optional<bool> refused;
        const QCoro::Task<> running = runJob(store, job, &refused);
        clock.advance(2999);
        QVERIFY(!refused);
        clock.advance(1);
        QCOMPARE(refused, std::optional(true));
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
