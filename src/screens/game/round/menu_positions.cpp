/*
 * Places the bet and auto-spin menus next to their buttons' on-screen rectangles. Each call starts
 * from the previous positions and overwrites only the values that a shown button anchors.
 */
#include "screens/game/round/menu_positions.h"

#include <algorithm>

namespace gameplay {

namespace {

constexpr double kBetMenuGap = 5.0;
constexpr double kAutoSpinMenuWidth = 120.0;
constexpr double kAutoSpinMenuShift = 70.0;
constexpr double kScreenEdgeMargin = 15.0;

} // namespace

MenuPositions updateMenuPositions(const MenuPositions& current, const MenuAnchors& anchors)
{
    MenuPositions next = current;
    const double screenWidth = anchors.screen.width();
    const double screenHeight = anchors.screen.height();
    if (anchors.betButton) {
        next.betMenuLeft = anchors.betButton->left();
        // menuBottom is measured up from the screen's bottom. On an 856 px screen with the bet
        // button's top at 700, the menu's bottom sits 161 px up, which is 5 px above the button.
        next.menuBottom = screenHeight - anchors.betButton->top() + kBetMenuGap;
    }
    if (anchors.spinButton) {
        // Design units scale by the tighter axis. A 2000×856 screen gives scale 2, a 240 px menu
        // and a 140 px shift, so a 100 px button at x 800 opens the menu at 800 − 70 − 140 = 590.
        const double scale = std::min(screenWidth / kCanvasWidth, screenHeight / kCanvasHeight);
        const double menuWidth = kAutoSpinMenuWidth * scale;
        const QRectF& button = *anchors.spinButton;
        next.autoSpinMenuLeft = button.left() - (menuWidth - button.width()) / 2 - kAutoSpinMenuShift * scale;
        // Only the right edge is held inside the screen here.
        if (next.autoSpinMenuLeft + menuWidth > screenWidth - kScreenEdgeMargin) {
            next.autoSpinMenuLeft = screenWidth - menuWidth - kScreenEdgeMargin;
        }
    }
    return next;
}

} // namespace gameplay
