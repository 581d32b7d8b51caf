#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/hall/game_lobby_screen.h"
#include "screens/start/landing_screen.h"
#include "screens/start/splash_screen.h"
#include "shell/landing_route.h"
#include "shell/velmora_app.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Signing out (the profile's logout, the offline notice's button) clears the page stack down
    // to a new landing screen.
    landing_route::set([] { return new LandingScreen; });
    GameLobbyScreen::useRoadRoutes();
    GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    return runVelmora(application, [] { return new SplashScreen; });
}
