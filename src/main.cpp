#include "screens/game_lobby_screen.h"
#include "screens/game_page_factory.h"
#include "screens/game_play_screen.h"
#include "screens/game_seat_screen.h"
#include "screens/landing_screen.h"
#include "screens/splash_screen.h"
#include "screens/sub_game_lobby_screen.h"
#include "shell/velmora_app.h"
#include "widgets/no_internet_overlay.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Leaving the offline notice clears the page stack down to a new landing screen.
    NoInternetOverlay::setLandingPageFactory([] { return new LandingScreen; });
    GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::RoomList,
                                      [](const GameModel& game, const QList<GameModel>& all) -> Page* {
                                          return new SubGameLobbyScreen(game, all);
                                      });
    GameLobbyScreen::setScreenFactory(GameLobbyScreen::Route::SeatScreen,
                                      [](const GameModel& game, const QList<GameModel>& all) -> Page* {
                                          return new GameSeatScreen(game, all);
                                      });
    GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    return runVelmora(application, [] { return new SplashScreen; });
}
