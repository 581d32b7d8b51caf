#pragma once

#include "hall_fixture.h"

#include "models/game_model.h"
#include "providers/network_monitor.h"
#include "screens/game/game_play_screen.h"
#include "shell/navigator.h"
#include "shell/page.h"

#include <QTest>

// A game entry from JSON text (the keys inside the braces).
inline GameModel gameFrom(const QByteArray& keys)
{
    return *GameModel::fromJson(nlohmann::json::parse("{\"id\":\"g1\"" + (keys.isEmpty() ? QByteArray() : "," + keys) + "}"));
}

// The hall on fakes with one game screen opened at a window size.
class GameViewRoom final {
public:
    static constexpr int kStartedMs = 600;

    // A hall of the one game "g1" with the given keys.
    explicit GameViewRoom(const QByteArray& gameKeys, const QSize& window = QSize(1280, 720),
                          const QByteArray& userExtra = QByteArray())
        : GameViewRoom(QByteArray("[" + HallFixture::game("g1", gameKeys) + "]"), 0, window, userExtra)
    {
    }
    // A hall of the games of a JSON list, the one at index opened; before the games load, prepare
    // may script the fake backend.
    GameViewRoom(const QByteArray& games, int index, const QSize& window, const QByteArray& userExtra,
                 const std::function<void(FakeHttpClient&)>& prepare = {})
    {
        NetworkMonitor::resetForTests();
        hall.setGames(games);
        if (prepare)
            prepare(hall.env.http());
        for (const char* path : {"/game/seat/heartbeat", "/game/seat/leave"})
            hall.env.http().setRoute("POST", QString::fromLatin1(path), FakeReply::json(200, R"({"success":true})", 20));
        hall.start([] { return new Page; });
        hall.app->resize(window);
        if (!userExtra.isNull())
            hall.signIn("u1", userExtra);
        hall.env.await(provider<GameProvider>().loadGames());
        const GameModel game = provider<GameProvider>().games().at(index);
        auto random = [n = 0]() mutable { return double((n++ * 37) % 100) / 100.0; };
        screen = new GamePlayScreen(game, random);
        hall.app->navigator().push(screen);
        clock().flush();
        // Past the start steps, which open the bet and auto-spin menus; a backdrop tap closes them.
        clock().advance(kStartedMs);
        screen->state().onBackdropTap();
        hall.env.http().clearRequests();
    }
    ~GameViewRoom()
    {
        // Overlays and rounds a test left running end on the clock, find the screen gone and
        // finish, as they do in the running app.
        if (screen)
            hall.app->navigator().popToFirst();
        clock().advance(120'000);
        NetworkMonitor::resetForTests();
    }
    GameViewRoom(const GameViewRoom&) = delete;
    GameViewRoom& operator=(const GameViewRoom&) = delete;

    VirtualClock& clock() const { return hall.env.clock(); }
    GamePlayScreenState& state() const { return screen->state(); }
    QImage shot() const { return screen->grab().toImage(); }
    // A design-unit point of the canvas content on the page (defaults: no per-game transform).
    QPoint onPage(const QPointF& design) const
    {
        const double s = std::min(screen->width() / 1000.0, screen->height() / 428.0);
        const double lx = std::max(0.0, (screen->width() - 1000 * s) / 2);
        const double ly = std::max(0.0, (screen->height() - 428 * s) / 2);
        return QPointF(lx + design.x() * s, ly + design.y() * s).toPoint();
    }
    void tap(const QPoint& at) { QTest::mouseClick(screen, Qt::LeftButton, {}, at); }

    HallFixture hall;
    QPointer<GamePlayScreen> screen;
};
