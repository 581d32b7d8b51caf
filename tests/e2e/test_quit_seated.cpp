#include "devserver_fixture.h"
#include "loopback_env.h"

#include "platform/env.h"
#include "providers/game_provider.h"
#include "providers/provider_scope.h"
#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/hall/home_screen.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "screens/start/landing_screen.h"
#include "screens/start/splash_screen.h"
#include "services/api_client.h"
#include "shell/landing_route.h"
#include "shell/navigator.h"
#include "shell/velmora_app.h"
#include "widgets/game_card.h"
#include "widgets/painted_button.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr const char* kClientFlag = "--seated-client";

// ---- the client process: the app's own start-up, walked to a seat as a player would ----

void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

VelmoraApp* rootWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* app = qobject_cast<VelmoraApp*>(widget))
            return app;
    }
    return nullptr;
}

// Taps its way from the landing screen to a free machine's game, one step per look at the
// screen on top, then says where it sits ("seated <machine> <native window>") and takes
// "close" on its standard input as the window's close button.
class SeatWalker final : public QObject {
    Q_DISABLE_COPY_MOVE(SeatWalker)
public:
    SeatWalker()
    {
        connect(&m_look, &QTimer::timeout, this, &SeatWalker::step);
        m_look.start(200);
    }

private:
    void step()
    {
        VelmoraApp* app = rootWindow();
        if (!app || app->navigator().isTransitioning())
            return;
        Page* top = app->navigator().current();
        // One tap per page: the next page may take a moment to come in.
        if (top && top != m_tapped && tapOn(top))
            m_tapped = top;
        if (auto* game = qobject_cast<GamePlayScreen*>(top); game && game->state().isHeartbeatRunning())
            reportSeated(*app);
    }

    // The tap that leads on from page, when it is ready for one.
    bool tapOn(Page* page)
    {
        if (auto* landing = qobject_cast<LandingScreen*>(page)) {
            if (!landing->quickEntryButton() || !landing->quickEntryButton()->isVisible())
                return false;
            tap(landing->quickEntryButton());
            return true;
        }
        if (auto* home = qobject_cast<HomeScreen*>(page)) {
            const QList<GameModel>& games = provider<GameProvider>().games();
            for (GameCard* card : home->lobby()->cards()) {
                if (GameLobbyScreen::routeFor(card->game(), games) == GameLobbyScreen::Route::RoomList) {
                    tap(card);
                    return true;
                }
            }
            return false;
        }
        if (auto* rooms = qobject_cast<SubGameLobbyScreen*>(page)) {
            if (rooms->cards().isEmpty())
                return false;
            tap(rooms->cards().first());
            return true;
        }
        if (auto* seats = qobject_cast<GameSeatScreen*>(page)) {
            for (const GameModel& machine : seats->seatGames()) {
                if (!seats->isOffline() && !machine.isOccupied() && !machine.isDisabled()) {
                    m_machine = machine.id();
                    seats->tapMachine(machine);
                    return true;
                }
            }
        }
        return false;
    }

    void reportSeated(VelmoraApp& app)
    {
        m_look.stop();
        std::printf("seated %s %llu\n", qPrintable(m_machine), static_cast<unsigned long long>(app.winId()));
        std::fflush(stdout);
        auto* commands = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(commands, &QSocketNotifier::activated, this, [commands] {
            char line[64] = {};
            if (::read(STDIN_FILENO, line, sizeof line - 1) <= 0) {
                commands->setEnabled(false);
                return;
            }
            if (qstrncmp(line, "close", 5) == 0 && rootWindow())
                rootWindow()->close();
        });
    }

    QTimer m_look;
    QPointer<Page> m_tapped;
    QString m_machine;
};

int runSeatedClient(int argc, char* argv[])
{
    QApplication application(argc, argv);
    ApiClient::setApiBaseUrlForTests(QString::fromLocal8Bit(argv[2]));
    landing_route::set([] { return new LandingScreen; });
    GameLobbyScreen::useRoadRoutes();
    GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    SeatWalker walker;
    // The real platform, but for the secure store: the system keyring is none of this test's.
    std::unique_ptr<platform::Env> env = platform::Env::createReal();
    env->setSecureStore(std::make_unique<MemorySecureStore>());
    return runVelmora(
        application, [] { return new SplashScreen; }, std::move(env));
}

// ---- the test ----

// An X server of its own, for the row that destroys the client's window from outside.
class VirtualDisplay final {
public:
    ~VirtualDisplay()
    {
        m_server.terminate();
        m_server.waitForFinished(10'000);
    }
    // The display name (":N"), or empty when the server did not start.
    QString start()
    {
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                        QStringLiteral("0"), QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp")});
        while (!m_server.canReadLine() && m_server.waitForReadyRead(20'000)) {
        }
        const QByteArray number = m_server.readLine().trimmed();
        return number.isEmpty() ? QString() : QStringLiteral(":") + QString::fromLatin1(number);
    }

private:
    QProcess m_server;
};

bool seatTaken(DevServerFixture& server, const QByteArray& token, const QString& machine)
{
    const nlohmann::json seat = {{"gameId", machine.toStdString()}};
    return server.callAs(token, "POST", QStringLiteral("/api/game/seat/occupy"), seat)
        .json.value("success", false);
}

} // namespace

// The client process seated at a machine against the development backend, then quit each way a
// desktop ends it: the backend sees the seat left at once, and the process ends.
class TestQuitSeated final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QVERIFY2(m_server.start(), qPrintable(m_server.error())); }

    void quittingWhileSeatedLeavesTheSeat_data()
    {
        QTest::addColumn<QString>("quit");
        QTest::newRow("SIGTERM") << QStringLiteral("SIGTERM");
        QTest::newRow("SIGINT") << QStringLiteral("SIGINT");
        QTest::newRow("window closed") << QStringLiteral("close");
        QTest::newRow("window destroyed by another X client") << QStringLiteral("windowclose");
    }
    void quittingWhileSeatedLeavesTheSeat()
    {
        QFETCH(QString, quit);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Its settings and caches out of the way of the user's own.
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
            environment.insert(QString::fromLatin1(name), home.path());
        // No session bus, and none started: D-Bus's autolaunch leaks in its own library.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        // The app's own trace stays out.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;default.info=false"));
        VirtualDisplay display;
        if (quit == u"windowclose") {
            const QString name = display.start();
            QVERIFY2(!name.isEmpty(), "Xvfb did not start");
            environment.insert(QStringLiteral("DISPLAY"), name);
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        }

        QProcess client;
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kClientFlag), m_server.baseUrl()});
        QVERIFY(client.waitForStarted(10'000));
        // The road itself takes some 15 s: the loading screen's 4 s, two curtains, the transition.
        while (!client.canReadLine() && client.waitForReadyRead(120'000)) {
        }
        const QStringList seated = QString::fromLatin1(client.readLine().trimmed()).split(u' ');
        QCOMPARE(seated.size(), 3);
        QCOMPARE(seated.at(0), QStringLiteral("seated"));
        const QString machine = seated.at(1);

        const auto [otherToken, otherUser] = m_server.guest();
        Q_UNUSED(otherUser);
        QVERIFY(!seatTaken(m_server, otherToken, machine));
        QVERIFY(m_server.clearRequests());

        if (quit == u"SIGTERM" || quit == u"SIGINT") {
            QCOMPARE(::kill(pid_t(client.processId()), quit == u"SIGTERM" ? SIGTERM : SIGINT), 0);
        } else if (quit == u"close") {
            client.write("close\n");
        } else {
            QProcess xdotool;
            xdotool.setProcessEnvironment(environment);
            xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), seated.at(2)});
            QVERIFY(xdotool.waitForFinished(20'000));
            QCOMPARE(xdotool.exitCode(), 0);
        }
        QElapsedTimer sinceQuit;
        sinceQuit.start();
        QVERIFY2(client.waitForFinished(30'000), "the client did not end");
        qInfo("the client ended %lld ms after the quit", sinceQuit.elapsed());
        QCOMPARE(client.exitStatus(), QProcess::NormalExit);
        QCOMPARE(client.exitCode(), 0);

        // The leave reached the backend, from the seated player, before the process ended.
        int leaves = 0;
        for (const nlohmann::json& entry : m_server.requests()) {
            if (entry.value("path", std::string()) == "/api/game/seat/leave" &&
                entry.value("status", 0) == 200 && entry.value("auth", std::string()) == "valid" &&
                QString::fromStdString(entry.value("body", std::string())).contains(machine))
                ++leaves;
        }
        QVERIFY(leaves >= 1);
        QVERIFY(seatTaken(m_server, otherToken, machine));
    }

private:
    DevServerFixture m_server;
};

int main(int argc, char* argv[])
{
    if (argc >= 3 && qstrcmp(argv[1], kClientFlag) == 0)
        return runSeatedClient(argc, argv);
    QApplication application(argc, argv);
    TestQuitSeated test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_quit_seated.moc"
