// The game screen's modals: the paytable, the sound settings and the exit dialog, and the state's
// handlers of their taps.

#include "screens/game_play_screen.h"

void GamePlayScreen::setUpModalLayers()
{
}

void GamePlayScreen::syncModalLayers()
{
}
