/*
 * Defines the landing page's constructor and destructor, which only pass their arguments to Page.
 */
#include "screens/landing_screen.h"

LandingScreen::LandingScreen(QWidget* parent) : Page(parent) {}

LandingScreen::~LandingScreen() = default;
