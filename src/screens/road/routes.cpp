/*
 * Creates the road's room list and seat screen pages from a game and the full game list, returning
 * each one newly allocated.
 */
#include "screens/road/routes.h"

#include "screens/road/game_seat_screen.h"
#include "screens/road/sub_game_lobby_screen.h"

namespace road_routes {

Page* roomList(const GameModel& game, const QList<GameModel>& allGames)
{
    return new SubGameLobbyScreen(game, allGames);
}

Page* seatScreen(const GameModel& game, const QList<GameModel>& allGames)
{
    return new GameSeatScreen(game, allGames);
}

} // namespace road_routes
