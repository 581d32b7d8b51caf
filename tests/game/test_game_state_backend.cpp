/*
 * Checks a game screen against a live development server with the real clock and HTTP client.
 * initTestCase starts the server and points the backend at it, and cleanupTestCase disconnects it.
 * The single test wipes the server's request journal, then pushes a screen built by
 * GamePageFactory. It reads heartbeat and leave requests from that journal through requestsTo,
 * which matches on method and path. It also checks the loaded font, the inherited music and the
 * symbol pictures.
 */
#include "devserver_fixture.h"
#include "fake_platform.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game/game_page_factory.h"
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

const QString kMachine = QStringLiteral("buffalo_copy1_copy1");
// Both the heartbeat and the leave must carry exactly this body, compared as a string, so key
// order and spacing matter.
const QString kSeatBody = QStringLiteral(R"({"gameId":"buffalo_copy1_copy1"})");

// The journal's requests of one method and path.
QList<nlohmann::json> requestsTo(DevServerFixture& server, const char* method, const char* path)
{
    QList<nlohmann::json> found;
    // An entry without a method or path falls back to an empty string, so it never matches.
    for (const nlohmann::json& entry : server.requests()) {
        if (entry.value("method", "") == method && entry.value("path", "") == path)
            found.append(entry);
    }
    return found;
}

} // namespace

// A game screen against the development backend with the real clock and HTTP client: it holds
// its seat with heartbeats, loads the game's font, borrows its parent's pictures and music, and
// leaves the seat when it closes.
class TestGameStateBackend final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The server must be running before connectBackend receives its base URL, or every later
        // request goes nowhere.
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        connectBackend(m_server.baseUrl());
    }
    void cleanupTestCase()
    {
        disconnectBackend();
    }

    void gameScreenHoldsAndLeavesItsSeat()
    {
        VelmoraApp app([] { return new Page; });
        const std::optional<GameModel> machine = guestAtMachine(kMachine);
        QVERIFY(machine);
        QVERIFY(!machine->customFontUrl().isEmpty());
        // Clearing here limits the counts below to the screen's own requests and drops the earlier
        // guest setup.
        QVERIFY(m_server.clearRequests());

        Page* page = GamePageFactory::make(*machine);
        // The factory yields null until a builder is set, which this test installs next.
        QVERIFY(!page);
        GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
        auto* screen = qobject_cast<GamePlayScreen*>(GamePageFactory::make(*machine));
        QVERIFY(screen);
        app.navigator().push(screen);
        // Polls until exactly one heartbeat is journaled, allowing up to kGenerousWaitMs.
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_server, "POST", "/api/game/seat/heartbeat").size(), 1,
                                  kGenerousWaitMs);
        const nlohmann::json heartbeat = requestsTo(m_server, "POST", "/api/game/seat/heartbeat").first();
        QVERIFY(heartbeat.value("auth", "") == "valid");
        QCOMPARE(QString::fromStdString(heartbeat.value("body", "")), kSeatBody);
        QTRY_VERIFY_WITH_TIMEOUT(screen->state().customFontLoaded(), kGenerousWaitMs);
        // This game has neither symbol pictures nor music of its own: both come from its parent.
        const GamePlayScreenState& state = screen->state();
        QVERIFY(state.bgmPlayer());
        QVERIFY2(state.bgmPlayer()->source().endsWith(QStringLiteral("/bgm_savanna.mp3")),
                 qPrintable(state.bgmPlayer()->source()));
        for (const gameplay::ReelColumn& column : state.grid()) {
            for (const gameplay::SymbolCell& cell : column)
                QVERIFY(cell && gameplay::symbolHasRenderableImage(*cell));
        }
        // The cast holds only if the environment installed a FakeFontLoader.
        auto& fonts = static_cast<FakeFontLoader&>(platform::Env::get().fonts());
        QCOMPARE(fonts.loaded.size(), 1);
        QVERIFY(requestsTo(m_server, "POST", "/api/game/seat/leave").isEmpty());

        // Popping the screen off the stack is what must trigger the leave request.
        app.navigator().popToFirst();
        QTRY_COMPARE_WITH_TIMEOUT(requestsTo(m_server, "POST", "/api/game/seat/leave").size(), 1,
                                  kGenerousWaitMs);
        const nlohmann::json leave = requestsTo(m_server, "POST", "/api/game/seat/leave").first();
        QVERIFY(leave.value("auth", "") == "valid");
        QCOMPARE(QString::fromStdString(leave.value("body", "")), kSeatBody);
        // No second heartbeat was journaled before the leave showed up.
        QCOMPARE(requestsTo(m_server, "POST", "/api/game/seat/heartbeat").size(), 1);
    }

private:
    DevServerFixture m_server;
};

QTEST_MAIN(TestGameStateBackend)
#include "test_game_state_backend.moc"
