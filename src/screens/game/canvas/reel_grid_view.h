#pragma once

#include "screens/game/canvas/reel_cells.h"
#include "screens/game/canvas/reel_overlay_input.h"
#include "widgets/box_fit.h"

#include <QObject>
#include <QRectF>

#include <memory>

class AnimationPlayerRegistry;
class GamePlayScreenState;
class QPainter;
namespace gameplay {
struct MultiplierBadge;
struct WinOverlayView;
} // namespace gameplay

// Paints the reel area of the game canvas from the screen state: the symbol backgrounds, then one
// symbol cell per grid position in drawing-priority order, with win pulses, frame animations,
// scatter bodies, the free-spin hiding and curtains; over the cells the normal-win and full-body
// win animations and the wild multiplier badges with their pop. Coordinates are canvas units; the painter
// carries the canvas transform. Nothing is clipped to a cell: scaled symbols and backgrounds may
// reach over their neighbours, so a partial repaint uses paintBounds(), not the grid box.
//
// The view keeps the frame animations and the keyed cell pictures it drew on its last paint
// (its own registries, swept at the end of every paint); changed() asks for a repaint when one of
// them moves on or a picture arrives.
class ReelGridView final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReelGridView)
public:
    explicit ReelGridView(QObject* parent = nullptr);
    ~ReelGridView() override;

    // The whole grid into gridBox. nowMs is the clock's now (the controllers carry the pulse and
    // the celebration spin; nowMs only stamps the paint). The state is not const because embedded
    // pictures go through its decoded-bytes cache.
    void paint(QPainter& painter, const QRectF& gridBox, GamePlayScreenState& state, qint64 nowMs);
    // The same from a snapshot of the state (the cells alone, or with what lies over them).
    void paint(QPainter& painter, const QRectF& gridBox, const gameplay::ReelCellsInput& input);
    void paint(QPainter& painter, const QRectF& gridBox, const gameplay::ReelCellsInput& input,
               const gameplay::ReelOverlayInput& overlays, qint64 nowMs);

    // Cell (column, row) of a grid of shape inside gridBox.
    static QRectF cellRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column, int row);
    // Column column's strip of gridBox.
    static QRectF columnRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column);
    // What a paint into gridBox may touch: the grid box, what its cells' symbols and backgrounds
    // reach now with their scales and shifts, and what the cells, win animations and badges of
    // the last paint covered, which a changed symbol must erase (a reel tick and an animation
    // frame repaint this).
    QRectF paintBounds(const QRectF& gridBox, GamePlayScreenState& state) const;
    // What the last paint into gridBox touched: the grid box, its cells' reach and its overlays.
    // Right after a paint this is paintBounds() without working the cells out again.
    QRectF paintedBounds(const QRectF& gridBox) const;
    // What the win animations and badges of the last paint covered (empty when none).
    const QRectF& overlayBounds() const { return m_overlayBounds; }
    // Multiplier badges whose pop is running.
    bool popsRunning() const;

    // Frame animations alive after the last paint (tests and the canvas' bookkeeping).
    const AnimationPlayerRegistry& animations() const;

Q_SIGNALS:
    // An animation frame advanced or a cell picture arrived: repaint paintBounds().
    void changed();

private:
    struct Caches;
    struct Picture;

    void paintGrid(QPainter& painter, const QRectF& gridBox, const gameplay::ReelCellsInput& input,
                   const gameplay::ReelOverlayInput* overlays, qint64 nowMs);
    void paintBackground(QPainter& painter, const QRectF& cell, const gameplay::CellRecord& record,
                         const gameplay::ReelCellsInput& input);
    void paintCell(QPainter& painter, const QRectF& cell, const gameplay::CellRecord& record,
                   const gameplay::ReelCellsInput& input, const std::optional<gameplay::CoveredRows>& cover);
    void paintContent(QPainter& painter, const QRectF& cell, const gameplay::SymbolCellPlan& plan,
                      const gameplay::ReelCellsInput& input, const QSizeF& scale);
    void paintCelebration(QPainter& painter, const QRectF& cell, const gameplay::SymbolCellPlan& plan,
                          const gameplay::ReelCellsInput& input);
    void paintCurtain(QPainter& painter, const QRectF& cell, const gameplay::CellRecord& record,
                      const gameplay::ReelCellsInput& input);
    void paintGlyph(QPainter& painter, const QRectF& cell) const;
    void paintOverlays(QPainter& painter, const QRectF& gridBox, const gameplay::ReelCellsInput& input,
                       const gameplay::ReelOverlayInput& overlays, qint64 nowMs);
    void paintWinOverlay(QPainter& painter, const gameplay::WinOverlayView& view);
    void paintBadge(QPainter& painter, const gameplay::MultiplierBadge& badge, qint64 nowMs);
    // The badge text with its two shadows, drawn once per text, size and blur at this paint's
    // resolution.
    const QImage& badgeText(const QString& text, double size, double accentBlur);
    void keepPopsMoving(qint64 nowMs);
    // The keyed network picture, made on first use; the previous picture stays while a new one loads.
    Picture& usePicture(const QString& key, const QString& address);
    const QImage& embeddedImage(const QString& value, const gameplay::ReelCellsInput& input);
    // Fitted into box, from a copy scaled once to its size on the device.
    void drawImage(QPainter& painter, const QImage& image, const QRectF& box, BoxFit fit, const QSizeF& scale) const;
    // What the cells of input reach inside gridBox, beyond their own boxes included.
    static QRectF cellsReach(const QRectF& gridBox, const gameplay::ReelCellsInput& input);
    void sweep();
    void forwardChange();

    std::unique_ptr<Caches> m_caches;
    // What the overlays and badges of the last paint covered, in the painter's canvas units.
    QRectF m_overlayBounds;
    // What the cells of the last paint reached, in the same units.
    QRectF m_cellsBounds;
    // Canvas units to device pixels of the paint in progress.
    double m_pixelScale = 1.0;
    double m_devicePixelRatio = 1.0;
    bool m_painting = false;
};
