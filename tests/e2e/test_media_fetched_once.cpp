#include "devserver_fixture.h"
#include "generous_wait.h"
#include "loopback_env.h"
#include "loopback_server.h"

#include "platform/audio_player.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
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
#include <QSignalSpy>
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

// The machine whose game names a font and music, as the development backend describes it.
std::optional<GameModel> machineWithFontAndMusic()
{
    const QList<GameModel> games = QCoro::waitFor(GameService::getGames());
    for (const GameModel& game : games) {
        if (game.level() == 2 && !game.customFontUrl().isEmpty() && !game.bgmUrl().isEmpty())
            return game;
    }
    return std::nullopt;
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
                const std::optional<GameModel> machine = machineWithFontAndMusic();
                QVERIFY(machine);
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

    // The same game's files from a server that sends no cache headers at all (no Cache-Control,
    // Expires, Last-Modified or ETag), each fetched the way the app fetches it: pictures through
    // the picture loader, the font as the transition and then the game ask for it, the music
    // through a sound player. Each is fetched once in all.
    void aSecondStartWithoutCacheHeadersFetchesNoMedia()
    {
        QStringList pictures;
        QString font;
        QString music;
        LoopbackServer bare;
        QVERIFY(bare.listen());
        {
            LoopbackEnv made = makeLoopbackEnv();
            platform::Env::install(std::move(made.env));
            GameService::resetCacheForTests();
            const std::optional<GameModel> machine = machineWithFontAndMusic();
            platform::Env::uninstall();
            QVERIFY(machine);
            // In the order each start asks for them.
            const QStringList sources = {machine->gameBgUrl(), machine->slotFrameUrl(),
                                         machine->customFontUrl(), machine->bgmUrl()};
            for (const QString& source : sources) {
                const QString path = QUrl(source).path();
                const DevServerFixture::Reply file = m_server.call("GET", path);
                QCOMPARE(file.status, 200);
                LoopbackServer::Answer answer = LoopbackServer::Answer::json(200, file.body);
                answer.headers = {{"Content-Type", file.contentType}};
                bare.replyOnce(answer);
            }
            pictures = {bare.url(QUrl(sources[0]).path()), bare.url(QUrl(sources[1]).path())};
            font = bare.url(QUrl(sources[2]).path());
            music = bare.url(QUrl(sources[3]).path());
        }
        // A file asked for again is not found, and its start fails there.
        bare.reply(404, "{}");

        QTemporaryDir cache;
        QVERIFY(cache.isValid());
        const auto start = [&] {
            LoopbackEnv made = makeLoopbackEnv();
            made.env->installMedia(cache.path());
            platform::Env::install(std::move(made.env));
            platform::Env& env = platform::Env::get();
            for (const QString& picture : pictures) {
                const platform::ImageResult loaded =
                    QCoro::waitFor(env.images().load(platform::ImageSource::network(picture)));
                QVERIFY2(loaded.ok(), qPrintable(loaded.error));
            }
            // The transition pre-caches the font as it does pictures, then the game loads it.
            QCoro::waitFor(env.images().precache(platform::ImageSource::network(font), 0, 0));
            platform::HttpRequest fontRequest;
            fontRequest.url = QUrl(font);
            QCOMPARE(QCoro::waitFor(env.media().send(fontRequest)).status, 200);
            {
                std::unique_ptr<platform::AudioPlayer> player(env.audio().create(nullptr));
                QSignalSpy playing(player.get(), &platform::AudioPlayer::playingChanged);
                player->setSource(music);
                player->play();
                QTRY_VERIFY_WITH_TIMEOUT(playing.contains(QVariantList{true}), 30'000);
            }
            platform::Env::uninstall();
        };

        start();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bare.received.size(), 4);
        start();
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(bare.received.size(), 4);
    }

private:
    DevServerFixture m_server;
};

QTEST_MAIN(TestMediaFetchedOnce)
#include "test_media_fetched_once.moc"
