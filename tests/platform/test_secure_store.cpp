#include "fake_platform.h"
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

// Runs a job of a store on the virtual clock and gives its answer.
template <typename T> T settle(VirtualClock& clock, QCoro::Task<T> job)
{
    std::optional<T> answer;
    auto runner = [](QCoro::Task<T> pending, std::optional<T>* out) -> QCoro::Task<> {
        const T value = co_await std::move(pending);
        *out = value;
    };
    const QCoro::Task<> running = runner(std::move(job), &answer);
    clock.runUntil([&answer] { return answer.has_value(); });
    return *answer;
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

    // The sparing store in front of a keyring: only writes that change something reach it.
    void sparingStoreWritesOnlyWhatTheKeyringLacks()
    {
        VirtualClock clock;
        auto keyring = std::make_unique<FakeSecureStore>(clock);
        FakeSecureStore& held = *keyring;
        held.values.insert(QStringLiteral("a"), QStringLiteral("1"));
        platform::SparingSecureStore store(std::move(keyring));
        const QString a = QStringLiteral("a");
        QCOMPARE(settle(clock, store.read(a)).value, QStringLiteral("1"));
        // What was read is not written back; a new value is written once.
        QVERIFY(settle(clock, store.write(a, QStringLiteral("1"))));
        QVERIFY(settle(clock, store.write(a, QStringLiteral("2"))));
        QVERIFY(settle(clock, store.write(a, QStringLiteral("2"))));
        // Once removed, the same value is written again.
        QVERIFY(settle(clock, store.remove(a)));
        QVERIFY(settle(clock, store.write(a, QStringLiteral("2"))));
        QCOMPARE(held.operations, QStringList({"read a", "write a", "delete a", "write a"}));
        QCOMPARE(held.values.value(a), QStringLiteral("2"));
    }

    // A logout's removal that overtakes a write in flight leaves the keyring without the value.
    void sparingStoreForgetsWritesOvertakenByARemoval()
    {
        VirtualClock clock;
        auto keyring = std::make_unique<FakeSecureStore>(clock);
        FakeSecureStore& held = *keyring;
        held.delayMs = 10;
        held.removeDelayMs = 20;
        platform::SparingSecureStore store(std::move(keyring));
        const QString a = QStringLiteral("a");
        QCoro::Task<bool> writing = store.write(a, QStringLiteral("1"));
        QVERIFY(settle(clock, store.remove(a)));
        QVERIFY(settle(clock, std::move(writing)));
        QVERIFY(held.values.isEmpty());
        QVERIFY(settle(clock, store.write(a, QStringLiteral("1"))));
        QCOMPARE(held.operations, QStringList({"write a", "delete a", "write a"}));
        QCOMPARE(held.values.value(a), QStringLiteral("1"));
    }

    void sparingStoreWritesNoMoreOnceAWriteWasRefused()
    {
        VirtualClock clock;
        auto keyring = std::make_unique<FakeSecureStore>(clock);
        FakeSecureStore& held = *keyring;
        platform::SparingSecureStore store(std::move(keyring));
        held.refuseWrites = true;
        QVERIFY(!settle(clock, store.write(QStringLiteral("a"), QStringLiteral("1"))));
        // The keyring would take this one; it is not asked any more.
        held.refuseWrites = false;
        QVERIFY(!settle(clock, store.write(QStringLiteral("b"), QStringLiteral("1"))));
        // Reads and removals still go through.
        QCOMPARE(settle(clock, store.read(QStringLiteral("b"))).outcome,
                 platform::SecureRead::Outcome::Missing);
        QVERIFY(settle(clock, store.remove(QStringLiteral("b"))));
        QCOMPARE(held.operations, QStringList({"write a", "read b", "delete b"}));
        QVERIFY(held.values.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
