// The layer above the menus and modals that shows the award, big-win and summary overlays and the
// no-funds notice; it takes no input.

#include "screens/game_play_screen.h"

void GamePlayScreen::setUpOverlayLayer()
{
}

void GamePlayScreen::syncOverlayLayer()
{
}
