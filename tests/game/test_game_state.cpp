/*
 * GamePlayScreenState is tested on the hall fixture's virtual clock, scripted HTTP routes, audio
 * players and font registry, so each step of the screen's timeline can be checked to the
 * millisecond. GameRoom builds the hall from a game list, answers the seat heartbeat, seat leave
 * and health routes, optionally signs user u1 in, loads the games and clears the request log. Its
 * open() then pushes a screen with a fixed random walk and records the time that at() counts from,
 * and close() pops back to the first page. The tests read the request log through lines(),
 * count(), fetchesUnder() and bodiesTo(). They read the audio players in creation order: the first
 * two exist before any screen opens, and a screen's 4 players and its effect pool follow them.
 * NetworkMonitor, whose calls are static, is reset whenever a room is built or destroyed.
 */
#include "hall_fixture.h"

#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/game_play_style.h"
#include "services/api_client.h"
#include "shell/dialog_host.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QSignalSpy>
#include <QTest>

namespace {

namespace style = game_play_style;

// A game of 3 reels of 2 rows with its own music, font and button sounds.
QByteArray gameEntry(const QByteArray& id, const QByteArray& extra = {})
{
    // The third of the three symbols is a wild. Media paths are relative, and the state turns them
    // into absolute URLs under the site base, as site() rebuilds them.
    QByteArray entry = R"("bgmUrl":"/media/bgm.mp3","freeSpinBgmUrl":"/media/free.mp3","bgmVolume":0.5,)"
                       R"("reelCount":3,"rowCount":2,"menuBtnSoundUrl":"/media/menu.mp3",)"
                       R"("symbols":[{"name":"lion","image":"/media/lion.png"},)"
                       R"({"name":"buffalo","image":"/media/buffalo.png"},)"
                       R"({"name":"wild","isWild":true,"image":"/media/wild.png"}])";
    // extra is appended after a comma as further fields, for example the custom font URL.
    if (!extra.isEmpty())
        entry += "," + extra;
    return HallFixture::game(id, entry);
}

QString site(const QString& path)
{
    // Expected audio sources are absolute: siteBaseUrl followed by the path.
    return ApiClient::siteBaseUrl() + path;
}

FakeAudioPlayer* fake(platform::AudioPlayer* player)
{
    // qobject_cast gives null for a player of any other type.
    return qobject_cast<FakeAudioPlayer*>(player);
}

// The hall on fakes with a plain first page, the seat requests answered, and a game screen opened
// on top of it on request.
class GameRoom final {
public:
    // The delay of the seat heartbeat and leave replies; the leave handler in
    // disposeShutsDownInOrder reuses it.
    static constexpr int kSeatReplyMs = 20;
    // The hall fixture's secure store answers after 5 ms.
    static constexpr int kTokenReadMs = 5;

    explicit GameRoom(const QByteArray& games, const QByteArray& userExtra = {})
    {
        // Clears whatever an earlier room left in the monitor.
        NetworkMonitor::resetForTests();
        hall.setGames(games);
        // Both seat routes answer success after 20 ms, so the state's heartbeats and leave get a
        // plain success here.
        for (const char* path : {"/game/seat/heartbeat", "/game/seat/leave"})
            hall.env.http().setRoute("POST", QString::fromLatin1(path),
                                     FakeReply::json(200, R"({"success":true})", kSeatReplyMs));
        // The health probe answers 200 after 10 ms until goOffline replaces it.
        hall.env.http().setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 10));
        hall.start([] { return new Page; });
        // A null userExtra, the default, skips sign-in. Any non-null one, even an empty one, signs
        // in u1 with those extra user fields, such as pending free spins.
        if (!userExtra.isNull())
            signedIn = hall.signIn("u1", userExtra);
        hall.env.await(provider<GameProvider>().loadGames());
        // Cleared after sign-in and the game load, so the log holds only what the screen sends.
        hall.env.http().clearRequests();
    }
    ~GameRoom() { NetworkMonitor::resetForTests(); }
    GameRoom(const GameRoom&) = delete;
    GameRoom& operator=(const GameRoom&) = delete;

    GamePlayScreen* open(const QString& id)
    {
        const QList<GameModel>& games = provider<GameProvider>().games();
        const auto it =
            std::find_if(games.begin(), games.end(), [&](const GameModel& g) { return g.id() == id; });
        // An unknown id opens nothing, which is why the tests wrap open() in QVERIFY.
        if (it == games.end())
            return nullptr;
        // A fixed walk through [0, 1): never a wild preview, every symbol in turn.
        auto random = [n = 0]() mutable { return double((n++ * 37) % 100) / 100.0; };
        screen = new GamePlayScreen(*it, random);
        nav().push(screen);
        // Runs the timers due at the current time, so steps the screen schedules at 0 ms have run
        // before openedAt is taken.
        clock().flush();
        // at() measures from here, so room.at(100) means 100 ms after open.
        openedAt = clock().now();
        return screen;
    }
    // The backend stops answering; the first probes are spent, so the next one answers false.
    void goOffline(int spentProbes)
    {
        // Both probe methods now fail after 10 ms with a socket error.
        for (const QByteArray& method : {QByteArray("HEAD"), QByteArray("GET")})
            hall.env.http().setRoute(method, QStringLiteral("/health"),
                                     FakeReply::failure(QStringLiteral("Socket error: x"), 10));
        // Each probe is awaited to its end, so the monitor has taken in every failed answer before
        // the screen opens.
        for (int i = 0; i < spentProbes; ++i)
            hall.env.await(NetworkMonitor::pingApi());
    }
    // Moves the clock to ms after the screen was opened.
    void at(qint64 ms) { clock().advance(openedAt + ms - clock().now()); }
    void close()
    {
        // Flushing runs the timers due now, so shut-down steps the pop scheduled for now have run
        // by the time close() returns.
        nav().popToFirst();
        clock().flush();
    }

    Navigator& nav() const { return hall.app->navigator(); }
    VirtualClock& clock() const { return hall.env.clock(); }
    GamePlayScreenState& state() const { return screen->state(); }
    // The state's own requests: the pictures the painted reels fetch are left out.
    QStringList lines() const
    {
        QStringList own = hall.env.http().requestLines();
        // Lines look like "GET /media/lion.png", so a reel picture is any GET line ending in .png.
        own.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("GET ")) && line.endsWith(QStringLiteral(".png")); });
        return own;
    }
    // An exact match on a whole line, such as kHeartbeat.
    int count(const QString& line) const { return static_cast<int>(lines().count(line)); }
    // Counts every request, reel pictures included, whose URL path starts with prefix.
    int fetchesUnder(const QString& prefix) const
    {
        const QList<platform::HttpRequest>& requests = hall.env.http().requests();
        return static_cast<int>(
            std::count_if(requests.begin(), requests.end(),
                          [&](const platform::HttpRequest& r) { return r.url.path().startsWith(prefix); }));
    }
    QList<QByteArray> bodiesTo(const QString& path) const
    {
        QList<QByteArray> bodies;
        for (const platform::HttpRequest& request : hall.env.http().requestsTo(path))
            bodies.append(request.body);
        return bodies;
    }

    HallFixture hall;
    // QPointer turns null when the screen is deleted, which the shut-down tests check.
    QPointer<GamePlayScreen> screen;
    qint64 openedAt = 0;
    // Set from hall.signIn only when the constructor was given user fields.
    bool signedIn = false;
};

// Request lines as the log writes them: the method, a space, then the path.
const QString kHeartbeat = QStringLiteral("POST /game/seat/heartbeat");
const QString kLeave = QStringLiteral("POST /game/seat/leave");

} // namespace

// The game screen's state: its start sequence, heartbeat, shut-down, idle exit, the resume of
// pending free spins with the connectivity retry, its sounds and the custom font.
class TestGameState final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Game g1 has a custom font served after 30 ms; the checks step through the timeline at 0,
    // 100, 250, 280 and 500 ms.
    void startSequenceRunsItsStepsFromTheFirstFrame()
    {
        GameRoom room("[" + gameEntry("g1", R"("customFontUrl":"/media/fonts/start.ttf")") + "]");
        room.hall.env.http().setRoute("GET", QStringLiteral("/media/fonts/start.ttf"),
                                      FakeReply::json(200, "font bytes", 30));
        FakeAudioPlayer& hallMusic = room.hall.musicPlayer();
        // Starts the hall music so that the screen's 100 ms step can be seen stopping it.
        provider<GameProvider>().playBgm(true);
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        // Right after open, the grid already has the game's 3 reels of 2 rows and the idle timer
        // runs; audio waits until 100 ms.
        QCOMPARE(state.grid().size(), 3);
        QCOMPARE(state.grid().first().size(), 2);
        QVERIFY(state.isInactivityTimerRunning());
        QVERIFY(state.winPulseController() && state.overlayFadeController());

        room.at(99);
        // At 99 ms the screen has made no music player yet, and the hall music still plays.
        QVERIFY(!state.bgmPlayer());
        QVERIFY(hallMusic.playing);
        room.at(100);
        QVERIFY(!hallMusic.playing);
        // At 100 ms the screen has made its players: 4 more beside the 2 the hall already had,
        // plus the effect pool.
        QCOMPARE(room.hall.env.audio().players.size(), 2 + 4 + style::kSfxPoolSize);
        QCOMPARE(state.sfxPoolSize(), style::kSfxPoolSize);
        FakeAudioPlayer* music = fake(state.bgmPlayer());
        // The music player is stopped, set to loop at the game's bgmVolume of 0.5, given the
        // absolute URL, then played, in that order.
        QCOMPARE(music->events,
                 QStringList({QStringLiteral("stop"), QStringLiteral("loop on"), QStringLiteral("volume 0.5"),
                              QStringLiteral("source ") + site(QStringLiteral("/media/bgm.mp3")),
                              QStringLiteral("play")}));

        room.at(249);
        // Nothing is requested before 250 ms, and the heartbeat timer has not started.
        QVERIFY(room.lines().isEmpty());
        QVERIFY(!state.isHeartbeatRunning());
        room.at(250);
        // The 250 ms step fetches the font with no headers at all and starts the heartbeat timer,
        // but sends no heartbeat yet.
        QCOMPARE(room.lines(), QStringList{QStringLiteral("GET /media/fonts/start.ttf")});
        QVERIFY(room.hall.env.http().requests().first().headers.isEmpty());
        QVERIFY(state.isHeartbeatRunning());
        room.at(280);
        // The font reply takes 30 ms, so at 280 ms the font is registered under the family name
        // CustomGameFont.
        QCOMPARE(room.hall.env.fonts().loaded.size(), 1);
        QCOMPARE(room.hall.env.fonts().loaded.first().first, QStringLiteral("CustomGameFont"));
        QVERIFY(state.customFontLoaded());

        QVERIFY(!state.betMenuOpen() && !state.autoSpinMenuOpen());
        room.at(499);
        QCOMPARE(room.count(kHeartbeat), 0);
        room.at(500);
        // The bet and auto-spin menus both open at the 500 ms step, the same step that asks for
        // the first heartbeat.
        QVERIFY(state.betMenuOpen() && state.autoSpinMenuOpen());
        // The request leaves once the token has been read from the secure store.
        room.at(500 + GameRoom::kTokenReadMs);
        QCOMPARE(room.count(kHeartbeat), 1);
        // The heartbeat body names only the game.
        QCOMPARE(room.bodiesTo(QStringLiteral("/game/seat/heartbeat")).first(),
                 QByteArray(R"({"gameId":"g1"})"));
    }

    void heartbeatEveryThirtySecondsUntilTheScreenCloses()
    {
        // Checks each side of the heartbeat period boundaries, each shifted by the 5 ms token
        // read.
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        // One at 500 ms, then every 30 s counted from the 250 ms step.
        room.at(30'249 + GameRoom::kTokenReadMs);
        // At 30 249 + 5 = 30 254 ms only the 500 ms heartbeat has gone out; the next one leaves at
        // 30 255 ms.
        QCOMPARE(room.count(kHeartbeat), 1);
        room.at(30'250 + GameRoom::kTokenReadMs);
        QCOMPARE(room.count(kHeartbeat), 2);
        // The third follows at 60 255 ms.
        room.at(60'250 + GameRoom::kTokenReadMs);
        QCOMPARE(room.count(kHeartbeat), 3);
        room.close();
        // Two minutes after close bring no further heartbeat and exactly one leave.
        room.clock().advance(120'000);
        QCOMPARE(room.count(kHeartbeat), 3);
        QCOMPARE(room.count(kLeave), 1);
    }

    void disposeShutsDownInOrder_data()
    {
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<int>("disposeAtMs");
        QTest::addColumn<bool>("playersMade");
        // Disposed at 1 000 ms, after every start step.
        QTest::newRow("running") << QByteArray("g1") << 1'000 << true;
        // Disposed at 50 ms, before the 100 ms step creates any player.
        QTest::newRow("closed before the audio step") << QByteArray("g1") << 50 << false;
        // A game without an id still opens, because the hall's list holds an entry whose id is
        // empty.
        QTest::newRow("empty id") << QByteArray() << 1'000 << true;
    }
    void disposeShutsDownInOrder()
    {
        QFETCH(QByteArray, id);
        QFETCH(int, disposeAtMs);
        QFETCH(bool, playersMade);
        // For the empty-id row, the "id" field is cut out of the entry, so the game loads with an
        // empty id.
        const QByteArray entry = id.isEmpty() ? gameEntry("x").replace(R"("id":"x",)", "") : gameEntry(id);
        GameRoom room("[" + entry + "]");
        QVERIFY(room.open(QString::fromLatin1(id)));
        room.at(disposeAtMs);
        // Index 2 onward holds the screen's players; the list is empty when the screen closed
        // before the audio step.
        QList<QPointer<FakeAudioPlayer>> gamePlayers = room.hall.env.audio().players.mid(2);
        QCOMPARE(!gamePlayers.isEmpty(), playersMade);
        const QPointer<platform::AnimController> pulse = room.state().winPulseController();
        // A running reel scroll, so the shut-down also has an animation to stop.
        room.state().startReelScroll(style::kShuffleNormalMs);
        FakeAudioPlayer& hallMusic = room.hall.musicPlayer();
        // Cleared so that only the hall music's restart shows up.
        hallMusic.events.clear();
        // What the shut-down does, in the order it happens.
        QStringList order;
        // Only the last player made is watched; its destruction marks the players' release in the
        // order.
        if (playersMade)
            connect(gamePlayers.last(), &QObject::destroyed,
                    [&order] { order << QStringLiteral("players released"); });
        connect(pulse, &QObject::destroyed, [&order] { order << QStringLiteral("controllers released"); });
        connect(&hallMusic, &platform::AudioPlayer::playingChanged, [&order](bool on) {
            if (on)
                order << QStringLiteral("hall music");
        });
        // Replaces the leave route with one that logs when the request arrives and answers as
        // before.
        room.hall.env.http().setHandler(
            "POST", QStringLiteral("/game/seat/leave"), [&order](const platform::HttpRequest&) {
                order << QStringLiteral("leave");
                return FakeReply::json(200, R"({"success":true})", GameRoom::kSeatReplyMs);
            });

        room.close();
        // Either the screen object is gone or its state reports that it is disposed.
        QVERIFY(!room.screen || room.state().isDisposed());
        for (const QPointer<FakeAudioPlayer>& player : gamePlayers)
            QVERIFY(!player);
        QVERIFY(!pulse);
        // 200 s lets the leave request and any timers still due run, and proves that no heartbeat
        // follows.
        room.clock().advance(200'000);
        // The hall music starts again (it was stopped by the game, or never played).
        QStringList expected{QStringLiteral("controllers released"), QStringLiteral("hall music"),
                             QStringLiteral("leave")};
        if (playersMade)
            expected.prepend(QStringLiteral("players released"));
        // The players go first when they were made, then the animation controllers, then the hall
        // music resumes, and the leave request goes out last.
        QCOMPARE(order, expected);
        QCOMPARE(room.count(kLeave), 1);
        // The body carries the id even when it is empty, as {"gameId":""}.
        QCOMPARE(room.bodiesTo(QStringLiteral("/game/seat/leave")).first(),
                 QByteArray(R"({"gameId":")" + id + R"("})"));
        // Only the running row reaches the 505 ms heartbeat. The empty id sends none, and at 50 ms
        // none is due yet.
        QCOMPARE(room.count(kHeartbeat), id.isEmpty() || !playersMade ? 0 : 1);
        // Released players stay in the list as null pointers, so the count still includes them; no
        // players were added when the screen closed at 50 ms.
        QCOMPARE(room.hall.env.audio().players.size(), playersMade ? 2 + 4 + style::kSfxPoolSize : 2);
    }

    // Idle exit counts from the last touch, so the click at 60 000 ms restarts the period.
    void idleExitClosesTheGameAndWhatIsAboveIt()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(60'000);
        // A touch starts a fresh period.
        QTest::mouseClick(room.screen, Qt::LeftButton, {}, QPoint(5, 5));
        // A dialog and a page above the screen must close along with it.
        const DialogHandle dialog = room.hall.app->dialogs().open(new QWidget);
        const QPointer<Page> above = new Page;
        room.nav().push(above);
        room.clock().flush();
        room.at(60'000 + style::kInactivityExitMs - 1);
        // One ms before the period ends, everything stays open and no leave is sent.
        QVERIFY(room.screen && room.screen->isMounted());
        QCOMPARE(room.count(kLeave), 0);
        room.at(60'000 + style::kInactivityExitMs);
        room.clock().flush();
        // At the exact end of the period, the screen, the page above it and the dialog all close,
        // and only the first page remains.
        QVERIFY(!room.screen || !room.screen->isMounted());
        QVERIFY(!above || !above->isMounted());
        QVERIFY(!dialog.isOpen());
        QCOMPARE(room.nav().depth(), 1);
        room.clock().advance(100);
        // The leave request goes out within 100 ms of the exit.
        QCOMPARE(room.count(kLeave), 1);
    }

    void idleExpiryDuringFreeSpinsIsNotRearmed()
    {
        // The user fields carry 2 pending free spins for g1, so the screen resumes free spins.
        GameRoom room("[" + gameEntry("g1") + "]", R"("freeSpins":2,"freeSpinGameId":"g1")");
        QVERIFY(room.signedIn);
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(100);
        QVERIFY(room.state().isFreeSpinMode());
        // The resumed free spin restarts the idle period when it starts.
        room.at(style::kFreeSpinResumeDelayMs + style::kInactivityExitMs + 1'000);
        // Well past the idle period counted from the resume, the screen stays open and no idle
        // timer runs.
        QVERIFY(room.screen->isMounted());
        QVERIFY(!room.state().isInactivityTimerRunning());
    }

    void betStepsOnlyRestartTheIdleTimerDuringFreeSpins()
    {
        // Pending free spins again; the bet controls are pressed just before the idle period ends.
        GameRoom room("[" + gameEntry("g1") + "]", R"("freeSpins":2,"freeSpinGameId":"g1")");
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(100);
        GamePlayScreenState& state = room.state();
        QVERIFY(state.isFreeSpinMode());
        room.hall.clickPlayer().events.clear();
        room.at(style::kInactivityExitMs - 1);
        state.increaseBet();
        state.decreaseBet();
        state.setMaxBet();
        // During free spins the bet stays at index 0, multiplier 0 and amount 80, and no sound
        // plays.
        QCOMPARE(state.multiplierIndex(), 0);
        QCOMPARE(state.betIndex(), 0);
        QCOMPARE(state.betAmount(), 80.0);
        QVERIFY(fake(state.sfxPlayer())->events.isEmpty());
        QVERIFY(room.hall.clickPlayer().events.isEmpty());
        // The presses at kInactivityExitMs - 1 restarted the period, so the idle timer still runs
        // past the original end.
        room.at(style::kInactivityExitMs + 1);
        QVERIFY(state.isInactivityTimerRunning());
    }

    void pendingFreeSpinsResume_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<int>("disposeAtMs");
        QTest::addColumn<bool>("onlineAnswer");
        QTest::addColumn<bool>("resumes");

        // 3 pending spins at bet 160 with 45.5 already won. The last row's pending spin belongs to
        // g2, not to the g1 screen that opens.
        const QByteArray pending = R"("freeSpins":3,"freeSpinGameId":"g1","freeSpinBetAmount":160.0,)"
                                   R"("freeSpinTotalWin":45.5)";
        // Probes answer after 10 ms: the question at 1600 ms is answered at 1610 ms.
        QTest::newRow("online") << pending << -1 << true << true;
        QTest::newRow("offline, then online") << pending << -1 << false << true;
        // 1 605 ms falls between the probe at 1 600 ms and its answer at 1 610 ms.
        QTest::newRow("disposed while the question runs, online") << pending << 1'605 << true << true;
        QTest::newRow("disposed while the question runs, offline") << pending << 1'605 << false << true;
        QTest::newRow("pending for another game")
            << QByteArray(R"("freeSpins":1,"freeSpinGameId":"g2")") << -1 << true << false;
    }
    void pendingFreeSpinsResume()
    {
        QFETCH(QByteArray, user);
        QFETCH(int, disposeAtMs);
        QFETCH(bool, onlineAnswer);
        QFETCH(bool, resumes);
        // Both games exist, so the g2 row names a real game that is not the one opened.
        GameRoom room("[" + gameEntry("g1") + "," + gameEntry("g2") + "]", user);
        QVERIFY(room.signedIn);
        FakeHttpClient& http = room.hall.env.http();
        // Two failed probes are spent before open, so the screen's first question is answered
        // offline.
        if (!onlineAnswer)
            room.goOffline(2);
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);

        room.at(100);
        // Resumption shows at 100 ms as free-spin mode, the free-spin music and the stored counts;
        // without it the plain music plays.
        QCOMPARE(state.isFreeSpinMode(), resumes);
        const QString expectedMusic =
            site(resumes ? QStringLiteral("/media/free.mp3") : QStringLiteral("/media/bgm.mp3"));
        QCOMPARE(fake(state.bgmPlayer())->source(), expectedMusic);
        if (resumes) {
            QCOMPARE(state.freeSpinsRemaining(), 3);
            QCOMPARE(state.freeSpinBetAmount(), 160.0);
            QCOMPARE(state.freeSpinTotalWin(), 45.5);
        }
        http.clearRequests();
        room.at(1'599);
        // Nothing probes health before 1 600 ms.
        QVERIFY(http.requestsTo(QStringLiteral("/health")).isEmpty());
        // Disposing while the question is unanswered stops everything: no spin, no hold and no
        // retry, even 20 s later.
        if (disposeAtMs > 0) {
            room.at(disposeAtMs);
            state.dispose();
            room.clock().advance(20'000);
            QCOMPARE(spins.count(), 0);
            QVERIFY(!state.offlineHold());
            QVERIFY(!state.isConnectivityRetryRunning());
            return;
        }
        room.at(1'700);
        // Pending spins for another game never ask about connectivity.
        if (!resumes) {
            QVERIFY(http.requestsTo(QStringLiteral("/health")).isEmpty());
            QCOMPARE(spins.count(), 0);
            return;
        }
        // An online answer at 1 610 ms enters one free spin by 1 700 ms, without any hold.
        if (onlineAnswer) {
            QCOMPARE(spins.count(), 1);
            QVERIFY(!state.offlineHold());
            return;
        }
        // Offline: the hold shows and the 3 s poll asks until the backend answers.
        QVERIFY(state.offlineHold());
        QVERIFY(state.isConnectivityRetryRunning());
        // 1 610 + 9 000 + 20 = 10 630 ms, by which time the ticks at 4 610, 7 610 and 10 610 ms
        // have all been answered offline.
        room.at(1'610 + 3'000 * 3 + 20);
        QCOMPARE(spins.count(), 0);
        QVERIFY(state.offlineHold());
        http.setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 10));
        // The fourth poll tick (at 13 610 ms) is answered at 13 620 ms.
        room.at(13'620);
        QVERIFY(!state.offlineHold());
        QVERIFY(!state.isConnectivityRetryRunning());
        // The status message is checked right after the hold lifts, compared as the exact string.
        QCOMPARE(state.statusMessage(), QStringLiteral("ဆုငွေများကိုစောင့်မျှော်နေပါသည်"));
        // The spin enters exactly kResumedFreeSpinDelayMs after the online answer, and not a
        // millisecond before.
        room.at(13'620 + style::kResumedFreeSpinDelayMs - 1);
        QCOMPARE(spins.count(), 0);
        room.at(13'620 + style::kResumedFreeSpinDelayMs);
        QCOMPARE(spins.count(), 1);
        // No second spin follows from the same resume.
        room.at(40'000);
        QCOMPARE(spins.count(), 1);
    }

    void answersOfACancelledPollAreIgnored()
    {
        // Two pending spins for g1, with the backend offline from the start.
        GameRoom room("[" + gameEntry("g1") + "]", R"("freeSpins":2,"freeSpinGameId":"g1")");
        FakeHttpClient& http = room.hall.env.http();
        room.goOffline(2);
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        // By 1 700 ms the first question has been answered offline and the hold shows.
        room.at(1'700);
        QVERIFY(state.offlineHold());
        // Slow probes: the ticks at 4 610 and 7 610 ms are both answered, at 8 610 and 11 610 ms.
        http.setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 4'000));
        room.at(8'610);
        // The answer at 8 610 ms lifts the hold, while the tick sent at 7 610 ms still has its
        // answer in flight.
        QVERIFY(!state.offlineHold());
        room.at(8'610 + style::kResumedFreeSpinDelayMs);
        QCOMPARE(spins.count(), 1);
        room.at(20'000);
        // That second answer, arriving at 11 610 ms, starts no further spin.
        QCOMPARE(spins.count(), 1);
    }

    void applicationResumeLiftsTheOfflineHold()
    {
        GameRoom room("[" + gameEntry("g1") + "]", R"("freeSpins":2,"freeSpinGameId":"g1")");
        room.goOffline(2);
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        room.at(1'700);
        QVERIFY(state.offlineHold());
        // Going inactive keeps the hold.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
        QVERIFY(state.offlineHold());
        // Becoming active lifts the hold and opens the monitor's resume grace, without starting a
        // spin.
        Q_EMIT qApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(!state.offlineHold());
        QVERIFY(NetworkMonitor::inResumeGrace());
        QCOMPARE(spins.count(), 0);
        // The poll still starts the free spins: the resume grace answers true without probing.
        room.at(4'610 + style::kResumedFreeSpinDelayMs);
        // The poll tick at 4 610 ms is answered true by the grace, and the spin follows after
        // kResumedFreeSpinDelayMs.
        QCOMPARE(spins.count(), 1);
    }

    void soundSwitches()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(100);
        GamePlayScreenState& state = room.state();
        FakeAudioPlayer* music = fake(state.bgmPlayer());
        FakeAudioPlayer* effects = fake(state.sfxPlayer());
        FakeAudioPlayer& click = room.hall.clickPlayer();
        // Cleared so that only the mute toggles show below.
        music->events.clear();

        // The button's own sound, else the hall's click.
        state.increaseBet();
        // increaseBet plays the game's menuBtnSoundUrl on the effect player and moves to
        // multiplier index 1.
        QCOMPARE(effects->source(), site(QStringLiteral("/media/menu.mp3")));
        QVERIFY(effects->playing);
        QCOMPARE(state.multiplierIndex(), 1);
        // setMaxBet is heard through the hall's click player and sets the bet to 40 000.
        state.setMaxBet();
        QVERIFY(click.events.contains(QStringLiteral("play")));
        QCOMPARE(state.betAmount(), 40'000.0);

        // Muting sets the music volume to 0, and unmuting restores the game's 0.5.
        state.toggleBgm();
        QVERIFY(state.isBgmMuted());
        QCOMPARE(music->volume, 0.0);
        state.toggleBgm();
        QCOMPARE(music->volume, 0.5);
        // Silent and audible again without a restart.
        QCOMPARE(music->events, QStringList({QStringLiteral("volume 0"), QStringLiteral("volume 0.5")}));

        // Muting effects stops the effect player. Every effect call after it stays silent, the
        // suspense loop included, while the music keeps playing.
        state.toggleSfx();
        QVERIFY(!effects->playing);
        click.events.clear();
        effects->events.clear();
        state.playActionSound({});
        state.playActionSound(QStringLiteral("/media/button.mp3"));
        state.playSound(QStringLiteral("/media/win.mp3"));
        state.playMultiSound(QStringLiteral("/media/land.mp3"));
        state.startSuspenseLoop(QStringLiteral("/media/suspense.mp3"), state.spinSessionId());
        QVERIFY(click.events.isEmpty());
        QVERIFY(effects->events.isEmpty());
        QVERIFY(!fake(state.suspensePlayer())->playing);
        QVERIFY(music->playing);
        // Unmuted again before the hall's mute is tested.
        state.toggleSfx();

        // The hall's mute silences the click fallback too.
        provider<GameProvider>().toggleMute();
        click.events.clear();
        state.playActionSound({});
        QVERIFY(click.events.isEmpty());
    }

    void effectPoolAndSuspenseLoop()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(100);
        GamePlayScreenState& state = room.state();
        // The pool starts after the hall's 2 players and the screen's 4.
        const QList<QPointer<FakeAudioPlayer>> pool = room.hall.env.audio().players.mid(2 + 4);
        // One sound more than the pool holds. Players are used in turn, so the last sound wraps to
        // the first player, which has been stopped once before each of its two sounds.
        for (int i = 0; i < style::kSfxPoolSize + 1; ++i)
            state.playMultiSound(QStringLiteral("/media/land%1.mp3").arg(i));
        QCOMPARE(pool.first()->source(), site(QStringLiteral("/media/land15.mp3")));
        QCOMPARE(pool.first()->events.count(QStringLiteral("stop")), 2);
        QCOMPARE(pool.at(1)->source(), site(QStringLiteral("/media/land1.mp3")));

        FakeAudioPlayer* suspense = fake(state.suspensePlayer());
        // A session id one behind the current one is stale and starts nothing; the current id
        // starts a loop.
        state.startSuspenseLoop(QStringLiteral("/media/suspense.mp3"), state.spinSessionId() - 1);
        QVERIFY(!suspense->playing);
        state.startSuspenseLoop(QStringLiteral("/media/suspense.mp3"), state.spinSessionId());
        QVERIFY(suspense->playing && suspense->looping);
        // Aborting the session stops the loop and clears its looping flag.
        state.abortSpinSession(3);
        QVERIFY(!suspense->playing && !suspense->looping);
    }

    // A player given another sound builds a new pipeline: each effect keeps the player it first
    // played on, and the effects still sound one at a time.
    void effectsKeepTheirPlayers()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(100);
        GamePlayScreenState& state = room.state();
        QList<QPointer<FakeAudioPlayer>>& players = room.hall.env.audio().players;
        // The effect player that exists after the 100 ms step.
        FakeAudioPlayer* first = fake(state.sfxPlayer());
        // spin, win, spin, win: each sound goes back to the player it first played on.
        for (const char* sound : {"/media/spin.mp3", "/media/win.mp3", "/media/spin.mp3", "/media/win.mp3"})
            state.playSound(QString::fromLatin1(sound));
        // Exactly one player was added, for the win sound.
        QCOMPARE(players.size(), 2 + 4 + style::kSfxPoolSize + 1);
        const QString spin = QStringLiteral("source ") + site(QStringLiteral("/media/spin.mp3"));
        const QString win = QStringLiteral("source ") + site(QStringLiteral("/media/win.mp3"));
        const QString play = QStringLiteral("play");
        const QString stop = QStringLiteral("stop");
        // The first player is stopped before each spin sound and once more when the second win
        // starts, so only one effect sounds at a time.
        QCOMPARE(first->events, QStringList({stop, spin, play, stop, spin, play, stop}));
        QCOMPARE(players.last()->events, QStringList({win, play, stop, win, play}));
        QVERIFY(!first->playing && players.last()->playing);
        // The state's effect player is now the one that played last.
        QCOMPARE(fake(state.sfxPlayer()), players.last().data());

        // The pool: a free player that holds the sound plays it again; a busy one does not, nor
        // does a free one holding another sound.
        const QList<QPointer<FakeAudioPlayer>> pool = players.mid(2 + 4, style::kSfxPoolSize);
        const QString land = site(QStringLiteral("/media/land.mp3"));
        state.playMultiSound(QStringLiteral("/media/land.mp3"));
        // The first land sound still plays on pool[0], so the second one takes pool[1].
        state.playMultiSound(QStringLiteral("/media/land.mp3"));
        QCOMPARE(pool.at(1)->source(), land);
        pool.at(0)->finish();
        pool.at(1)->finish();
        // pool[0] and pool[1] are free but hold the land sound, so coin goes to the next player,
        // pool[2].
        state.playMultiSound(QStringLiteral("/media/coin.mp3"));
        QCOMPARE(pool.at(2)->source(), site(QStringLiteral("/media/coin.mp3")));
        // The land sound finds pool[0] free and holding it, so it plays there again, and pool[3]
        // stays untouched.
        state.playMultiSound(QStringLiteral("/media/land.mp3"));
        QCOMPARE(pool.at(0)->events.count(QStringLiteral("play")), 2);
        QVERIFY(pool.at(3)->events.isEmpty());
        // Reuse does not advance the index, so three new assignments leave it at 3.
        QCOMPARE(state.sfxPoolIndex(), quint64(3));
    }

    void wildWinSound_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("expected");
        // game() builds g1 with only the given symbols, plus any extra raw fields.
        const auto game = [](const QByteArray& symbols, const QByteArray& raw = {}) {
            return HallFixture::game("g1",
                                     R"("symbols":[)" + symbols + "]" + (raw.isEmpty() ? "" : "," + raw));
        };
        const QByteArray lion = R"({"name":"lion","image":"/m/l.png","winSoundUrl":"/m/lion.mp3"})";
        // Each row drops the source that won in the rows before it. The game's free-spin wild
        // sound beats the wild's own sounds, the wild's win sound beats its animation sound, and
        // that in turn beats the game's win sound.
        QTest::newRow("the game's free-spin wild sound first")
            << game(lion + R"(,{"name":"wild","isWild":"true","winSoundUrl":"/m/w.mp3"})",
                    R"("freeSpinWildSoundUrl":"/m/fw.mp3","winSoundUrl":"/m/win.mp3")")
            << site(QStringLiteral("/m/fw.mp3"));
        QTest::newRow("the wild's win sound")
            << game(lion +
                    R"(,{"name":"wild","isWild":true,"winSoundUrl":"/m/w.mp3","animSoundUrl":"/m/wa.mp3"})")
            << site(QStringLiteral("/m/w.mp3"));
        QTest::newRow("the wild's animation sound")
            << game(lion + R"(,{"name":"wild","isWild":true,"image":"/m/w.png","animSoundUrl":"/m/wa.mp3"})",
                    R"("winSoundUrl":"/m/win.mp3")")
            << site(QStringLiteral("/m/wa.mp3"));
        // With no wild symbol, the lion's own win sound is used.
        QTest::newRow("no wild: the first symbol") << game(lion) << site(QStringLiteral("/m/lion.mp3"));
        QTest::newRow("the game's wild win sound")
            << game(R"({"name":"wild","isWild":true})",
                    R"("wildWinSoundUrl":"/m/ww.mp3","winSoundUrl":"/m/win.mp3")")
            << site(QStringLiteral("/m/ww.mp3"));
        // The game's winSoundUrl is trimmed before the site base is added.
        QTest::newRow("the game's win sound")
            << game(R"({"name":"wild","isWild":true})", R"("winSoundUrl":" /m/win.mp3 ")")
            << site(QStringLiteral("/m/win.mp3"));
        // A symbols entry that is not an object, together with an empty win sound, gives an empty
        // QString.
        QTest::newRow("none") << game(R"("not a map")", R"("winSoundUrl":"")") << QString();
    }
    void wildWinSound()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, expected);
        GameRoom room("[" + entry + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        QCOMPARE(room.state().resolveWildWinSoundUrl(), expected);
    }

    void soundsBeforeThePlayersAndAfterReleaseDoNothing()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        const auto everySound = [&state] {
            state.playBgm(QStringLiteral("/media/bgm.mp3"));
            state.playSound(QStringLiteral("/media/win.mp3"));
            state.playMultiSound(QStringLiteral("/media/land.mp3"));
            state.startSuspenseLoop(QStringLiteral("/media/suspense.mp3"), state.spinSessionId());
            state.stopSuspenseLoop();
            state.toggleSfx();
            state.toggleSfx();
            state.toggleBgm();
            state.toggleBgm();
            state.playGameSound(&GameModel::menuBtnSoundUrl);
        };
        // Before the 100 ms step no sound call creates a player, so only the hall's two exist.
        everySound();
        QCOMPARE(room.hall.env.audio().players.size(), 2);
        room.at(100);
        // Disposed after the players were made, so the same calls must do nothing now.
        state.dispose();
        everySound();
        QSignalSpy rebuilds(&state, &GamePlayScreenState::changed);
        // toggleSfx after dispose neither flips the mute nor emits changed.
        state.toggleSfx();
        QVERIFY(!state.isSfxMuted());
        QCOMPARE(rebuilds.count(), 0);
        // The screen's players were created once and are all released, so every slot after the
        // hall's two is null.
        QCOMPARE(room.hall.env.audio().players.size(), 2 + 4 + style::kSfxPoolSize);
        for (int i = 2; i < room.hall.env.audio().players.size(); ++i)
            QVERIFY(!room.hall.env.audio().players.at(i));
    }

    void customFontLoad_data()
    {
        QTest::addColumn<QByteArray>("fontUrl");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<bool>("acceptBytes");
        QTest::addColumn<int>("registered");
        QTest::addColumn<bool>("loaded");
        // statuses lists, in order, the answers of the parts that get a route; 0 makes the route a
        // transport failure.
        QTest::newRow("one part") << QByteArray("/media/f/a.ttf") << QList<int>{200} << true << 1 << true;
        // The parts are split on | and trimmed. Both are fetched and neither registers a font, yet
        // the state still reports the font as loaded.
        QTest::newRow("two parts, neither answers 200")
            << QByteArray("/media/f/b.ttf| /media/f/c.ttf") << QList<int>{404, 500} << true << 0 << true;
        // A 404 on the first part falls through to the second.
        QTest::newRow("second part answers")
            << QByteArray("/media/f/d.ttf|/media/f/e.ttf") << QList<int>{404, 200} << true << 1 << true;
        // The registry refuses the bytes: its list still grows by one, while the state reports no
        // font.
        QTest::newRow("not a font") << QByteArray("/media/f/g.ttf") << QList<int>{200} << false << 1 << false;
        QTest::newRow("transport failure")
            << QByteArray("/media/f/h.ttf") << QList<int>{0} << true << 0 << false;
        // With only blank parts, nothing is fetched and no font loads.
        QTest::newRow("blank parts only") << QByteArray(" | ") << QList<int>{} << true << 0 << false;
    }
    void customFontLoad()
    {
        QFETCH(QByteArray, fontUrl);
        QFETCH(QList<int>, statuses);
        QFETCH(bool, acceptBytes);
        QFETCH(int, registered);
        QFETCH(bool, loaded);
        GameRoom room("[" + gameEntry("g1", R"("customFontUrl":")" + fontUrl + R"(")") + "]");
        room.hall.env.fonts().acceptFonts = acceptBytes;
        // Routes are keyed on each trimmed part, so " /media/f/c.ttf" is served at
        // "/media/f/c.ttf".
        const QStringList parts = QString::fromLatin1(fontUrl).split(u'|');
        for (int i = 0; i < statuses.size(); ++i) {
            const FakeReply reply = statuses[i] == 0
                                        ? FakeReply::failure(QStringLiteral("Socket error: x"), 10)
                                        : FakeReply::json(statuses[i], "font", 10);
            room.hall.env.http().setRoute("GET", parts[i].trimmed(), reply);
        }
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(1'000);
        QCOMPARE(room.hall.env.fonts().loaded.size(), registered);
        QCOMPARE(room.state().customFontLoaded(), loaded);
        // Every part given a status is fetched exactly once, whatever its answer.
        QCOMPARE(room.fetchesUnder(QStringLiteral("/media/f/")), statuses.size());
    }

    void fontIsFetchedOncePerProcess()
    {
        GameRoom room("[" + gameEntry("g1", R"("customFontUrl":"/media/f/once.ttf")") + "]");
        room.hall.env.http().setRoute("GET", QStringLiteral("/media/f/once.ttf"),
                                      FakeReply::json(200, "font", 10));
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(1'000);
        room.close();
        // The second open of the same game fetches nothing and registers nothing new, yet it
        // reports the font as loaded.
        QVERIFY(room.open(QStringLiteral("g1")));
        room.at(1'000);
        QCOMPARE(room.hall.env.http().requestsTo(QStringLiteral("/media/f/once.ttf")).size(), 1);
        QCOMPARE(room.hall.env.fonts().loaded.size(), 1);
        QVERIFY(room.state().customFontLoaded());
    }

    void shuffleMovesScrollingReelsOnTheClock()
    {
        GameRoom room("[" + gameEntry("g1") + "]");
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        QSignalSpy ticks(&state, &GamePlayScreenState::reelTickChanged);
        QSignalSpy rebuilds(&state, &GamePlayScreenState::changed);
        const gameplay::ReelGrid before = state.grid();
        // No ticks happen without a scroll, even after 1 s.
        room.clock().advance(1'000);
        QCOMPARE(ticks.count(), 0);
        state.startReelScroll(style::kShuffleNormalMs);
        const int rebuildsBefore = static_cast<int>(rebuilds.count());
        // The first tick lands exactly one period after the start, never sooner.
        room.clock().advance(style::kShuffleNormalMs - 1);
        QCOMPARE(ticks.count(), 0);
        room.clock().advance(1);
        QCOMPARE(ticks.count(), 1);
        // Nine more periods make 10 ticks, with each of the 3 reels counted 10 times.
        room.clock().advance(style::kShuffleNormalMs * 9);
        QCOMPARE(ticks.count(), 10);
        QCOMPARE(state.reelTickCounts(), QList<int>({10, 10, 10}));
        QCOMPARE(state.grid().size(), 3);
        QCOMPARE(state.grid().at(2).size(), 2);
        // The grid keeps its shape of 3 reels by 2 rows, but its symbols have moved.
        QVERIFY(state.grid() != before);
        // Ticks repaint the reels only; the screen is not rebuilt.
        QCOMPARE(rebuilds.count(), rebuildsBefore);
        // Force-stopping ends the ticks, and none follow in the next second.
        state.forceStopReelAnimation({}, 3);
        const int stopped = static_cast<int>(ticks.count());
        room.clock().advance(1'000);
        QCOMPARE(ticks.count(), stopped);
        QVERIFY(!state.isReelShuffleRunning());
    }

    void spinEntryRefusesAClosedScreenAndAnEmptyId()
    {
        // A second game without an id is listed, so open(QString()) finds it.
        GameRoom room("[" + gameEntry("g1") + "," + gameEntry("x").replace(R"("id":"x",)", "") + "]");
        QVERIFY(room.open(QString()));
        QSignalSpy noId(&room.state(), &GamePlayScreenState::spinEntered);
        // A spin on a game with an empty id never enters.
        room.state().spin();
        QCOMPARE(noId.count(), 0);
        room.close();
        QVERIFY(room.open(QStringLiteral("g1")));
        GamePlayScreenState& state = room.state();
        QSignalSpy spins(&state, &GamePlayScreenState::spinEntered);
        state.spin();
        QCOMPARE(spins.count(), 1);
        // After dispose, spin is refused.
        state.dispose();
        state.spin();
        QCOMPARE(spins.count(), 1);
    }
};

QTEST_MAIN(TestGameState)
#include "test_game_state.moc"
