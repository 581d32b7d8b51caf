#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

// Where the bet and auto-spin menus open: anchored to their buttons, in window coordinates.
namespace gameplay {

// The design canvas the game screen is laid out on.
inline constexpr double kCanvasWidth = 1000.0;
inline constexpr double kCanvasHeight = 428.0;

struct MenuPositions {
    double betMenuLeft = 0.0;
    double autoSpinMenuLeft = 0.0;
    double menuBottom = 80.0;
    bool operator==(const MenuPositions&) const = default;
};

// The buttons' rectangles as they are on screen now (nothing when not shown), and the screen.
struct MenuAnchors {
    std::optional<QRectF> betButton;
    std::optional<QRectF> spinButton;
    QSizeF screen;
};

// The bet menu opens at the bet button's left, 5 px above its top; the auto-spin menu (120 design
// units wide) is centred over the spin button, 70 units to its left, and kept 15 px inside the
// screen's right edge. Values whose button is not shown stay as they were in current.
MenuPositions updateMenuPositions(const MenuPositions& current, const MenuAnchors& anchors);

} // namespace gameplay
