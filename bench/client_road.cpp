/*
 * Drives the real client along a player's path inside a benchmark's child process. The constructor
 * installs the production platform, optionally sends the assets request to a loopback server
 * holding a given document, sets the routes main sets, and shows the splash. reachHall, reachGame,
 * leaveGame and backToHall then tap widgets and poll with waitFor until the navigator's current
 * page is the expected screen and no transition runs. reachGame needs the hall that reachHall
 * leaves, and leaveGame needs the game screen. printRunningTimers reports which timers and
 * animations keep the event loop busy.
 */
#include "client_road.h"

#include "loopback_server.h"

#include "platform/anim_controller.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_screen.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "screens/start/game_loading_screen.h"
#include "screens/start/landing_screen.h"
#include "screens/start/splash_screen.h"
#include "services/api_client.h"
#include "shell/landing_route.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"
#include "widgets/game_card.h"
#include "widgets/painted_button.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace client_road {

namespace {

// Bounds that only stop a broken client from holding the benchmark: the loading screen alone
// waits 4 s, the transition up to 60 s.
constexpr int kStepMs = 30'000;
// Used only for the step onto the game screen, whose transition may run up to a minute, so this
// bound stays above it.
constexpr int kTransitionMs = 75'000;
// The game's start sequence: audio at 100 ms, font and heartbeat at 250 ms, menus at 500 ms.
constexpr int kGameStartMs = 1'500;

// The API's client, with "/game/assets" sent to a loopback server holding the benchmark's
// document instead: one backend stands for halls of any size.
class DocumentRoute final : public platform::HttpClient {
public:
    // Owns the wrapped client; every request, rerouted or not, goes out through it.
    DocumentRoute(std::unique_ptr<platform::HttpClient> network, QUrl document)
        : m_network(std::move(network)), m_document(std::move(document))
    {
    }
    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request) override
    {
        if (request.url.path().endsWith(u"/game/assets"))
            request.url = m_document;
        const platform::HttpResponse response = co_await m_network->send(std::move(request));
        co_return response;
    }

private:
    std::unique_ptr<platform::HttpClient> m_network;
    QUrl m_document;
};

// Null while the current page is of another type.
template <typename T> T* currentPage(VelmoraApp& app)
{
    return qobject_cast<T*>(app.navigator().current());
}

// qWaitFor keeps processing events while it polls done, so the client goes on running during the
// wait; on timeout the step is named on stderr.
bool waitFor(const char* what, const std::function<bool()>& done, int timeoutMs = kStepMs)
{
    if (QTest::qWaitFor(done, timeoutMs))
        return true;
    std::fprintf(stderr, "the client never reached: %s\n", what);
    return false;
}

// The page checks ask for this, so a tap never lands on a widget that is still sliding in.
bool settled(VelmoraApp& app)
{
    return !app.navigator().isTransitioning();
}

void tap(QWidget* widget)
{
    // The centre of the widget's own rect, in the widget's coordinates.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The hall music is taken to play when any AudioPlayer child of the GameProvider plays.
bool hallMusicPlaying()
{
    const QList<platform::AudioPlayer*> players =
        provider<GameProvider>().findChildren<platform::AudioPlayer*>();
    return std::any_of(players.begin(), players.end(),
                       [](const platform::AudioPlayer* player) { return player->isPlaying(); });
}

// Class names of up to eight ancestors, nearest first, so deep trees stay on one line, for example
// "Panel < HomeScreen < QStackedWidget".
QString ownersOf(const QObject* object)
{
    QStringList chain;
    for (const QObject* at = object->parent(); at && chain.size() < 8; at = at->parent())
        chain << QString::fromLatin1(at->metaObject()->className());
    return chain.join(QStringLiteral(" < "));
}

// The clock's timers that run and the animations that tick, with what owns them.
void printRunningTimers()
{
    // Keyed by description, so identical timers collapse into one count and the report comes out
    // sorted.
    QMap<QString, int> running;
    // Only timers and animations under these roots are found: the clock, the application and each
    // top-level window.
    QObjectList roots = {&platform::Env::get().clock(), qApp};
    for (QWidget* window : QApplication::topLevelWidgets())
        roots << window;
    for (const QObject* root : roots) {
        for (const platform::Timer* timer : root->findChildren<platform::Timer*>())
            if (timer->isActive())
                ++running[QStringLiteral("timer %1 ms%2  %3")
                              .arg(timer->interval())
                              .arg(timer->isSingleShot() ? QStringLiteral(" once") : QString(),
                                   ownersOf(timer))];
        for (const platform::AnimController* animation : root->findChildren<platform::AnimController*>())
            if (animation->isAnimating())
                ++running[QStringLiteral("animation  %1").arg(ownersOf(animation))];
    }
    for (auto it = running.begin(); it != running.end(); ++it)
        std::fprintf(stderr, "%4d x %s\n", it.value(), qPrintable(it.key()));
}

} // namespace

Client::Client(const QString& apiBase, const QString& assetsDocument)
{
    std::unique_ptr<platform::Env> env = platform::Env::createReal();
    if (!assetsDocument.isEmpty()) {
        QFile file(assetsDocument);
        m_document = std::make_unique<LoopbackServer>();
        if (!file.open(QIODevice::ReadOnly) || !m_document->listen())
            std::fprintf(stderr, "the assets document cannot be served\n");
        m_document->reply(200, file.readAll());
        // The whole HTTP client is replaced by a DocumentRoute over a fresh network client on the
        // environment's clock, so every other request still reaches apiBase.
        env->setHttp(
            std::make_unique<DocumentRoute>(std::make_unique<platform::NetworkHttpClient>(env->clock()),
                                            QUrl(m_document->url(QStringLiteral("/api/game/assets")))));
    }
    // Installed before the app is built, because the app and these helpers reach the platform
    // through Env::get().
    platform::Env::install(std::move(env));
    ApiClient::setApiBaseUrlForTests(apiBase);
    // As main sets the client up.
    landing_route::set([] { return new LandingScreen; });
    GameLobbyScreen::useRoadRoutes();
    GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    prepareStartup(*qApp);
    m_app = std::make_unique<VelmoraApp>([] { return new SplashScreen; });
    m_app->show();
}

Client::~Client()
{
    // The app goes first so its objects are torn down while the platform they use is still
    // installed.
    m_app.reset();
    platform::Env::uninstall();
}

bool Client::reachHall()
{
    VelmoraApp& app = *m_app;
    // The quick entry button must be visible and the page settled before the click, or the click
    // could land before the button is ready.
    if (!waitFor("the landing screen", [&] {
            const LandingScreen* landing = currentPage<LandingScreen>(app);
            return landing && landing->quickEntryButton() && landing->quickEntryButton()->isVisible() &&
                   settled(app);
        }))
        return false;
    QTest::mouseClick(currentPage<LandingScreen>(app)->quickEntryButton(), Qt::LeftButton);
    // The loading screen need only appear; the hall check below waits for what it loads.
    if (!waitFor("the loading screen", [&] { return currentPage<GameLoadingScreen>(app) != nullptr; }))
        return false;
    // The hall counts as at rest only with a user signed in, cards shown, no picture fetch pending
    // and the music playing, so a measurement starts from a quiet hall.
    return waitFor("the hall at rest", [&] {
        const HomeScreen* home = currentPage<HomeScreen>(app);
        return home && settled(app) && provider<AuthProvider>().user() && !home->lobby()->cards().isEmpty() &&
               platform::Env::get().images().pendingFetches() == 0 && hallMusicPlaying();
    });
}

GamePlayScreen* Client::reachGame()
{
    VelmoraApp& app = *m_app;
    HomeScreen* home = currentPage<HomeScreen>(app);
    if (!home)
        return nullptr;
    const QList<GameModel>& games = provider<GameProvider>().games();
    const QList<GameCard*> cards = home->lobby()->cards();
    // The first card whose game routes to a room list is taken; games on other routes are skipped,
    // and none at all gives null.
    const auto withRooms = std::find_if(cards.begin(), cards.end(), [&games](GameCard* card) {
        return GameLobbyScreen::routeFor(card->game(), games) == GameLobbyScreen::Route::RoomList;
    });
    if (withRooms == cards.end())
        return nullptr;
    tap(*withRooms);
    if (!waitFor("the room list", [&] {
            const SubGameLobbyScreen* rooms = currentPage<SubGameLobbyScreen>(app);
            return rooms && settled(app) && !rooms->cards().isEmpty();
        }))
        return nullptr;
    // Always the first room.
    tap(currentPage<SubGameLobbyScreen>(app)->cards().first());
    if (!waitFor("the seat screen", [&] { return currentPage<GameSeatScreen>(app) && settled(app); }))
        return nullptr;
    GameSeatScreen* seats = currentPage<GameSeatScreen>(app);
    const QList<GameModel> machines = seats->seatGames();
    // The first machine that is neither occupied nor disabled.
    const auto free = std::find_if(machines.begin(), machines.end(), [](const GameModel& machine) {
        return !machine.isOccupied() && !machine.isDisabled();
    });
    if (free == machines.end()) {
        std::fprintf(stderr, "the room has no free machine\n");
        return nullptr;
    }
    // Tapped through the seat screen's own method rather than a mouse click.
    seats->tapMachine(*free);
    if (!waitFor(
            "the game screen", [&] { return currentPage<GamePlayScreen>(app) && settled(app); },
            kTransitionMs))
        return nullptr;
    // Runs the game's start sequence to its end before the screen is handed back.
    runEventsFor(kGameStartMs);
    // Read again, so a page that changed meanwhile gives null.
    return currentPage<GamePlayScreen>(app);
}

void Client::leaveGame()
{
    // Off the game screen nothing is closed, and only the waits below run.
    if (GamePlayScreen* game = currentPage<GamePlayScreen>(*m_app))
        game->closeGameRoute();
    waitFor("the seat screen again",
            [this] { return currentPage<GameSeatScreen>(*m_app) && settled(*m_app); });
    // The two seat leaves are on their way; let them reach the backend.
    runEventsFor(1'000);
}

bool Client::backToHall()
{
    // Pops every page above the first in one step, then waits for the hall.
    m_app->navigator().popToFirst();
    return waitFor("the hall again", [this] { return currentPage<HomeScreen>(*m_app) && settled(*m_app); });
}

void printRunningTimersAfter(int ms)
{
    // Without BENCH_TIMERS nothing is scheduled.
    if (qEnvironmentVariableIsSet("BENCH_TIMERS"))
        QTimer::singleShot(ms, qApp, [] { printRunningTimers(); });
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    // A nested loop, so timers, network replies and animations keep running for the whole time;
    // the precise timer keeps the stop close to ms.
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace client_road
