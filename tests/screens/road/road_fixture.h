#pragma once

#include "colour_page.h"
#include "hall_fixture.h"

#include "providers/network_monitor.h"
#include "screens/game/game_page_factory.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/sub_game_lobby_screen.h"
#include "shell/navigator.h"

#include <functional>

// The road from the hall to a seat on fakes: the hall's games, the room list and the seat screen.

// Before each test: a plain green page stands for the game, and the room list wears the hall's
// chrome as the running app gives it.
inline void setUpTheRoad()
{
    NetworkMonitor::resetForTests();
    GamePageFactory::set([](const GameModel&) { return new ColourPage(Qt::green); });
    GameLobbyScreen::useRoadRoutes();
}

inline GameModel model(const QByteArray& json)
{
    return *GameModel::fromJson(nlohmann::json::parse(json.toStdString()));
}

// The assets document's games: one top-level game "g" with the given rooms or machines.
inline QByteArray gamesJson(const QList<QByteArray>& entries)
{
    QByteArray games = "[" + HallFixture::game("g", R"("isHot":true)");
    for (const QByteArray& entry : entries)
        games += "," + entry;
    return games + "]";
}

inline int requestsTo(const HallFixture& hall, const QString& path)
{
    return static_cast<int>(hall.env.http().requestsTo(path).size());
}

// Starts the hall with games, a page at the bottom, and pushes page over it.
template <typename Make>
inline auto open(HallFixture& hall, const QByteArray& games, Make make, const std::function<void()>& beforePush = {})
{
    hall.setGames(games);
    hall.start([] { return new ColourPage(Qt::black); });
    hall.app->resize(1280, 720);
    hall.env.await(provider<GameProvider>().loadGames());
    if (beforePush)
        beforePush();
    auto* page = make();
    hall.app->navigator().push(page);
    hall.env.clock().advance(50);
    return page;
}

inline GameSeatScreen* openSeats(HallFixture& hall, const QList<QByteArray>& machines,
                          const std::function<void()>& beforePush = {})
{
    QList<QByteArray> entries{HallFixture::game("g_copy1")};
    entries += machines;
    auto* seats = open(
        hall, gamesJson(entries), [&] { return new GameSeatScreen(model(R"({"id":"g_copy1"})"), {}); },
        beforePush);
    hall.env.clock().advance(50);
    return seats;
}

// A room "g_copy1" (and "g_copy2") of game "g", each with four free machines.
inline QByteArray roomsWithMachines()
{
    QList<QByteArray> entries;
    for (const char* room : {"g_copy1", "g_copy2"}) {
        entries.append(HallFixture::game(room));
        for (int seat = 1; seat <= 4; ++seat)
            entries.append(HallFixture::game(QByteArray(room) + "_copy" + QByteArray::number(seat)));
    }
    return gamesJson(entries);
}

inline void serveSeats(HallFixture& hall)
{
    for (const char* path : {"/game/seat/occupy", "/game/seat/leave", "/game/seat/heartbeat"})
        hall.env.http().setRoute("POST", QString::fromLatin1(path), FakeReply::json(200, R"({"success":true})", 20));
}

// The room list of game "g" on top of the hall at a window size, its entry steps done.
inline SubGameLobbyScreen* openRoomList(HallFixture& hall, const QSize& window)
{
    hall.setGames(roomsWithMachines());
    serveSeats(hall);
    hall.start([] { return new ColourPage(Qt::black); });
    hall.app->resize(window);
    hall.env.await(provider<GameProvider>().loadGames());
    auto* list = new SubGameLobbyScreen(model(R"({"id":"g"})"), {});
    hall.app->navigator().push(list);
    hall.env.clock().advance(1000);
    return list;
}

inline QPoint centreInWindow(const HallFixture& hall, const QWidget* widget, const QRect& area)
{
    return widget->mapTo(hall.app.get(), area.center());
}

// Back to the hall while the app still runs, so that the seats' leave steps find it.
inline void leaveTheRoad(HallFixture& hall)
{
    hall.app->navigator().popToFirst();
    hall.env.clock().advance(2000);
}

template <typename T>
inline T* currentAs(const HallFixture& hall)
{
    return qobject_cast<T*>(hall.app->navigator().current());
}
