#include "devserver_fixture.h"
#include "fake_platform.h"
#include "generous_wait.h"
#include "loopback_env.h"
#include "loopback_server.h"
#include "virtual_clock.h"

#include "platform/audio_player.h"
#include "platform/env.h"
#include "platform/http_client.h"
#include "platform/image_loader.h"
#include "providers/auth_provider.h"
#include "providers/game_provider.h"
#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "screens/game/modals/exit_dialog.h"
#include "services/api_client.h"
#include "services/auth_service.h"
#include "services/game_service.h"
#include "shell/dialog_host.h"
#include "shell/navigator.h"
#include "shell/page.h"
#include "shell/velmora_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTest>

#include <QCoro/QCoroTask>

#include <functional>

namespace {

using nlohmann::json;

const QString kMachine = QStringLiteral("savanna_copy2_copy1");
// The machine's parent: it carries the sounds itself, so rewriting them reaches every player.
const QString kTheme = QStringLiteral("savanna");
// 225 openings: the last kind opens twice.
constexpr int kCycles = 200;
// Real time each opened game is given before it moves on, so that its players' sounds are
// decoded and playing when they are torn down.
constexpr int kDwellMs = 10;

int threadCount()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// The API's client on the virtual clock, counting what it has on the wire, so that the test waits
// in real time for the development backend and otherwise runs the clock. Requests to an ignored
// path (one the backend was told to leave hanging) are not waited for.
class CountingHttpClient final : public platform::HttpClient {
public:
    explicit CountingHttpClient(platform::Clock& clock) : m_inner(clock) {}
    QCoro::Task<platform::HttpResponse> send(platform::HttpRequest request) override
    {
        const bool counted = m_ignoredPath.isEmpty() || !request.url.path().endsWith(m_ignoredPath);
        m_inFlight += counted ? 1 : 0;
        const QString path = request.url.path();
        platform::HttpResponse response = co_await m_inner.send(std::move(request));
        m_inFlight -= counted ? 1 : 0;
        if (response.status == 200)
            ++m_answered[path];
        co_return platform::HttpResponse(response);
    }
    int inFlight() const { return m_inFlight; }
    // Requests to path that the backend answered with 200.
    int answered(const QString& path) const { return m_answered.value(path); }
    void ignorePath(const QString& path) { m_ignoredPath = path; }

private:
    QString m_ignoredPath;
    int m_inFlight = 0;
    QHash<QString, int> m_answered;
    // Last, so that it goes first: its destructor ends the requests still out, whose ends count.
    platform::NetworkHttpClient m_inner;
};

// Every sound address of a game entry (its own and its symbols') replaced by base + a file name.
void replaceSounds(json& value, const QString& base)
{
    if (value.is_object() || value.is_array()) {
        for (json& item : value)
            replaceSounds(item, base);
        return;
    }
    if (!value.is_string())
        return;
    const QString text = QString::fromStdString(value.get<std::string>());
    if (text.endsWith(u".mp3") || text.endsWith(u".wav"))
        value = (base + QStringLiteral("/sound.mp3")).toStdString();
}

} // namespace

// The game screen opened and closed again and again against the development backend with the
// real audio players on the silent output: entering, spinning, resumed free spins, leaving through
// the exit dialog, the idle exit and in the middle of a round, with sounds that fail or never
// answer. It must end without a crash, leave its seat every time and leave no threads behind.
class TestGameScreenStress final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        QVERIFY(m_silent.listen());
        m_silent.reply(200, {}, LoopbackServer::Mode::Silent);
        auto env = std::make_unique<platform::Env>();
        m_clock = new VirtualClock;
        env->setClock(std::unique_ptr<platform::Clock>(m_clock));
        env->setLog(std::make_unique<CapturingLog>());
        auto http = std::make_unique<CountingHttpClient>(*m_clock);
        m_http = http.get();
        env->setHttp(std::move(http));
        env->setSecureStore(std::make_unique<MemorySecureStore>());
        env->setPreferences(std::make_unique<MemoryPreferences>());
        env->setFonts(std::make_unique<FakeFontLoader>());
        env->setAudio(std::make_unique<platform::MixerAudioPlayerFactory>(
            std::make_unique<platform::NetworkHttpClient>(*m_clock, platform::http_limits::kMediaReplyBytes)));
        env->setUrlLauncher(std::make_unique<FakeUrlLauncher>());
        env->setClipboard(std::make_unique<FakeClipboard>());
        env->setImages(std::make_unique<platform::ImageLoader>(
            std::make_unique<platform::NetworkHttpClient>(*m_clock, platform::http_limits::kMediaReplyBytes),
            *m_clock));
        platform::Env::install(std::move(env));
        ApiClient::setApiBaseUrlForTests(m_server.baseUrl());
        AuthService::resetMemoryForTests();
        GameService::resetCacheForTests();
        NetworkMonitor::resetForTests();
    }
    void cleanupTestCase()
    {
        ApiClient::setApiBaseUrlForTests({});
        platform::Env::uninstall();
    }

    void openAndCloseTheGameScreenAgainAndAgain()
    {
        QElapsedTimer elapsed;
        elapsed.start();
        VelmoraApp app([] { return new Page; });
        m_app = &app;
        QVERIFY(await(provider<AuthProvider>().guestLogin()) && provider<AuthProvider>().user());
        QVERIFY(await(provider<GameProvider>().loadGames()));
        const QList<GameModel>& games = provider<GameProvider>().games();
        const auto find = [&](const QString& id) -> std::optional<GameModel> {
            for (const GameModel& game : games) {
                if (game.id() == id)
                    return game;
            }
            return std::nullopt;
        };
        const std::optional<GameModel> machine = find(kMachine);
        const std::optional<GameModel> theme = find(kTheme);
        QVERIFY(machine && theme);
        QVERIFY(!theme->bgmUrl().isEmpty() && !theme->spinSoundUrl().isEmpty());
        const auto withSounds = [&](const QString& base) {
            json entry = theme->rawConfig();
            replaceSounds(entry, base);
            return *GameModel::fromJson(entry);
        };
        const GameModel refused = withSounds(QStringLiteral("http://127.0.0.1:1"));
        const GameModel hanging = withSounds(QStringLiteral("http://127.0.0.1:%1").arg(m_silent.port()));
        const std::string username = provider<AuthProvider>().user()->username().toStdString();

        int leaves = 0;
        int threadsBefore = 0;
        qint64 timePerKind[8] = {};
        for (int cycle = 0; cycle < kCycles; ++cycle) {
            const int kind = cycle % 8;
            const qint64 cycleStart = elapsed.elapsed();
            // A paid spin may have won free spins, which the next opening would resume.
            if (kind != 2 && kind != 3)
                QVERIFY(setPendingFreeSpins(username, 0));
            switch (kind) {
            case 0: // a spin, then out through the exit dialog
                QVERIFY(open(*machine));
                QVERIFY(spinOnce());
                QVERIFY(leaveThroughExitDialog());
                break;
            case 1: // the idle exit
                QVERIFY(open(*machine));
                QVERIFY2(runUntil([&] { return !m_screen; }, 200'000, 1'000), qPrintable(describe(cycle)));
                break;
            case 2: // pending free spins resume at the opening and run to their summary
                QVERIFY(setPendingFreeSpins(username, 1));
                QVERIFY(open(*machine));
                QVERIFY(runUntil([&] { return m_screen->state().isSpinning(); }, 10'000));
                QVERIFY(runUntil([&] { return !m_screen->state().isFreeSpinMode() &&
                                              !m_screen->state().isSpinning(); },
                                 120'000));
                QVERIFY(leaveThroughExitDialog());
                break;
            case 3: // pending free spins, left as soon as they resume
                QVERIFY(setPendingFreeSpins(username, 2));
                QVERIFY(open(*machine));
                QVERIFY(runUntil([&] { return m_screen->state().isSpinning(); }, 10'000));
                dwell();
                QVERIFY(leave());
                QVERIFY(setPendingFreeSpins(username, 0));
                break;
            case 4: // sounds whose addresses are refused
                QVERIFY(open(refused));
                QVERIFY(spinOnce());
                QVERIFY(leaveThroughExitDialog());
                break;
            case 5: // sounds whose addresses never answer
                QVERIFY(open(hanging));
                QVERIFY(spinOnce());
                QVERIFY(leaveThroughExitDialog());
                break;
            case 6: // left while the spin request is out
                QVERIFY(m_server.forceReply("POST", QStringLiteral("/api/game/spin"), {{"action", "hang"}}));
                m_http->ignorePath(QStringLiteral("/game/spin"));
                QVERIFY(open(*machine));
                m_screen->state().spin();
                run(1'000);
                dwell();
                QVERIFY(leave());
                // Past the round's own 25 s bound, before spins are waited for again.
                run(30'000, 500);
                m_http->ignorePath({});
                break;
            case 7: // closed before and just after the players exist
                QVERIFY(open(*machine, 50));
                QVERIFY(leave());
                QVERIFY(open(*machine, 150));
                dwell();
                QVERIFY(leave());
                ++leaves;
                break;
            }
            ++leaves;
            timePerKind[kind] += elapsed.elapsed() - cycleStart;
            // What a closed screen left running (a media fetch, a reload) ends on the clock.
            run(2'000, 500);
            if (cycle == 7)
                threadsBefore = threadCount();
        }
        run(60'000, 500);
        const int threadsAfter = threadCount();
        qInfo("threads after the first eight cycles: %d, at the end: %d; %lld ms (by kind: %lld %lld %lld %lld "
              "%lld %lld %lld %lld)",
              threadsBefore, threadsAfter, elapsed.elapsed(), timePerKind[0], timePerKind[1], timePerKind[2],
              timePerKind[3], timePerKind[4], timePerKind[5], timePerKind[6], timePerKind[7]);
        // The mixer's worker and output threads are made once, before the count; Qt's pools may
        // start a few with the load. A screen whose players left threads behind would add some for
        // each of the 225 screens of 19 players.
        QVERIFY2(threadsAfter <= threadsBefore + 8,
                 qPrintable(QStringLiteral("%1 threads, %2 before").arg(threadsAfter).arg(threadsBefore)));

        QCOMPARE(m_http->answered(QStringLiteral("/api/game/seat/leave")), leaves);
        m_app = nullptr;
    }

private:
    // Moves the virtual clock in small steps; while the API has requests out, the backend is
    // given real time to answer first.
    void run(qint64 ms, qint64 stepMs = kStepMs)
    {
        for (qint64 t = 0; t < ms; t += stepMs)
            step(stepMs);
    }
    bool runUntil(const std::function<bool()>& done, qint64 maxMs, qint64 stepMs = kStepMs)
    {
        for (qint64 t = 0; t < maxMs; t += stepMs) {
            if (done())
                return true;
            step(stepMs);
        }
        return done();
    }
    void step(qint64 ms)
    {
        QElapsedTimer real;
        real.start();
        QCoreApplication::processEvents();
        while (m_http->inFlight() > 0 && real.elapsed() < kRealWaitMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        m_clock->advance(ms);
    }
    // Real time for the players, the clock standing still.
    void dwell()
    {
        QElapsedTimer real;
        real.start();
        while (real.elapsed() < kDwellMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    template <typename T> bool await(QCoro::Task<T> task)
    {
        bool finished = false;
        auto runner = [](QCoro::Task<T> t, bool* flag) -> QCoro::Task<> {
            co_await std::move(t);
            *flag = true;
        };
        auto started = runner(std::move(task), &finished);
        return runUntil([&] { return finished; }, 60'000);
    }

    // Pushes a game screen and runs its start sequence for startMs (music at 100 ms, menus at 500).
    bool open(const GameModel& game, qint64 startMs = 700)
    {
        m_screen = new GamePlayScreen(game);
        m_app->navigator().push(m_screen);
        run(startMs);
        dwell();
        return m_screen && m_screen->isMounted();
    }
    // What keeps a screen open, for a failure's message.
    QString describe(int cycle) const
    {
        if (!m_screen)
            return QStringLiteral("cycle %1: closed").arg(cycle);
        const GamePlayScreenState& state = m_screen->state();
        return QStringLiteral("cycle %1: spinning %2, free spins %3 (%4 left), auto %5, idle timer %6, \"%7\"")
            .arg(cycle)
            .arg(state.isSpinning())
            .arg(state.isFreeSpinMode())
            .arg(state.freeSpinsRemaining())
            .arg(state.isAutoSpin())
            .arg(state.isInactivityTimerRunning())
            .arg(state.statusMessage());
    }

    // The backend holds count free spins of the machine for the player, and the client knows it.
    bool setPendingFreeSpins(const std::string& username, int count)
    {
        const json control{{"username", username}, {"gameId", kMachine.toStdString()}, {"remaining", count},
                           {"bet", 80}};
        if (m_server.call("POST", QStringLiteral("/__dev/freespins"), control).status != 200)
            return false;
        AuthProvider& auth = provider<AuthProvider>();
        // A reload already running (the sync tick) makes refreshUser return at once: ask again.
        return runUntil(
            [&] {
                if (auth.user() && auth.user()->freeSpins() == count)
                    return true;
                auth.refreshUser();
                return false;
            },
            10'000);
    }

    // The player leaves wherever the game stands (the window's back, closing it).
    bool leave()
    {
        m_app->navigator().popToFirst();
        return runUntil([&] { return !m_screen; }, 5'000);
    }
    bool spinOnce()
    {
        m_screen->state().spin();
        if (!m_screen->state().isSpinning())
            return false;
        run(300);
        dwell();
        return runUntil([&] { return !m_screen->state().isSpinning(); }, 60'000);
    }
    bool leaveThroughExitDialog()
    {
        if (!runUntil([&] { return !m_screen->state().isSpinning(); }, 60'000))
            return false;
        m_screen->state().showExitConfirmationDialog();
        const DialogHandle top = DialogHost::of(m_app)->top();
        auto* dialog = top.isOpen() ? qobject_cast<gameplay::ExitDialog*>(top.content()) : nullptr;
        if (!dialog)
            return false;
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        return runUntil([&] { return !m_screen; }, 5'000);
    }

    static constexpr qint64 kStepMs = 50;
    static constexpr qint64 kRealWaitMs = kGenerousWaitMs;

    DevServerFixture m_server;
    LoopbackServer m_silent;
    VirtualClock* m_clock = nullptr;
    CountingHttpClient* m_http = nullptr;
    VelmoraApp* m_app = nullptr;
    QPointer<GamePlayScreen> m_screen;
};

int main(int argc, char** argv)
{
    // The silent output, whatever sound device the machine has.
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    TestGameScreenStress test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_game_screen_stress.moc"
