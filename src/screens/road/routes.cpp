#include "screens/road/routes.h"

#include "screens/hall/game_lobby_screen.h"
#include "screens/road/game_seat_screen.h"
#include "screens/road/sub_game_lobby_screen.h"

void registerRoadRoutes()
{
    GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::RoomList,
                                      [](const GameModel& game, const QList<GameModel>& all) -> Page* {
                                          return new SubGameLobbyScreen(game, all);
                                      });
    GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::SeatScreen,
                                      [](const GameModel& game, const QList<GameModel>& all) -> Page* {
                                          return new GameSeatScreen(game, all);
                                      });
}
