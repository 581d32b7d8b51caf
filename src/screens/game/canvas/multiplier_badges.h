#pragma once

#include "screens/game/canvas/reel_cells.h"
#include "screens/game/canvas/reel_overlay_input.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

// The badges over the wild cells of a multiplier round: the symbol's 2x, 3x or 5x picture when
// the game configures one, else the multiplier as gold text. Plain records in grid-box units that
// the painter draws (with their pop) and the tests read.
namespace gameplay {

// The picture for multiplier n from a symbol map (or the raw game map): none below 2; 2 the 2x
// picture; 3 and 4 the 3x, else the 2x; 5 and above the 5x, else the 3x, else the 2x.
QString pickMultiplierImageUrl(const nlohmann::json& symbol, int n);

// The first picture of: the cell's completed symbol, the completed symbol cached under its
// lower-cased name, the game symbol of that name (or every game symbol when the name is empty),
// each wild game symbol, the raw game map; resolved. Empty when none names one.
QString resolveWildMultiplierUrl(const SymbolEntry& completedCell, int n, const ReelCellsInput& cells,
                                 const ReelOverlayInput& overlays);

// A picture badge's box in cells: "multiplierOverlayScale" / 100 from the symbol, else the game,
// else 1.7; limited to 0.2 ... 4.
double multiplierBadgeScale(const SymbolEntry& symbol, const nlohmann::json& rawConfig);

struct MultiplierBadge {
    QString key;
    int multiplier = 1;
    // The cell the badge pops in, centred on it.
    QRectF cell;
    // Resolved; empty for a text badge.
    QString picture;
    // The picture's box, fitted inside it: scale cells each way, centred on the cell, shifted.
    QRectF pictureBox;
    double scale = 1.0;
    QString text;
    // The text's size when there is no picture, and when the picture fails to load.
    double textSize = 0.0;
    double fallbackTextSize = 0.0;
};

// Multiplier mode with some multiplier above 1.
bool showsMultiplierBadges(const ReelCellsInput& cells);
// Column by column, top to bottom, one per cell whose multiplier shows; nothing outside
// multiplier mode.
QList<MultiplierBadge> multiplierBadges(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                        const QSizeF& gridSize);

} // namespace gameplay
