#pragma once

#include "hall_fixture.h"

#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QTest>

// A signed-in hall with one game of 5 reels of 2 rows open, its spin route scripted per test.
// The user holds 1234567.89 points; the default bet is 80.
class SpinRoom final {
public:
    static constexpr double kPoints = 1234567.89;
    static constexpr double kBet = 80.0;

    explicit SpinRoom(const QByteArray& gameExtra = {}, const QByteArray& userExtra = {})
    {
        NetworkMonitor::resetForTests();
        QByteArray entry = R"("bgmUrl":"/media/bgm.mp3","freeSpinBgmUrl":"/media/free.mp3","bgmVolume":0.5,)"
                           R"("reelCount":5,"rowCount":2,"reelStopUrl":"/media/stop.mp3",)"
                           R"("symbols":[{"name":"lion","image":"/media/lion.png"},)"
                           R"({"name":"buffalo","image":"/media/buffalo.png"},)"
                           R"({"name":"wild","isWild":true,"image":"/media/wild.png"},)"
                           R"({"name":"scatter","isScatter":true,"image":"/media/scatter.png"}])";
        if (!gameExtra.isEmpty())
            entry += "," + gameExtra;
        hall.setGames("[" + HallFixture::game("g1", entry) + "]");
        for (const char* path : {"/game/seat/heartbeat", "/game/seat/leave"})
            hall.env.http().setRoute("POST", QString::fromLatin1(path),
                                     FakeReply::json(200, R"({"success":true})", 20));
        hall.env.http().setRoute("HEAD", QStringLiteral("/health"), FakeReply::json(200, {}, 10));
        hall.start([] { return new Page; });
        signedIn = hall.signIn("u1", userExtra);
        hall.env.await(provider<GameProvider>().loadGames());
        const QList<GameModel>& games = provider<GameProvider>().games();
        auto random = [n = 0]() mutable { return double((n++ * 37) % 100) / 100.0; };
        screen = new GamePlayScreen(games.first(), random);
        hall.app->navigator().push(screen);
        // Past the start sequence (music at 100 ms, menus at 500 ms).
        clock().advance(600);
        hall.env.http().clearRequests();
    }
    ~SpinRoom()
    {
        // The player leaves wherever the round stands; its pending waits then end on the clock,
        // find the screen gone and finish, as they do in the running app.
        if (screen)
            hall.app->navigator().popToFirst();
        hall.env.clock().advance(120'000);
        NetworkMonitor::resetForTests();
    }
    SpinRoom(const SpinRoom&) = delete;
    SpinRoom& operator=(const SpinRoom&) = delete;

    // A spin reply's "data" around grid (five columns of two cells) and extra keys.
    static QByteArray reply(const QByteArray& grid, const QByteArray& extra = {})
    {
        return R"({"success":true,"data":{"grid":)" + grid + (extra.isEmpty() ? "" : "," + extra) + "}}";
    }
    static QByteArray plainGrid()
    {
        return R"([["lion","buffalo"],["lion","buffalo"],["buffalo","lion"],["lion","lion"],["buffalo","buffalo"]])";
    }
    void queueSpin(const QByteArray& body, int delayMs = 50, int status = 200)
    {
        hall.env.http().queueRoute("POST", QStringLiteral("/game/spin"),
                                   FakeReply::json(status, body, delayMs));
    }
    void queueSpinFailure(const QString& error, int delayMs)
    {
        hall.env.http().queueRoute("POST", QStringLiteral("/game/spin"), FakeReply::failure(error, delayMs));
    }
    // The backend's user record as /auth/me answers it from now on.
    void setMePoints(double points, int delayMs = 5)
    {
        const QByteArray user = R"({"_id":"u1","username":"n","points":)" +
                                QByteArray::number(points, 'f', 2) + R"(,"status":"active"})";
        hall.env.http().setRoute("GET", QStringLiteral("/auth/me"),
                                 FakeReply::json(200, R"({"success":true,"user":)" + user + "}", delayMs));
    }

    // Runs the clock until done holds (false when it never does within maxMs).
    bool runUntil(const std::function<bool()>& done, qint64 maxMs = 120'000)
    {
        return hall.env.runUntil(done, maxMs);
    }
    int meRequests() const { return static_cast<int>(hall.env.http().requestsTo(QStringLiteral("/auth/me")).size()); }
    int spinRequests() const
    {
        return static_cast<int>(hall.env.http().requestsTo(QStringLiteral("/game/spin")).size());
    }
    QByteArray spinBody(int i) const
    {
        return hall.env.http().requestsTo(QStringLiteral("/game/spin")).at(i).body;
    }

    VirtualClock& clock() const { return hall.env.clock(); }
    GamePlayScreenState& state() const { return screen->state(); }
    double credit() const { return state().displayCredit().value_or(-1.0); }
    double heldPoints() const
    {
        return provider<AuthProvider>().user() ? provider<AuthProvider>().user()->points() : -1;
    }

    HallFixture hall;
    QPointer<GamePlayScreen> screen;
    bool signedIn = false;
};
