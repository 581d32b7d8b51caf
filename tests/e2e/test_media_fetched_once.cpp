#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/network_monitor.h"
#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/road/game_transition_screen.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTest>

namespace {

// How often each of the game's media files was asked of the backend, by path. (The hall's own
// sounds come from the site's "/sounds/"; its music starts again as the game closes, cut off
// here by the end of the run.)
QHash<QString, int> mediaRequests(const nlohmann::json& journal)
{
    QHash<QString, int> counts;
    for (const nlohmann::json& entry : journal) {
        const QString path = QString::fromStdString(entry.value("path", std::string()));
        if (path.startsWith(u"/media/"))
            ++counts[path];
    }
    return counts;
}

} // namespace

// A game's media over two starts of the client that share one cache folder: the real media
// client, picture loader and sound players against the development backend.
class TestMediaFetchedOnce final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        ApiClient::setApiBaseUrlForTests(m_server.baseUrl());
        GameLobbyScreen::useRoadRoutes();
        GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    }
    void cleanupTestCase() { ApiClient::setApiBaseUrlForTests({}); }

    void aSecondStartToTheSameGameFetchesNoMedia()
    {
        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        // The transition pre-caches every file of the game, music and font included; the game
        // then plays its music and loads its font.
        const auto start = [&] {
            AuthService::resetMemoryForTests();
            GameService::resetCacheForTests();
            NetworkMonitor::resetForTests();
            LoopbackEnv made = makeLoopbackEnv();
            made.env->installMedia(cache.path());
            platform::Env::install(std::move(made.env));
            {
                const QList<GameModel> games = QCoro::waitFor(GameService::getGames());
                const auto machine = std::find_if(games.begin(), games.end(), [](const GameModel& game) {
                    return game.level() == 2 && !game.customFontUrl().isEmpty() && !game.bgmUrl().isEmpty();
                });
                QVERIFY(machine != games.end());
                VelmoraApp app([game = *machine] { return new GameTransitionScreen(game); });
                app.resize(1280, 720);
                app.show();
                QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<GamePlayScreen*>(app.navigator().current()), 65'000);
                GamePlayScreenState& state = qobject_cast<GamePlayScreen*>(app.navigator().current())->state();
                QTRY_VERIFY_WITH_TIMEOUT(state.customFontLoaded(), kGenerousWaitMs);
                QTRY_VERIFY_WITH_TIMEOUT(state.bgmPlayer() && state.bgmPlayer()->isPlaying(),
                                         kGenerousWaitMs);
            }
            platform::Env::uninstall();
        };

        QVERIFY(m_server.clearRequests());
        start();
        if (QTest::currentTestFailed())
            return;
        const QHash<QString, int> first = mediaRequests(m_server.requests());
        QVERIFY(first.size() > 5);
        QVERIFY(std::any_of(first.keyBegin(), first.keyEnd(), [](const QString& path) {
            return path.contains(u"/fonts/");
        }));
        for (auto it = first.begin(); it != first.end(); ++it)
            QVERIFY2(it.value() == 1, qPrintable(it.key() + QStringLiteral(" fetched %1 times").arg(it.value())));

        QVERIFY(m_server.clearRequests());
        start();
        if (QTest::currentTestFailed())
            return;
        const QHash<QString, int> second = mediaRequests(m_server.requests());
        QVERIFY2(second.isEmpty(), qPrintable(QStringList(second.keys()).join(u' ')));
    }

private:
    DevServerFixture m_server;
};

QTEST_MAIN(TestMediaFetchedOnce)
#include "test_media_fetched_once.moc"
