// The game screen's running costs, each against its baseline in the same run, the runs
// interleaved (five by default; min / median / max of each figure):
//   idle      CPU of the game screen at rest after five spins (real clock, sounds and backend) against a window
//             animating a marquee, a picture and a badge timer, each in a process of its own;
//   autospin  CPU during endless auto-spin at 1280 x 720 and 1920 x 1080 against three times what
//             its reel ticks cost (tick rate x one tick's repaint, measured in the same process);
//   memory    RSS from spin 50 to spin 500 of auto-spin, on the virtual clock with the backend's
//             spin rules answering in-process (its first demo game, its generated pictures);
//             it also prints the decoded-picture cache's bytes and glibc malloc's figures (bytes in
//             use, free bytes it keeps, arenas) at both points.
// The game is the development backend's first demo game's first machine; idle and autospin start the
// backend. GAME_SCREEN_BENCH_DIAG=1 adds one tick's cost through the widget to the autospin diagnostics.
//   build/bench/game_screen_bench idle|autospin|memory [runs]
// For a heap profile at one spin: `heaptrack build/bench/game_screen_bench --memory N` stops at spin
// N with everything still allocated, so that heaptrack_print shows what is held then as "leaked"
// (compare two such profiles with heaptrack_print --diff).

#include "bench_stats.h"
#include "child_process.h"
#include "devserver_fixture.h"
#include "game/canvas/demo_room.h"
#include "loopback_env.h"

#include "core/demo_catalog.h"
#include "core/slot_model.h"
#include "core/spin_engine.h"
#include "platform/audio_player.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "screens/road/rules.h"
#include "screens/road/style.h"
#include "screens/road/transition_pictures.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QProcess>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace {

constexpr int kDefaultRuns = 5;
constexpr int kSettleMs = 3000;
constexpr int kIdleMeasureMs = 6000;
constexpr int kAutoSpinMeasureMs = 12000;
constexpr int kTickRounds = 200;
constexpr int kSpinsBeforeRest = 5;
constexpr int kMemoryFromSpin = 50;
constexpr int kMemoryToSpin = 500;
constexpr double kMemoryGrowthLimitMb = 10.0;
constexpr int kMemoryStepMs = 200;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double rssMb()
{
    FILE* statm = std::fopen("/proc/self/statm", "r");
    long pages = 0, resident = 0;
    if (statm) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What glibc malloc holds: bytes handed out, free bytes kept in its arenas, and the arenas.
struct MallocFigures {
    double inUseMb = 0;
    double keptFreeMb = 0;
    int arenas = 0;
};

MallocFigures mallocFigures()
{
    const struct mallinfo2 info = mallinfo2();
    MallocFigures figures;
    figures.inUseMb = double(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
    figures.keptFreeMb = double(info.fordblks) / (1024.0 * 1024.0);
    char* text = nullptr;
    size_t length = 0;
    if (FILE* stream = open_memstream(&text, &length)) {
        malloc_info(0, stream);
        std::fclose(stream);
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")); ++at)
            ++figures.arenas;
        std::free(text);
    }
    return figures;
}

void runEventsFor(int ms)
{
    QEventLoop loop;
    platform::Env::get().clock().singleShot(&loop, ms, [&loop] { loop.quit(); });
    loop.exec();
}

// CPU of this process over ms of running events, in percent of one core.
double cpuPercentOver(int ms)
{
    const double cpuBefore = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventsFor(ms);
    return 100.0 * (cpuSeconds() - cpuBefore) / (double(wall.nsecsElapsed()) / 1e9);
}

// ---- the animated baseline window ----

// A marquee line moving one pixel a frame, a picture sliding back and forth and a badge counting
// every second; each repaints only what it moves.
class AnimatedWindow final : public QWidget {
public:
    AnimatedWindow()
    {
        resize(1280, 720);
        m_marquee = QPixmap(900, 40);
        m_marquee.fill(Qt::transparent);
        QPainter text(&m_marquee);
        text.setPen(Qt::yellow);
        QFont font = text.font();
        font.setPixelSize(24);
        text.setFont(font);
        text.drawText(m_marquee.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                      QStringLiteral("Welcome to the hall: new machines, free spins and prizes every day"));
        m_picture = QPixmap(240, 140);
        m_picture.fill(QColor(0x8B, 0, 0));
        platform::Clock& clock = platform::Env::get().clock();
        clock.periodic(this, 16, [this] {
            m_marqueeX = m_marqueeX <= -m_marquee.width() ? width() : m_marqueeX - 1;
            m_pictureX = (m_pictureX + 2) % 400;
            update(0, 0, width(), 40);
            update(100, 200, 640, 140);
        });
        clock.periodic(this, 1000, [this] {
            ++m_badge;
            update(1180, 600, 80, 80);
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x2B, 0, 0));
        painter.drawPixmap(m_marqueeX, 0, m_marquee);
        painter.drawPixmap(100 + m_pictureX, 200, m_picture);
        painter.setBrush(Qt::red);
        painter.drawEllipse(1180, 600, 80, 80);
        painter.setPen(Qt::white);
        painter.drawText(QRect(1180, 600, 80, 80), Qt::AlignCenter, QString::number(m_badge));
    }

private:
    QPixmap m_marquee;
    QPixmap m_picture;
    int m_marqueeX = 0;
    int m_pictureX = 0;
    int m_badge = 0;
};

// ---- the game screen against the development backend ----

struct BackendGame {
    std::unique_ptr<VelmoraApp> app;
    QPointer<GamePlayScreen> screen;
};

// The real clock, HTTP client, sounds and pictures; stores in memory.
BackendGame openBackendGame(const QString& baseUrl, const QSize& window)
{
    LoopbackEnv loopback = makeLoopbackEnv();
    platform::Env& env = *loopback.env;
    env.setAudio(std::make_unique<platform::MediaAudioPlayerFactory>(
        std::make_unique<platform::NetworkHttpClient>(env.clock(), platform::http_limits::kMediaReplyBytes)));
    platform::Env::install(std::move(loopback.env));
    ApiClient::setApiBaseUrlForTests(baseUrl);
    AuthService::resetMemoryForTests();
    GameService::resetCacheForTests();

    BackendGame game;
    game.app = std::make_unique<VelmoraApp>([] { return new Page; });
    game.app->resize(window);
    game.app->show();
    if (!QCoro::waitFor(provider<AuthProvider>().guestLogin())) {
        std::fprintf(stderr, "guest sign-in failed\n");
        std::exit(2);
    }
    QCoro::waitFor(provider<GameProvider>().loadGames());
    // The backend spins machines only: the first demo game's first machine.
    const QList<GameModel>& games = provider<GameProvider>().games();
    const auto machine =
        std::find_if(games.begin(), games.end(), [](const GameModel& entry) { return entry.level() == 2; });
    if (machine == games.end()) {
        std::fprintf(stderr, "the backend lists no machine\n");
        std::exit(2);
    }
    game.screen = new GamePlayScreen(*machine);
    game.app->navigator().push(game.screen);
    return game;
}

int childIdleBaseline()
{
    platform::Env::install(makeLoopbackEnv().env);
    AnimatedWindow window;
    window.show();
    runEventsFor(kSettleMs);
    std::printf("cpu %.4f\n", cpuPercentOver(kIdleMeasureMs));
    return 0;
}

int childIdleGame(const QString& baseUrl)
{
    BackendGame game = openBackendGame(baseUrl, QSize(1280, 720));
    runEventsFor(kSettleMs);
    // At rest after a few spins, with whatever their wins left showing.
    GamePlayScreenState& state = game.screen->state();
    state.onBackdropTap();
    state.startAutoSpin(kSpinsBeforeRest);
    while (state.isAutoSpin() || state.isSpinning())
        runEventsFor(200);
    runEventsFor(kSettleMs);
    std::printf("cpu %.4f\n", cpuPercentOver(kIdleMeasureMs));
    game.app.reset();
    return 0;
}

// Paint events and painted pixels per widget class, for the diagnostics on stderr.
class PaintCounter final : public QObject {
public:
    struct Count {
        int events = 0;
        qint64 pixels = 0;
    };

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            Count& count = m_counts[QString::fromLatin1(watched->metaObject()->className())];
            ++count.events;
            for (const QRect& rect : static_cast<QPaintEvent*>(event)->region())
                count.pixels += qint64(rect.width()) * rect.height();
        }
        return false;
    }
    void print(double seconds) const
    {
        for (const auto& [name, count] : m_counts)
            std::fprintf(stderr, "  paints of %s: %.1f a second, %.2f Mpixel a second\n", qPrintable(name),
                         count.events / seconds, double(count.pixels) / seconds / 1e6);
    }

private:
    std::map<QString, Count> m_counts;
};

int childAutoSpin(const QString& baseUrl, const QSize& window)
{
    BackendGame game = openBackendGame(baseUrl, window);
    runEventsFor(1000);
    GamePlayScreenState& state = game.screen->state();
    state.onBackdropTap();
    state.startAutoSpin(-1);
    runEventsFor(kSettleMs);
    int ticks = 0;
    int spins = 0;
    QObject::connect(&state, &GamePlayScreenState::reelTickChanged, &state, [&ticks] { ++ticks; });
    QObject::connect(&state, &GamePlayScreenState::spinEntered, &state, [&spins] { ++spins; });
    PaintCounter paints;
    qApp->installEventFilter(&paints);
    QElapsedTimer wall;
    wall.start();
    const double cpu = cpuPercentOver(kAutoSpinMeasureMs);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double tickRate = ticks / seconds;
    qApp->removeEventFilter(&paints);
    // A round that fails (or none at all) would leave nothing but the idle screen to measure.
    std::fprintf(stderr, "autospin %dx%d: %d spins, auto-spin %s at the end, status \"%s\"\n", window.width(),
                 window.height(), spins, state.isAutoSpin() ? "still on" : "off",
                 qPrintable(state.statusMessage()));
    paints.print(seconds);
    state.stopAutoSpin();
    while (state.isSpinning())
        runEventsFor(100);

    // One reel tick's repaint, as the screen does it: the grid area from the cached layers.
    state.startReelScroll(52);
    gameplay::GameCanvasView& canvas = game.screen->canvas();
    QPixmap target(window);
    {
        QPainter painter(&target);
        canvas.paint(painter, QRect(QPoint(0, 0), window));
    }
    const QRect grid = game.screen->gridBox().toAlignedRect().intersected(QRect(QPoint(0, 0), window));
    const double tickMs = bench::medianMs(
        kTickRounds, [&] { state.shuffleReels(); },
        [&] {
            QPainter painter(&target);
            painter.setClipRect(grid);
            canvas.paint(painter, grid);
        });
    if (qEnvironmentVariableIsSet("GAME_SCREEN_BENCH_DIAG")) {
        // The same tick through the widget (its paint event, the child layers it crosses), back to
        // back and after 40 ms of the event loop, as it comes while the reels turn.
        const double widgetMs = bench::medianMs(
            kTickRounds, [&] { state.shuffleReels(); }, [&] { game.screen->repaint(grid); });
        const double spacedMs = bench::medianMs(
            kTickRounds / 5, [&] { state.shuffleReels(); runEventsFor(40); }, [&] { game.screen->repaint(grid); });
        std::fprintf(stderr, "  one tick through the widget: %.3f ms back to back, %.3f ms spaced\n", widgetMs,
                     spacedMs);
    }
    std::printf("cpu %.4f\nrate %.4f\ntick %.4f\n", cpu, tickRate, tickMs);
    game.app.reset();
    return 0;
}

// ---- the parent: children interleaved ----

// The child's figures by name; none when it gave none. The parent then returns from its mode
// rather than exiting, so that the backend it started is stopped on the way out.
std::optional<std::map<QString, double>> runChild(const QStringList& arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    endWithParent(child);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(300'000)) {
        child.kill();
        child.waitForFinished();
    }
    std::map<QString, double> figures;
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            figures[QString::fromLatin1(parts[0])] = parts[1].toDouble();
    }
    if (figures.empty()) {
        std::fprintf(stderr, "child %s gave no figures\n", qPrintable(arguments.join(u' ')));
        return std::nullopt;
    }
    return figures;
}

int idle(int runs, const QString& baseUrl)
{
    std::vector<double> baseline, game, ratio;
    for (int run = 0; run < runs; ++run) {
        const auto bare = runChild({QStringLiteral("--idle-baseline")});
        const auto atRest = bare ? runChild({QStringLiteral("--idle-game"), baseUrl}) : std::nullopt;
        if (!atRest)
            return 2;
        baseline.push_back(bare->at(QStringLiteral("cpu")));
        game.push_back(atRest->at(QStringLiteral("cpu")));
        ratio.push_back(game.back() / baseline.back());
    }
    std::printf("game screen at rest against an animated window, %d runs of %d s\n", runs, kIdleMeasureMs / 1000);
    bench::printSpread("animated baseline window CPU", baseline, "% of a core");
    bench::printSpread("game screen at rest CPU", game, "% of a core");
    bench::printSpread("ratio (target <= 1.0)", ratio, "x");
    return bench::spreadOf(ratio).median <= 1.0 ? 0 : 1;
}

int autoSpin(int runs, const QString& baseUrl)
{
    bool met = true;
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        std::vector<double> cpu, ticks, ratio;
        for (int run = 0; run < runs; ++run) {
            auto child = runChild({QStringLiteral("--autospin"), baseUrl, QString::number(window.width()),
                                   QString::number(window.height())});
            if (!child)
                return 2;
            auto& figures = *child;
            const double tickCpu = figures["rate"] * figures["tick"] / 10.0;
            cpu.push_back(figures["cpu"]);
            ticks.push_back(tickCpu);
            ratio.push_back(figures["cpu"] / tickCpu);
        }
        std::printf("auto-spin at %dx%d, %d runs of %d s\n", window.width(), window.height(), runs,
                    kAutoSpinMeasureMs / 1000);
        bench::printSpread("CPU during auto-spin", cpu, "% of a core");
        bench::printSpread("tick rate x one tick's repaint", ticks, "% of a core");
        bench::printSpread("ratio (target <= 3.0)", ratio, "x");
        met = met && bench::spreadOf(ratio).median <= 3.0;
    }
    return met ? 0 : 1;
}

// ---- memory on the virtual clock ----

// Auto-spins from the backend's spin rules until spin stopAt (0: the whole run, printing the
// figures); at stopAt it exits at once, leaving everything allocated for a heap profiler to see.
int childMemory(int stopAt)
{
    const DemoCatalog catalog;
    const QByteArray games = demo_room::demoGames();
    GameViewRoom room(games, 0, QSize(1280, 720), R"("points":100000000)", demo_room::servePictures);
    // As the transition screen leaves it for the game: its limits, its pictures at the widths the
    // game decodes them at, and the frames ordinary rounds show warmed.
    platform::ImageLoader& images = platform::Env::get().images();
    images.setLimits(road_style::kCacheMaxCount, road_style::kCacheMaxBytes);
    GamePlayScreenState& state = room.state();
    const QList<transition_pictures::Picture> frames = transition_pictures::animationFrames(state.game());
    for (const QString& address : road_rules::prewarmAddresses(state.game()))
        images.precache(platform::ImageSource::network(address), transition_pictures::decodeWidthFor(address, frames), 0);
    transition_pictures::warm(images, transition_pictures::ordinaryRoundFrames(state.game()));
    while (images.pendingFetches() > 0)
        room.clock().advance(kMemoryStepMs);
    const SlotConfig& config = *catalog.configFor(state.game().id());
    // The backend's paid spins, drawn afresh for every request.
    auto rng = std::make_shared<SlotModel::Rng>(1);
    room.hall.env.http().setHandler("POST", QStringLiteral("/game/spin"), [&config, rng](const platform::HttpRequest&) {
        const Grid grid = SlotModel::drawGrid(config, false, *rng);
        const CellMultipliers multipliers = SlotModel::drawMultipliers(config, grid, *rng);
        const SpinOutcome outcome = SlotModel::evaluate(config, grid, multipliers, 80, false);
        const nlohmann::json data = {{"grid", SpinEngine::gridJson(config, grid)},
                                     {"totalWin", outcome.totalWin},
                                     {"wins", SpinEngine::winsJson(config, outcome)},
                                     {"wildMultipliers", SpinEngine::multipliersJson(config, grid, multipliers)},
                                     {"awardedFreeSpins", 0},
                                     {"freeSpinsRemaining", 0}};
        const nlohmann::json reply = {{"success", true}, {"data", data}};
        return FakeReply::json(200, QByteArray::fromStdString(reply.dump()), 40);
    });
    int spins = 0;
    QObject::connect(&state, &GamePlayScreenState::spinEntered, &state, [&spins] { ++spins; });
    // Painting on every reel tick dominates the run without allocating anything new: the window
    // is hidden and the screen is painted once per step, often enough to show every overlay and
    // animation a round brings.
    room.hall.app->hide();
    QImage target(room.screen->size(), QImage::Format_ARGB32_Premultiplied);
    state.startAutoSpin(-1);
    const int lastSpin = stopAt > 0 ? stopAt : kMemoryToSpin;
    double from = 0;
    double picturesFrom = 0;
    MallocFigures heapFrom;
    const auto pictureMb = [&images] { return double(images.cachedBytes()) / (1024.0 * 1024.0); };
    while (spins < lastSpin) {
        room.clock().advance(kMemoryStepMs);
        room.screen->render(&target);
        // The fake backend's journal of requests is the bench's, not the client's.
        room.hall.env.http().clearRequests();
        if (spins >= kMemoryFromSpin && from == 0) {
            from = rssMb();
            picturesFrom = pictureMb();
            heapFrom = mallocFigures();
        }
        if (!state.isAutoSpin())
            state.startAutoSpin(-1);
    }
    // No destructor runs, of the process-wide loader either: what is held now stays held.
    if (stopAt > 0)
        _exit(0);
    const MallocFigures heapTo = mallocFigures();
    std::printf("from %.4f\nto %.4f\npictures-from %.4f\npictures-to %.4f\n", from, rssMb(), picturesFrom,
                pictureMb());
    std::printf("heap-from %.4f\nheap-to %.4f\nkept-free-from %.4f\nkept-free-to %.4f\narenas %d\n",
                heapFrom.inUseMb, heapTo.inUseMb, heapFrom.keptFreeMb, heapTo.keptFreeMb, heapTo.arenas);
    return 0;
}

int memory(int runs)
{
    std::map<QString, std::vector<double>> figures;
    std::vector<double> growth;
    for (int run = 0; run < runs; ++run) {
        auto child = runChild({QStringLiteral("--memory")});
        if (!child)
            return 2;
        for (const auto& [name, value] : *child)
            figures[name].push_back(value);
        growth.push_back(child->at(QStringLiteral("to")) - child->at(QStringLiteral("from")));
    }
    std::printf("auto-spin on the virtual clock at 1280x720, %d runs\n", runs);
    bench::printSpread("RSS at spin 50", figures["from"], "MB");
    bench::printSpread("RSS at spin 500", figures["to"], "MB");
    bench::printSpread("growth (target < 10 MB)", growth, "MB");
    bench::printSpread("decoded pictures cached at spin 50", figures["pictures-from"], "MB");
    bench::printSpread("decoded pictures cached at spin 500", figures["pictures-to"], "MB");
    bench::printSpread("malloc in use at spin 50", figures["heap-from"], "MB");
    bench::printSpread("malloc in use at spin 500", figures["heap-to"], "MB");
    bench::printSpread("malloc free kept at spin 50", figures["kept-free-from"], "MB");
    bench::printSpread("malloc free kept at spin 500", figures["kept-free-to"], "MB");
    bench::printSpread("malloc arenas at spin 500", figures["arenas"], "");
    return bench::spreadOf(growth).max < kMemoryGrowthLimitMb ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    if (mode == u"--idle-baseline")
        return childIdleBaseline();
    if (mode == u"--idle-game")
        return childIdleGame(arguments.value(2));
    if (mode == u"--autospin")
        return childAutoSpin(arguments.value(2), QSize(arguments.value(3).toInt(), arguments.value(4).toInt()));
    if (mode == u"--memory")
        return childMemory(arguments.value(2).toInt());

    const int runs = std::max(kDefaultRuns, arguments.value(2).toInt());
    if (mode == u"memory")
        return memory(runs);
    if (mode != u"idle" && mode != u"autospin") {
        std::fprintf(stderr, "usage: game_screen_bench idle|autospin|memory [runs]\n");
        return 2;
    }
    DevServerFixture server;
    if (!server.start()) {
        std::fprintf(stderr, "development backend: %s\n", qPrintable(server.error()));
        return 2;
    }
    return mode == u"idle" ? idle(runs, server.baseUrl()) : autoSpin(runs, server.baseUrl());
}
