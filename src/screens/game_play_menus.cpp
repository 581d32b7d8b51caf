// The game screen's menus and side panel: the bet, auto-spin and top menus, the sliding side panel
// with its notice bar, and the state's handlers of their taps.

#include "screens/game_play_screen.h"

void GamePlayScreen::setUpMenuLayers()
{
}

void GamePlayScreen::syncMenuLayers()
{
}
