#include "platform/clock.h"
#include "platform/secure_store.h"

#include <QElapsedTimer>
#include <QTest>

#include <QCoro/QCoroTask>

// The keychain adapter without a reachable keyring: every job is a refusal, and none outlives its bound.
class TestSecureStore final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmora-test-bus"); }

    void unreachableKeyringRefusesEveryJobWithinItsBound()
    {
        platform::RealClock clock;
        platform::KeychainSecureStore store(clock, QStringLiteral("VelmoraTest"));
        QElapsedTimer took;
        took.start();
        const auto read = QCoro::waitFor(store.read(QStringLiteral("velmora_secure_token")));
        QCOMPARE(read.outcome, platform::SecureRead::Outcome::Refused);
        QCOMPARE(QCoro::waitFor(store.write(QStringLiteral("k"), QStringLiteral("v"))), false);
        QCOMPARE(QCoro::waitFor(store.remove(QStringLiteral("k"))), false);
        QVERIFY(took.elapsed() < 3 * platform::KeychainSecureStore::kJobTimeoutMs + 500);
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "test_secure_store.moc"
