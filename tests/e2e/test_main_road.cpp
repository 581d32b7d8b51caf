/*
 * Drives the whole app window against a development backend that DevServerFixture starts once for
 * the test class. initTestCase points the client at the fixture's base URL and installs the
 * landing route, the lobby's road routes and the game page factory before any VelmoraApp is built;
 * cleanupTestCase disconnects the backend. Each step waits with QTRY_ macros until the navigator's
 * top page has the wanted type and no transition runs, then taps a widget. Backend state is
 * checked through the fixture's authenticated calls, and environment variables can save
 * screenshots and set the window size.
 */
#include "devserver_fixture.h"
#include "fake_platform.h"
#include "generous_wait.h"
#include "loopback_env.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "platform/secure_store.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_screen.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/game_transition_screen.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "screens/start/game_loading_screen.h"
#include "screens/start/landing_screen.h"
#include "screens/start/splash_screen.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/landing_route.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"
#include "widgets/game_card.h"
#include "widgets/painted_button.h"

#include <QHash>
#include <QTest>

namespace {

// qobject_cast yields null while the top page is of another type, so a QTRY_VERIFY on this result
// waits until that page arrives.
template <typename T> T* currentPage(VelmoraApp& app)
{
    return qobject_cast<T*>(app.navigator().current());
}

// With VELMORA_SHOTS set to a folder, every screen of the road is saved there as it is reached.
void shoot(VelmoraApp& app, const QString& name)
{
    // Unset or empty means no screenshots and no extra waiting.
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (folder.isEmpty())
        return;
    // 400 ms lets the page settle before it is grabbed.
    QTest::qWait(400);
    app.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

QSize windowSize()
{
    // Expects "WIDTHxHEIGHT", such as "1920x1080" giving 1920 by 1080; "1920", "0x720" or no value
    // fall back to 1280 by 720.
    const QStringList parts = qEnvironmentVariable("VELMORA_SHOT_SIZE").split(QLatin1Char('x'));
    if (parts.size() == 2 && parts.at(0).toInt() > 0 && parts.at(1).toInt() > 0)
        return {parts.at(0).toInt(), parts.at(1).toInt()};
    return {1280, 720};
}

void tap(QWidget* widget)
{
    // Clicks the centre of the widget's own rectangle, in its local coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// The main road against the development backend with the real clock and HTTP client:
// start, guest sign-in, loading, and the hall showing the backend's games.
class TestMainRoad final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Every test needs the backend, so a failed start stops the class with the fixture's
        // error.
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        connectBackend(m_server.baseUrl());
        // Routes and the page factory are global and are set before any app is built, so each
        // app's road uses them.
        landing_route::set([] { return new LandingScreen; });
        GameLobbyScreen::useRoadRoutes();
        GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    }
    void cleanupTestCase()
    {
        disconnectBackend();
    }

    void guestReachesTheHallWithTheBackendsGames()
    {
        // Starts at the splash screen, as a real launch does.
        VelmoraApp app([] { return new SplashScreen; });
        app.resize(1280, 720);
        app.show();

        QTRY_VERIFY_WITH_TIMEOUT(currentPage<LandingScreen>(app), kGenerousWaitMs);
        LandingScreen* landing = currentPage<LandingScreen>(app);
        // The button may be created or shown after the page arrives, so both are awaited before
        // the click.
        QTRY_VERIFY_WITH_TIMEOUT(landing->quickEntryButton() && landing->quickEntryButton()->isVisible(),
                                 kGenerousWaitMs);
        // Input reaches the page once the splash's fade has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        QTest::mouseClick(landing->quickEntryButton(), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GameLoadingScreen>(app), kGenerousWaitMs);
        const auto& auth = app.providers().get<AuthProvider>();
        // Quick entry signs in a guest before the loading screen appears.
        QVERIFY(auth.user() && auth.user()->isGuest());

        // The loading screen waits at least 4 s before it goes on.
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<HomeScreen>(app), kGenerousWaitMs);
        HomeScreen* home = currentPage<HomeScreen>(app);
        QVERIFY(home->lobby());
        // The lobby's cards fill in only after the games arrive from the backend.
        QTRY_VERIFY_WITH_TIMEOUT(!home->lobby()->cards().isEmpty(), kGenerousWaitMs);
        const QList<GameModel>& games = app.providers().get<GameProvider>().games();
        // The development backend serves at least three games.
        QVERIFY(games.size() >= 3);
    }

    // On from the hall: a game's rooms, a free machine, the transition, the game, back to the
    // seats, and the seat free again on the backend.
    void guestWalksToAMachineAndBack()
    {
        VelmoraApp app([] { return new SplashScreen; });
        // The size may come from the environment, so screenshots can be taken at other window
        // sizes.
        app.resize(windowSize());
        app.show();
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<LandingScreen>(app), kGenerousWaitMs);
        shoot(app, QStringLiteral("1-landing"));
        LandingScreen* landing = currentPage<LandingScreen>(app);
        QTRY_VERIFY_WITH_TIMEOUT(landing->quickEntryButton() && landing->quickEntryButton()->isVisible(),
                                 kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        QTest::mouseClick(landing->quickEntryButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<HomeScreen>(app), kGenerousWaitMs);
        HomeScreen* home = currentPage<HomeScreen>(app);
        QTRY_VERIFY_WITH_TIMEOUT(!home->lobby()->cards().isEmpty(), kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        shoot(app, QStringLiteral("2-hall"));

        // The first game with rooms goes through the curtain to its room list.
        GameCard* withRooms = nullptr;
        // Picks the first card whose route leads to a room list rather than straight to a game.
        for (GameCard* card : home->lobby()->cards())
            if (GameLobbyScreen::routeFor(card->game(), app.providers().get<GameProvider>().games()) ==
                GameLobbyScreen::Route::RoomList) {
                withRooms = card;
                break;
            }
        QVERIFY(withRooms);
        tap(withRooms);
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<SubGameLobbyScreen>(app), kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        SubGameLobbyScreen* rooms = currentPage<SubGameLobbyScreen>(app);
        QVERIFY(!rooms->cards().isEmpty());
        shoot(app, QStringLiteral("3-rooms"));

        tap(rooms->cards().first());
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GameSeatScreen>(app), kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        GameSeatScreen* seats = currentPage<GameSeatScreen>(app);
        QVERIFY(!seats->isOffline());
        shoot(app, QStringLiteral("4-seats"));

        const QList<GameModel> machines = seats->seatGames();
        // A usable machine is neither occupied nor disabled.
        const auto free = std::find_if(machines.begin(), machines.end(), [](const GameModel& candidate) {
            return !candidate.isOccupied() && !candidate.isDisabled();
        });
        QVERIFY(free != machines.end());
        const GameModel machine = *free;
        seats->tapMachine(machine);
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GameTransitionScreen>(app), kGenerousWaitMs);
        // Waiting 1200 ms catches the transition part-way for its screenshot.
        QTest::qWait(1200);
        shoot(app, QStringLiteral("5-transition"));
        // The transition pre-caches the game's media, so it gets up to 65 s.
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GamePlayScreen>(app), 65'000);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        QTest::qWait(1500);
        shoot(app, QStringLiteral("6-game"));

        // One spin, charged and settled by the backend: once the round and anything it started have
        // ended, the credit shown is the backend's balance.
        GamePlayScreenState& state = currentPage<GamePlayScreen>(app)->state();
        // The guest's token lets the fixture query the backend as the same user.
        const QByteArray token = QCoro::waitFor(AuthService::getToken()).toUtf8();
        const auto backendPoints = [&] {
            // Reads user.points from the backend's view of this player.
            return m_server.callAs(token, "GET", QStringLiteral("/auth/me")).json["user"]["points"].get<double>();
        };
        const double before = backendPoints();
        state.spin();
        QVERIFY(state.isSpinning());
        // Waits until the balance moves or the spin ends, whichever comes first.
        QTRY_VERIFY_WITH_TIMEOUT(backendPoints() != before || !state.isSpinning(), kGenerousWaitMs);
        // value_or(-1.0) keeps an unknown displayed credit from ever matching a balance; the round
        // and what it starts get 60 s.
        QTRY_COMPARE_WITH_TIMEOUT(state.displayCredit().value_or(-1.0), backendPoints(), 60'000);

        // Another player cannot take the machine while it is held.
        const auto [otherToken, otherUser] = m_server.guest();
        Q_UNUSED(otherUser);
        const nlohmann::json seat = {{"gameId", machine.id().toStdString()}};
        const DevServerFixture::Reply held = m_server.callAs(otherToken, "POST", QStringLiteral("/api/game/seat/occupy"), seat);
        // The server's raw reply becomes the failure message if the seat is taken.
        QVERIFY2(!held.json.value("success", false), held.body.constData());

        currentPage<GamePlayScreen>(app)->closeGameRoute();
        // Comparing pointers checks that the same seat screen instance returns, not a new one.
        QTRY_VERIFY_WITH_TIMEOUT(currentPage<GameSeatScreen>(app) == seats, kGenerousWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!app.navigator().isTransitioning(), kGenerousWaitMs);
        shoot(app, QStringLiteral("7-seats-again"));

        // The seat is free again: the other player takes it.
        QTRY_VERIFY_WITH_TIMEOUT(
            m_server.callAs(otherToken, "POST", QStringLiteral("/api/game/seat/occupy"), seat)
                .json.value("success", false),
            kGenerousWaitMs);
    }

private:
    // One fixture serves both tests; it is started in initTestCase.
    DevServerFixture m_server;
};

// A full application main, since these tests build and show widgets.
QTEST_MAIN(TestMainRoad)
#include "test_main_road.moc"
