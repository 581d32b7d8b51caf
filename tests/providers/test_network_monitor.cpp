/*
 * Drives NetworkMonitor's class-level state on a fake clock and fake HTTP routes to pin down how
 * it decides whether the network is reachable. Each test gets a new TestEnv and a reset monitor
 * from init, so failure counts and evidence marks never carry over between tests. The cases cover
 * the HEAD-then-GET health probe and its 6-second limit. They also cover the three-failure cutoff
 * with the 15-second pause after a resume, and the windows in which a recent API success or an
 * active spin answers without probing.
 */
#include "test_env.h"

#include "platform/http_client.h"
#include "providers/network_monitor.h"

#include <QTest>

class TestNetworkMonitor final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<TestEnv>();
        // The monitor is reached through static calls, so its failure count and marks outlive a
        // test unless they are reset here.
        NetworkMonitor::resetForTests();
        // A clock that starts at zero would put every first mark at "now == 0".
        m_env->clock().advance(100'000);
    }
    void cleanup() { m_env.reset(); }

    void probeJudgesHeadThenGet_data()
    {
        QTest::addColumn<int>("headStatus");
        QTest::addColumn<QString>("headError");
        QTest::addColumn<int>("getStatus");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("requests");
        const QStringList headOnly{"HEAD /health"};
        const QStringList both{"HEAD /health", "GET /health"};
        QTest::newRow("200 up") << 200 << "" << 0 << true << headOnly;
        // A 404 still shows the server answered, so it counts as up and ends the probe after HEAD;
        // only the 503 rows go on to a GET.
        QTest::newRow("404 counts as reachable") << 404 << "" << 0 << true << headOnly;
        QTest::newRow("503 then GET 200") << 503 << "" << 200 << true << both;
        QTest::newRow("503 then GET 503") << 503 << "" << 503 << false << both;
        // A transport error on HEAD ends the probe at once: the GET route is set to 200 but is
        // never reached.
        QTest::newRow("HEAD time-out has no GET")
            << 0 << platform::http_errors::timeout(6000) << 200 << false << headOnly;
        QTest::newRow("refused") << 0 << platform::http_errors::connectionRefused() << 200 << false << headOnly;
    }
    void probeJudgesHeadThenGet()
    {
        QFETCH(int, headStatus);
        QFETCH(QString, headError);
        QFETCH(int, getStatus);
        QFETCH(bool, up);
        QFETCH(QStringList, requests);
        // An empty headError means HEAD answers with headStatus; otherwise HEAD fails with that
        // transport error.
        m_env->http().setRoute("HEAD", QStringLiteral("/health"),
                               headError.isEmpty() ? FakeReply::json(headStatus, {}) : FakeReply::failure(headError));
        m_env->http().setRoute("GET", QStringLiteral("/health"), FakeReply::json(getStatus, "{}"));
        // One failure alone is still allowed, so the answer is true either way.
        QCOMPARE(m_env->await(NetworkMonitor::pingApi()).value(), true);
        QCOMPARE(m_env->http().requestLines(), requests);
        // A probe judged down adds exactly one to the failure count; an up probe leaves it at
        // zero.
        QCOMPARE(NetworkMonitor::consecutiveFailures(), up ? 0 : 1);
        // The first recorded request is the HEAD probe, which carries no headers and a 6000 ms
        // limit.
        const auto& probe = m_env->http().requests().first();
        QVERIFY(probe.headers.isEmpty());
        QCOMPARE(probe.timeoutMs, 6000);
    }

    void probeTimesOutAfterSixSeconds()
    {
        // The reply would take 60 s, so the clock can only stop at 6000 ms if the probe's own
        // timeout fires.
        m_env->http().setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 60'000));
        const qint64 start = m_env->clock().now();
        m_env->await(NetworkMonitor::pingApi());
        QCOMPARE(m_env->clock().now() - start, 6000);
        QCOMPARE(NetworkMonitor::consecutiveFailures(), 1);
    }

    void thirdFailureInARowAnswersFalseUntilAResume()
    {
        m_env->http().setRoute("HEAD", QStringLiteral("/health"),
                               FakeReply::failure(platform::http_errors::connectionRefused()));
        QList<bool> answers;
        for (int i = 0; i < 4; ++i)
            answers << m_env->await(NetworkMonitor::hasInternet()).value();
        // With every connection refused, the first two failures still answer true; the third in a
        // row and any after it answer false.
        QCOMPARE(answers, QList<bool>({true, true, false, false}));

        NetworkMonitor::markAppResumed();
        QCOMPARE(NetworkMonitor::consecutiveFailures(), 0);
        m_env->http().clearRequests();
        // For 14,999 ms after a resume, hasInternet answers true without sending a request; at
        // 15,000 ms it probes again.
        m_env->clock().advance(14'999);
        QCOMPARE(m_env->await(NetworkMonitor::hasInternet()).value(), true);
        QCOMPARE(m_env->http().requests().size(), 0);
        m_env->clock().advance(1);
        QCOMPARE(m_env->await(NetworkMonitor::hasInternet()).value(), true); // probes; first failure allowed
        QCOMPARE(m_env->http().requests().size(), 1);
    }

    void recentEvidenceAnswersWithoutProbing()
    {
        m_env->http().setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}));
        // While a spin is active, hasInternet answers true without probing.
        NetworkMonitor::markSpinStart();
        QCOMPARE(m_env->await(NetworkMonitor::hasInternet()).value(), true);
        NetworkMonitor::markSpinEnd();
        // A second end with no matching start checks that the spin count stops at zero and does
        // not go negative.
        NetworkMonitor::markSpinEnd();
        QCOMPARE(NetworkMonitor::activeSpins(), 0);
        QCOMPARE(m_env->http().requests().size(), 0);

        NetworkMonitor::markApiSuccess();
        // A recent API success answers for 29,999 ms without a probe; one millisecond later the
        // next call probes.
        m_env->clock().advance(29'999);
        m_env->await(NetworkMonitor::hasInternet());
        QCOMPARE(m_env->http().requests().size(), 0);
        m_env->clock().advance(1);
        m_env->await(NetworkMonitor::hasInternet());
        QCOMPARE(m_env->http().requests().size(), 1);
    }

private:
    std::unique_ptr<TestEnv> m_env;
};

QTEST_GUILESS_MAIN(TestNetworkMonitor)
#include "test_network_monitor.moc"
