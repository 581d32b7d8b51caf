// The game screen's running costs, the client as a player runs it: the production platform
// (keyring, preferences and caches under HOME, sounds, fonts), the real clock and the development
// backend, the game reached from the splash through the landing, loading and hall screens, the
// first game's first room and a free machine's transition. Runs are interleaved (five by default;
// min / median / max of each figure; ratios are taken per run):
//   idle      CPU of the game at rest after five spins the backend makes losing (so nothing the
//             screen draws is animated), measured from outside, against a window drawing a picture
//             once and playing a local copy of the game's music file at the game's volume
//             through a plain QMediaPlayer and QAudioOutput, each in a process of its own;
//   autospin  during endless auto-spin at 1280 x 720 and 1920 x 1080: the CPU against three times
//             what its reel ticks cost (tick rate x one tick's repaint, measured in the same
//             process), and the threads created over 10 s (new ids under /proc/self/task, sampled
//             every millisecond);
//   memory    resident memory from spin 50 to spin 250 of endless auto-spin, with the decoded
//             pictures' bytes and glibc malloc's figures (in use, free kept, arenas) at both points;
//   cycles    resident memory at cycles 15 and 45 of a player's walk from the hall through a room
//             and a seat to the game, one spin and back to the hall;
//   latency   the time from a spin tap to the first samples of its first sound in the mixer's
//             output (the music switched off): the game's first tap, and the later ones.
// The window is offscreen.
//   build/bench/game_screen_bench idle|autospin|memory|cycles|latency [runs]
// For a heap profile of the client at one spin, or in the hall after N cycles, start the backend
// by hand and stop the client there with everything still allocated, so that heaptrack_print
// shows what is held then as "leaked" (compare two such profiles with heaptrack_print --diff):
//   build/devserver/devserver --port 8787 --test &
//   heaptrack build/bench/game_screen_bench --memory http://127.0.0.1:8787/api N
//   heaptrack build/bench/game_screen_bench --cycles http://127.0.0.1:8787/api N

#include "bench_home.h"
#include "bench_stats.h"
#include "client_road.h"
#include "devserver_fixture.h"
#include "measured_child.h"
#include "plain_music.h"

#include "platform/audio_player.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "platform/process_quit.h"
#include "screens/game/canvas/game_canvas_view.h"
#include "screens/game/game_play_screen.h"
#include "shell/shell_style.h"
#include "shell/velmora_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <SDL_mixer.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <thread>
#include <vector>

namespace {

using client_road::runEventsFor;

constexpr int kDefaultRuns = 5;
constexpr int kSettleMs = 3000;
constexpr int kIdleMeasureMs = 10'000;
constexpr int kAutoSpinMeasureMs = 12'000;
constexpr int kThreadSpanMs = 10'000;
constexpr int kTickRounds = 200;
constexpr int kSpinsBeforeRest = 5;
constexpr int kMemoryFromSpin = 50;
constexpr int kMemoryToSpin = 250;
constexpr int kCyclesFrom = 15;
constexpr int kCyclesTo = 45;
constexpr int kLatencyTaps = 8;
constexpr double kIdleGoal = 1.2;
constexpr double kThreadGoal = 4;
constexpr double kMemoryGrowthLimitMb = 10.0;
constexpr int kGiveUpMs = 180'000;

// CPU of this process, or of the calling thread alone.
double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct CpuShare {
    double process = 0;
    double mainThread = 0;
};

// CPU of this process and of its main thread (the caller) over ms of running events, in percent
// of one core.
CpuShare cpuPercentOver(int ms)
{
    const double cpuBefore = cpuSeconds();
    const double mainBefore = cpuSeconds(RUSAGE_THREAD);
    QElapsedTimer wall;
    wall.start();
    runEventsFor(ms);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    return {100.0 * (cpuSeconds() - cpuBefore) / seconds,
            100.0 * (cpuSeconds(RUSAGE_THREAD) - mainBefore) / seconds};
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

// The process's threads now, by id, each with its name.
std::map<int, QByteArray> threadsNow()
{
    std::map<int, QByteArray> threads;
    const QStringList tasks =
        QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        threads[task.toInt()] = comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
    }
    return threads;
}

// Every thread seen under /proc/self/task while it runs, sampled every millisecond from a thread
// of its own (not counted).
class ThreadSampler final {
public:
    ThreadSampler() : m_atStart(threadsNow())
    {
        m_sampler = std::thread([this] {
            m_own = gettid();
            while (!m_stop.load()) {
                m_seen.merge(threadsNow());
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~ThreadSampler() { stop(); }
    ThreadSampler(const ThreadSampler&) = delete;
    ThreadSampler& operator=(const ThreadSampler&) = delete;

    // The names of the threads that appeared since the start, ended ones included (one shorter
    // than a sample may be missed), with how many bore each.
    std::map<QByteArray, int> created()
    {
        stop();
        std::map<QByteArray, int> names;
        for (const auto& [id, name] : m_seen)
            if (!m_atStart.contains(id) && id != m_own)
                ++names[name];
        return names;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
    }

    const std::map<int, QByteArray> m_atStart;
    std::map<int, QByteArray> m_seen;
    int m_own = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_sampler;
};

// ---- children ----

GamePlayScreen* openGame(client_road::Client& client)
{
    GamePlayScreen* screen = client.reachHall() ? client.reachGame() : nullptr;
    if (!screen)
        std::exit(3);
    std::fprintf(stderr, "game %s, music %s\n", qPrintable(screen->state().game().id()),
                 screen->state().bgmPlayer() ? qPrintable(screen->state().bgmPlayer()->source()) : "none");
    return screen;
}

// The backend's next spin of machine lands a grid without a win.
bool forceLosingGrid(const QString& siteUrl, const QString& machine)
{
    nlohmann::json grid = nlohmann::json::array();
    for (int reel = 0; reel < 5; ++reel) {
        const char* low = reel % 2 ? "J" : "10";
        grid.push_back({low, low, low, low});
    }
    platform::HttpRequest request;
    request.method = "POST";
    request.url = QUrl(siteUrl + QStringLiteral("/__dev/spin/grid"));
    request.headers = {{"Content-Type", "application/json"}};
    request.body =
        QByteArray::fromStdString(nlohmann::json{{"gameId", machine.toStdString()}, {"grid", grid}}.dump());
    const platform::HttpResponse response =
        QCoro::waitFor(platform::Env::get().http().send(std::move(request)));
    return response.status == 200;
}

void waitForRoundsToEnd(GamePlayScreenState& state)
{
    while (state.isAutoSpin() || state.isSpinning())
        runEventsFor(100);
}

// A window of the game's size drawing a picture once, and a local copy of the game's music
// through Qt's own player.
int childIdleBaseline(const QString& musicFile, double volume)
{
    QWidget window;
    window.resize(kDefaultWindowSize);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    QPixmap background(kDefaultWindowSize);
    {
        QPainter painter(&background);
        QRadialGradient gradient(QPointF(background.rect().center()), 1.5 * background.height());
        gradient.setColorAt(0, QColor(0x8B, 0, 0));
        gradient.setColorAt(1, QColor(0x2B, 0, 0));
        painter.fillRect(background.rect(), gradient);
    }
    palette.setBrush(QPalette::Window, background);
    window.setPalette(palette);
    window.show();
    bench::playPlainly(
        musicFile, volume, &window,
        [] {
            std::printf("ready\n");
            std::fflush(stdout);
        },
        [](const QString& error) { std::fprintf(stderr, "baseline music: %s\n", qPrintable(error)); });
    return qApp->exec();
}

int childIdleGame(const QString& apiBase, const QString& siteUrl)
{
    client_road::Client client(apiBase);
    GamePlayScreen* screen = openGame(client);
    GamePlayScreenState& state = screen->state();
    state.onBackdropTap();
    for (int spin = 0; spin < kSpinsBeforeRest; ++spin) {
        if (!forceLosingGrid(siteUrl, state.game().id())) {
            std::fprintf(stderr, "the backend took no grid\n");
            return 3;
        }
        state.spin();
        waitForRoundsToEnd(state);
    }
    std::printf("ready\n");
    std::fflush(stdout);
    client_road::printRunningTimersAfter(kSettleMs);
    // Ended by the parent as the client is by a signal: its sound files go with it.
    platform::quitOnTerminationSignals();
    return qApp->exec();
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

int childAutoSpin(const QString& apiBase, const QSize& window)
{
    client_road::Client client(apiBase);
    client.app().resize(window);
    GamePlayScreen* screen = openGame(client);
    GamePlayScreenState& state = screen->state();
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
    const CpuShare cpu = cpuPercentOver(kAutoSpinMeasureMs);
    const double seconds = double(wall.nsecsElapsed()) / 1e9;
    const double tickRate = ticks / seconds;
    qApp->removeEventFilter(&paints);
    // A round that fails (or none at all) would leave nothing but the idle screen to measure.
    std::fprintf(stderr, "autospin %dx%d: %d spins, auto-spin %s, status \"%s\"\n", window.width(),
                 window.height(), spins, state.isAutoSpin() ? "still on" : "off",
                 qPrintable(state.statusMessage()));
    paints.print(seconds);

    // Threads, in a span of their own: the sampler costs CPU.
    const int spinsBefore = spins;
    ThreadSampler sampler;
    runEventsFor(kThreadSpanMs);
    int created = 0;
    QByteArrayList names;
    for (const auto& [name, count] : sampler.created()) {
        created += count;
        names << name + " x" + QByteArray::number(count);
    }
    std::fprintf(stderr, "  threads: %d created over %d spins (%s), %zu alive\n", created,
                 spins - spinsBefore, names.join(", ").constData(), threadsNow().size());

    state.stopAutoSpin();
    waitForRoundsToEnd(state);
    // One reel tick's repaint, as the screen does it: the grid area from the cached layers.
    state.startReelScroll(52);
    gameplay::GameCanvasView& canvas = screen->canvas();
    QPixmap target(window);
    {
        QPainter painter(&target);
        canvas.paint(painter, QRect(QPoint(0, 0), window));
    }
    const QRect grid = screen->gridBox().toAlignedRect().intersected(QRect(QPoint(0, 0), window));
    const double tickMs = bench::medianMs(
        kTickRounds, [&] { state.shuffleReels(); },
        [&] {
            QPainter painter(&target);
            painter.setClipRect(grid);
            canvas.paint(painter, grid);
        });
    std::printf("cpu %.4f\nmain %.4f\nrate %.4f\ntick %.4f\nthreads %d\n", cpu.process, cpu.mainThread, tickRate,
                tickMs, created);
    client.leaveGame();
    return 0;
}

// Endless auto-spin to spin kMemoryToSpin, printing the figures; with stopAt, exits at that spin
// at once, leaving everything allocated for a heap profiler to see.
int childMemory(const QString& apiBase, int stopAt)
{
    client_road::Client client(apiBase);
    GamePlayScreen* screen = openGame(client);
    GamePlayScreenState& state = screen->state();
    platform::ImageLoader& images = platform::Env::get().images();
    int spins = 0;
    QObject::connect(&state, &GamePlayScreenState::spinEntered, &state, [&spins] { ++spins; });
    state.onBackdropTap();
    state.startAutoSpin(-1);
    const int lastSpin = stopAt > 0 ? stopAt : kMemoryToSpin;
    std::optional<double> from;
    double picturesFrom = 0;
    MallocFigures heapFrom;
    const auto pictureMb = [&images] { return double(images.cachedBytes()) / (1024.0 * 1024.0); };
    while (spins < lastSpin) {
        runEventsFor(100);
        if (spins >= kMemoryFromSpin && !from) {
            from = bench::residentMbOf(getpid());
            picturesFrom = pictureMb();
            heapFrom = mallocFigures();
        }
        // A time-out leaves auto-spin idle; a player would start it again.
        if (!state.isAutoSpin() && !state.isSpinning())
            state.startAutoSpin(-1);
    }
    // No destructor runs, of the process-wide loader either: what is held now stays held.
    if (stopAt > 0)
        _exit(0);
    const MallocFigures heapTo = mallocFigures();
    std::printf("from %.4f\nto %.4f\npictures-from %.4f\npictures-to %.4f\n", from.value_or(0),
                bench::residentMbOf(getpid()), picturesFrom, pictureMb());
    std::printf("heap-from %.4f\nheap-to %.4f\nkept-free-from %.4f\nkept-free-to %.4f\narenas %d\n",
                heapFrom.inUseMb, heapTo.inUseMb, heapFrom.keptFreeMb, heapTo.keptFreeMb, heapTo.arenas);
    client.leaveGame();
    return 0;
}

// A player's walk, again and again: from the hall through a room and a seat to the game, one
// spin, out and back to the hall. Prints the resident memory in the hall after each of the
// cycles; with stopAt, exits in the hall after that cycle at once, everything still allocated.
int childCycles(const QString& apiBase, int stopAt)
{
    client_road::Client client(apiBase);
    if (!client.reachHall())
        return 3;
    const int last = stopAt > 0 ? stopAt : kCyclesTo;
    for (int cycle = 1; cycle <= last; ++cycle) {
        GamePlayScreen* screen = client.reachGame();
        if (!screen)
            return 3;
        GamePlayScreenState& state = screen->state();
        state.onBackdropTap();
        state.spin();
        waitForRoundsToEnd(state);
        client.leaveGame();
        if (!client.backToHall())
            return 3;
        runEventsFor(1'000);
        const double resident = bench::residentMbOf(getpid());
        std::fprintf(stderr, "cycle %d: %.2f MB\n", cycle, resident);
        if (cycle == kCyclesFrom || cycle == kCyclesTo)
            std::printf("cycle-%d %.4f\n", cycle, resident);
        std::fflush(stdout);
    }
    if (stopAt > 0)
        _exit(0);
    return 0;
}

// The output's first samples after a tap, seen where the mixer hands its buffers to the device.
class FirstSamples final {
public:
    FirstSamples() { Mix_SetPostMix(&FirstSamples::take, this); }
    ~FirstSamples() { Mix_SetPostMix(nullptr, nullptr); }
    FirstSamples(const FirstSamples&) = delete;
    FirstSamples& operator=(const FirstSamples&) = delete;

    void arm()
    {
        m_heard.store(0);
        m_silentBuffers.store(0);
        m_armedAt.store(now());
    }
    // Nanoseconds from arm() to the first buffer with sound in it; 0 while none came.
    qint64 heardAfter() const
    {
        const qint64 heard = m_heard.load();
        return heard ? heard - m_armedAt.load() : 0;
    }
    bool silentFor(int buffers) const { return m_silentBuffers.load() >= buffers; }

private:
    static qint64 now()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
    static void SDLCALL take(void* self, Uint8* stream, int length)
    {
        auto& samples = *static_cast<FirstSamples*>(self);
        const bool sound = std::any_of(stream, stream + length, [](Uint8 byte) { return byte != 0; });
        if (!sound) {
            ++samples.m_silentBuffers;
            return;
        }
        samples.m_silentBuffers.store(0);
        qint64 none = 0;
        samples.m_heard.compare_exchange_strong(none, now());
    }

    std::atomic<qint64> m_armedAt{0};
    std::atomic<qint64> m_heard{0};
    std::atomic<int> m_silentBuffers{0};
};

int childLatency(const QString& apiBase)
{
    client_road::Client client(apiBase);
    GamePlayScreen* screen = openGame(client);
    GamePlayScreenState& state = screen->state();
    state.onBackdropTap();
    // The music plays on at no volume: the output is silent between the taps' sounds.
    state.toggleBgm();
    FirstSamples samples;
    std::vector<double> taps;
    for (int tap = 0; tap < kLatencyTaps; ++tap) {
        QElapsedTimer quiet;
        quiet.start();
        while (!samples.silentFor(10) && quiet.elapsed() < kGiveUpMs)
            runEventsFor(20);
        samples.arm();
        state.onSpinButtonTap();
        QElapsedTimer waited;
        waited.start();
        while (samples.heardAfter() == 0 && waited.elapsed() < 10'000)
            runEventsFor(1);
        if (samples.heardAfter() == 0) {
            std::fprintf(stderr, "tap %d: no sound\n", tap);
            return 3;
        }
        taps.push_back(double(samples.heardAfter()) / 1e6);
        std::fprintf(stderr, "tap %d: %.1f ms\n", tap, taps.back());
        waitForRoundsToEnd(state);
    }
    std::vector<double> later(taps.begin() + 1, taps.end());
    std::printf("first %.4f\nlater %.4f\n", taps.front(), bench::spreadOf(later).median);
    client.leaveGame();
    return 0;
}

// ---- the parent: children interleaved ----

struct Backend {
    DevServerFixture server;
    QTemporaryDir work;
    QString home() const { return work.filePath(QStringLiteral("home")); }
};

// The child's figures by name; none when it gave none. The parent then returns from its mode
// rather than exiting, so that the backend it started is stopped on the way out.
std::optional<std::map<QString, double>> runChild(const Backend& backend, const QStringList& arguments)
{
    bench::MeasuredChild child(QCoreApplication::applicationFilePath(), arguments,
                               bench::homeEnvironment(backend.home()));
    child.waitUntilReady(kGiveUpMs * 5, false);
    const QByteArray out = child.waitForEnd(kGiveUpMs * 5);
    std::map<QString, double> figures;
    for (const QByteArray& line : out.split('\n')) {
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

// The music of the game the road reaches: the first open game with rooms.
std::optional<std::pair<QString, double>> firstGameMusic(DevServerFixture& server)
{
    const nlohmann::json games = server.call("GET", QStringLiteral("/api/game/assets")).json["data"]["games"];
    for (const nlohmann::json& game : games) {
        const std::string id = game.value("id", std::string());
        if (id.empty() || id.find("_copy") != std::string::npos || game.value("isDisabled", false))
            continue;
        const bool hasRooms = std::any_of(games.begin(), games.end(), [&id](const nlohmann::json& entry) {
            return entry.value("id", std::string()).rfind(id + "_copy", 0) == 0;
        });
        if (hasRooms && game.contains("bgmUrl"))
            return std::pair{QString::fromStdString(game["bgmUrl"].get<std::string>()),
                             game.value("bgmVolume", 1.0)};
    }
    return std::nullopt;
}

double measuredAtRest(const Backend& backend, const QStringList& arguments)
{
    bench::MeasuredChild child(QCoreApplication::applicationFilePath(), arguments,
                               bench::homeEnvironment(backend.home()));
    if (!child.waitUntilReady(kGiveUpMs))
        return -1;
    return child.measure(kSettleMs, kIdleMeasureMs).cpuPercent;
}

int idle(Backend& backend, int runs)
{
    const auto music = firstGameMusic(backend.server);
    if (!music) {
        std::fprintf(stderr, "the backend lists no game with rooms and music\n");
        return 2;
    }
    const QString musicFile = bench::localCopyOf(backend.server, music->first, backend.work.path());
    if (musicFile.isEmpty()) {
        std::fprintf(stderr, "the game's music could not be fetched\n");
        return 2;
    }
    const QStringList baselineArgs = {QStringLiteral("--idle-baseline"), musicFile,
                                      QString::number(music->second)};
    const QStringList gameArgs = {QStringLiteral("--idle-game"), backend.server.baseUrl(),
                                  backend.server.siteUrl()};
    std::vector<double> baseline, game, ratio;
    for (int run = 0; run < runs; ++run) {
        baseline.push_back(measuredAtRest(backend, baselineArgs));
        game.push_back(measuredAtRest(backend, gameArgs));
        if (baseline.back() < 0 || game.back() < 0) {
            std::fprintf(stderr, "a run never came to rest\n");
            return 2;
        }
        ratio.push_back(game.back() / baseline.back());
    }
    std::printf("game screen at rest against a still window playing its music, %d runs of %d s\n", runs,
                kIdleMeasureMs / 1000);
    bench::printSpread("baseline CPU (picture and music)", baseline, "% of a core");
    bench::printSpread("game screen at rest CPU", game, "% of a core");
    bench::printSpread("ratio (goal <= 1.2)", ratio, "x");
    return bench::spreadOf(ratio).median <= kIdleGoal ? 0 : 1;
}

int autoSpin(Backend& backend, int runs)
{
    bool met = true;
    for (const QSize window : {QSize(1280, 720), QSize(1920, 1080)}) {
        std::vector<double> cpu, mainThread, ticks, ratio, threads;
        for (int run = 0; run < runs; ++run) {
            auto child =
                runChild(backend, {QStringLiteral("--autospin"), backend.server.baseUrl(),
                                   QString::number(window.width()), QString::number(window.height())});
            if (!child)
                return 2;
            auto& figures = *child;
            const double tickCpu = figures["rate"] * figures["tick"] / 10.0;
            cpu.push_back(figures["cpu"]);
            mainThread.push_back(figures["main"]);
            ticks.push_back(tickCpu);
            ratio.push_back(figures["cpu"] / tickCpu);
            threads.push_back(figures["threads"]);
        }
        std::printf("auto-spin at %dx%d, %d runs of %d s\n", window.width(), window.height(), runs,
                    kAutoSpinMeasureMs / 1000);
        bench::printSpread("CPU during auto-spin", cpu, "% of a core");
        bench::printSpread("its main thread", mainThread, "% of a core");
        bench::printSpread("tick rate x one tick's repaint", ticks, "% of a core");
        bench::printSpread("ratio (target <= 3.0)", ratio, "x");
        bench::printSpread("threads created in 10 s (goal <= 4)", threads, "");
        met = met && bench::spreadOf(ratio).median <= 3.0 && bench::spreadOf(threads).median <= kThreadGoal;
    }
    return met ? 0 : 1;
}

int memory(Backend& backend, int runs)
{
    std::map<QString, std::vector<double>> figures;
    std::vector<double> growth, besidePictures;
    for (int run = 0; run < runs; ++run) {
        auto child = runChild(backend, {QStringLiteral("--memory"), backend.server.baseUrl()});
        if (!child)
            return 2;
        for (const auto& [name, value] : *child)
            figures[name].push_back(value);
        growth.push_back(child->at(QStringLiteral("to")) - child->at(QStringLiteral("from")));
        besidePictures.push_back(growth.back() - (child->at(QStringLiteral("pictures-to")) -
                                                  child->at(QStringLiteral("pictures-from"))));
    }
    std::printf("endless auto-spin at 1280x720, %d runs\n", runs);
    bench::printSpread("RSS at spin 50", figures["from"], "MB");
    bench::printSpread("RSS at spin 250", figures["to"], "MB");
    bench::printSpread("growth (goal < 10 MB)", growth, "MB");
    bench::printSpread("growth beside the decoded pictures", besidePictures, "MB");
    bench::printSpread("decoded pictures cached at spin 50", figures["pictures-from"], "MB");
    bench::printSpread("decoded pictures cached at spin 250", figures["pictures-to"], "MB");
    bench::printSpread("malloc in use at spin 50", figures["heap-from"], "MB");
    bench::printSpread("malloc in use at spin 250", figures["heap-to"], "MB");
    bench::printSpread("malloc free kept at spin 50", figures["kept-free-from"], "MB");
    bench::printSpread("malloc free kept at spin 250", figures["kept-free-to"], "MB");
    bench::printSpread("malloc arenas at spin 250", figures["arenas"], "");
    return bench::spreadOf(growth).median < kMemoryGrowthLimitMb ? 0 : 1;
}

int cycles(Backend& backend, int runs)
{
    std::vector<double> from, to, perCycle;
    for (int run = 0; run < runs; ++run) {
        auto child = runChild(backend, {QStringLiteral("--cycles"), backend.server.baseUrl()});
        if (!child)
            return 2;
        from.push_back(child->at(QStringLiteral("cycle-%1").arg(kCyclesFrom)));
        to.push_back(child->at(QStringLiteral("cycle-%1").arg(kCyclesTo)));
        perCycle.push_back(1024.0 * (to.back() - from.back()) / (kCyclesTo - kCyclesFrom));
    }
    std::printf("hall -> room -> seat -> game -> one spin -> hall, %d runs\n", runs);
    bench::printSpread("RSS in the hall after cycle 15", from, "MB");
    bench::printSpread("RSS in the hall after cycle 45", to, "MB");
    bench::printSpread("growth a cycle", perCycle, "kB");
    return 0;
}

int latency(Backend& backend, int runs)
{
    std::vector<double> first, later;
    for (int run = 0; run < runs; ++run) {
        auto child = runChild(backend, {QStringLiteral("--latency"), backend.server.baseUrl()});
        if (!child)
            return 2;
        first.push_back(child->at(QStringLiteral("first")));
        later.push_back(child->at(QStringLiteral("later")));
    }
    std::printf("spin tap to the first samples of its sound in the mixer's output, %d runs\n", runs);
    bench::printSpread("the game's first tap", first, "ms");
    bench::printSpread("later taps (a run's median)", later, "ms");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const QString mode = arguments.value(1);
    if (mode == u"--idle-baseline")
        return childIdleBaseline(arguments.value(2), arguments.value(3).toDouble());
    if (mode == u"--idle-game")
        return childIdleGame(arguments.value(2), arguments.value(3));
    if (mode == u"--autospin")
        return childAutoSpin(arguments.value(2),
                             QSize(arguments.value(3).toInt(), arguments.value(4).toInt()));
    if (mode == u"--memory")
        return childMemory(arguments.value(2), arguments.value(3).toInt());
    if (mode == u"--cycles")
        return childCycles(arguments.value(2), arguments.value(3).toInt());
    if (mode == u"--latency")
        return childLatency(arguments.value(2));

    const int runs = std::max(1, arguments.size() > 2 ? arguments.value(2).toInt() : kDefaultRuns);
    const QStringList modes = {QStringLiteral("idle"), QStringLiteral("autospin"), QStringLiteral("memory"),
                               QStringLiteral("cycles"), QStringLiteral("latency")};
    if (!modes.contains(mode)) {
        std::fprintf(stderr, "usage: game_screen_bench idle|autospin|memory|cycles|latency [runs]\n");
        return 2;
    }
    Backend backend;
    if (!backend.server.start()) {
        std::fprintf(stderr, "development backend: %s\n", qPrintable(backend.server.error()));
        return 2;
    }
    if (mode == u"idle")
        return idle(backend, runs);
    if (mode == u"cycles")
        return cycles(backend, runs);
    if (mode == u"latency")
        return latency(backend, runs);
    return mode == u"autospin" ? autoSpin(backend, runs) : memory(backend, runs);
}
