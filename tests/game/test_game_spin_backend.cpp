#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include <QTest>

#include <QCoro/QCoroTask>

namespace {

using nlohmann::json;

const QString kMachine = QStringLiteral("savanna_copy2_copy1");

// Five reels of four rows; with scatters on the first `scatters` reels.
json savannaGrid(int scatters)
{
    json grid = json::array();
    for (int reel = 0; reel < 5; ++reel) {
        const char* low = reel % 2 ? "J" : "10";
        grid.push_back({reel < scatters ? "scatter" : low, low, low, low});
    }
    return grid;
}

} // namespace

// Spin rounds of a game screen against the development backend, on the real clock and HTTP client.
class TestGameSpinBackend final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        connectBackend(m_server.baseUrl());
    }
    void cleanupTestCase()
    {
        disconnectBackend();
    }

    void paidSpinThenAFreeSpinAwardToItsSummary()
    {
        VelmoraApp app([] { return new Page; });
        const std::optional<GameModel> machine = guestAtMachine(kMachine);
        QVERIFY(machine);
        const QByteArray token = QCoro::waitFor(AuthService::getToken()).toUtf8();
        const auto backendPoints = [&] {
            return m_server.callAs(token, "GET", "/auth/me").json["user"]["points"].get<double>();
        };
        const double startPoints = backendPoints();

        auto* screen = new GamePlayScreen(*machine);
        app.navigator().push(screen);
        GamePlayScreenState& state = screen->state();
        QTest::qWait(700);

        // A paid spin without scatters.
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        state.spin();
        QCOMPARE(state.displayCredit().value_or(-1), startPoints - 80.0);
        QTRY_VERIFY_WITH_TIMEOUT(!state.isSpinning(), kGenerousWaitMs);
        QCOMPARE(state.displayCredit().value_or(-1), backendPoints());
        QVERIFY(!state.isFreeSpinMode());

        // Three scatters award free spins; the round is cut to one further spin that wins nothing.
        QVERIFY(m_server.forceGrid(savannaGrid(3), kMachine));
        state.spin();
        QTRY_VERIFY_WITH_TIMEOUT(state.freeSpinAwardVisible(), kGenerousWaitMs);
        QCOMPARE(state.awardedFreeSpins(), 8);
        const json cut{{"username", provider<AuthProvider>().user()->username().toStdString()},
                       {"gameId", kMachine.toStdString()},
                       {"remaining", 1},
                       {"bet", 80}};
        QCOMPARE(m_server.call("POST", QStringLiteral("/__dev/freespins"), cut).status, 200);
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        QTRY_VERIFY_WITH_TIMEOUT(state.isFreeSpinMode(), kGenerousWaitMs);
        QCOMPARE(state.freeSpinBetAmount(), 80.0);
        QTRY_VERIFY_WITH_TIMEOUT(state.freeSpinSummaryVisible(), kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!state.freeSpinSummaryVisible() && !state.isSpinning(), kGenerousWaitMs);
        QTest::qWait(300);
        QVERIFY(!state.isFreeSpinMode());
        QCOMPARE(state.displayCredit().value_or(-1), backendPoints());
        QCOMPARE(NetworkMonitor::activeSpins(), 0);

        int freeRequests = 0;
        for (const json& entry : m_server.requests()) {
            if (entry.value("path", "") == "/api/game/spin" &&
                json::parse(entry.value("body", std::string("{}"))).value("isFreeSpin", false))
                ++freeRequests;
        }
        QCOMPARE(freeRequests, 1);
        app.navigator().popToFirst();
    }

    void capReachingSpinIsTheJackpot()
    {
        const auto [token, user] = m_server.guest();
        const auto spin = [&] {
            return m_server.callAs(
                token, "POST", "/game/spin",
                {{"betAmount", 80.0}, {"gameId", kMachine.toStdString()}, {"isFreeSpin", false}});
        };
        json lions = json::array();
        for (int reel = 0; reel < 5; ++reel)
            lions.push_back({"lion", "lion", "lion", "lion"});
        QVERIFY(m_server.forceGrid(lions, kMachine));
        const json jackpot = spin().json["data"];
        QCOMPARE(jackpot["totalWin"].get<double>(), 80'000.0);
        QVERIFY(jackpot["isJackpot"].get<bool>());
        QVERIFY(m_server.forceGrid(savannaGrid(0), kMachine));
        QVERIFY(!spin().json["data"]["isJackpot"].get<bool>());
    }

private:
    DevServerFixture m_server;
};

QTEST_MAIN(TestGameSpinBackend)
#include "test_game_spin_backend.moc"
