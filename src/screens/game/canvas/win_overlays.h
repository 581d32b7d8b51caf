#pragma once

#include "screens/game/canvas/reel_cells.h"
#include "screens/game/canvas/reel_overlay_input.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <optional>

// The win animations over the reels: one normal-win animation over every distinct winning cell,
// and in free spins one tall animation per column in which a full-body special wins, with its
// frame and its free-spin win animation. Each is a plain record the painter draws and the tests
// read; coordinates are grid-box units (the grid box's top left is the origin).
namespace gameplay {

struct WinOverlayView {
    enum class Pivot { Centre, TopCentre };

    QString key;
    QString address; // resolved
    // The picture is stretched to fill box.
    QRectF box;
    // Scaled by axisScale, then by scale, both about the pivot of box, then shifted.
    QSizeF axisScale{1.0, 1.0};
    double scale = 1.0;
    Pivot pivot = Pivot::Centre;
    QPointF shift;
    std::optional<int> frameDurationMs;
    std::optional<int> startDelayMs;

    // Box coordinates to where they are drawn.
    QTransform transform() const;
    // What the view covers once drawn.
    QRectF drawnBounds() const;
};

// The layer stack's conditions for drawing each list.
bool showsNormalWinOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays);
bool showsFullBodyOverlays(const ReelCellsInput& cells);

// In win-list order, one per winning cell: positions are cell keys inside the grid (the reel
// cells' rule), each cell once; no scatters; in free spins not the full-body specials with a
// tall animation nor the cells a tall animation covers. Empty unless the animation is visible
// and named and there are wins.
QList<WinOverlayView> normalWinOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                        const QSizeF& gridSize);

// Column by column: the free-spin win animation over the anchor cell (when the special names
// one), the tall animation over the covered rows, and its frame. Empty for an empty grid or no wins.
QList<WinOverlayView> fullBodyOverlays(const ReelCellsInput& cells, const ReelOverlayInput& overlays,
                                       const QSizeF& gridSize);

// The key row of the per-cell tuning keys of a tall animation anchored at row anchor.
int fullBodyKeyRow(int anchor, int rows);

} // namespace gameplay
