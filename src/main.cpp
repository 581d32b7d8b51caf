#include "screens/game/game_page_factory.h"
#include "screens/game/game_play_screen.h"
#include "screens/road/routes.h"
#include "screens/start/landing_screen.h"
#include "screens/start/splash_screen.h"
#include "shell/velmora_app.h"
#include "widgets/no_internet_overlay.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Leaving the offline notice clears the page stack down to a new landing screen.
    NoInternetOverlay::setLandingPageFactory([] { return new LandingScreen; });
    registerRoadRoutes();
    GamePageFactory::set([](const GameModel& game) { return new GamePlayScreen(game); });
    return runVelmora(application, [] { return new SplashScreen; });
}
