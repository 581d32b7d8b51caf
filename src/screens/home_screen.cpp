#include "screens/home_screen.h"

HomeScreen::HomeScreen(QWidget* parent) : Page(parent) {}

HomeScreen::~HomeScreen() = default;
