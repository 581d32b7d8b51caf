#pragma once

#include <QRectF>
#include <QTransform>

#include <optional>

class GameModel;
class QPainter;

namespace gameplay {

class HitMap;

// The top menu hanging under the menu button inside the canvas: the pointer towards the button,
// the payout-table entry (only when the game has a paytable) and the settings entry. Sizes are
// design units; the menu moves and scales with the menu button.
class TopMenuPainter final {
public:
    // In canvas content units before the menu button's own transform.
    struct Layout {
        QRectF panel;
        std::optional<QRectF> paytable;
        QRectF settings;
        // The pointer's square before it is turned 45 degrees about its centre.
        QRectF pointer;
    };
    static Layout layout(const GameModel& game);

    // Paints the menu with the painter mapping canvas content units, and registers its entries
    // (toPage maps content units to the page).
    static void paint(QPainter& painter, const GameModel& game, HitMap& hits, const QTransform& toPage);

private:
    static void paintPointer(QPainter& painter, const QRectF& square);
};

} // namespace gameplay
