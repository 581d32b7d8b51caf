/*
 * Divides a reel grid's box evenly by reel and row counts to give per-column and per-cell
 * rectangles. It owns an AnimationPlayerRegistry, kept behind a private Caches struct, and
 * re-emits that registry's changed signal as its own.
 */
#include "screens/game/reel_grid_view.h"

#include "screens/game_play_screen.h"
#include "widgets/animation_player.h"

#include <QPainter>

struct ReelGridView::Caches {
    AnimationPlayerRegistry animations;
};

ReelGridView::ReelGridView(QObject* parent) : QObject(parent), m_caches(std::make_unique<Caches>())
{
    connect(&m_caches->animations, &AnimationPlayerRegistry::changed, this, &ReelGridView::changed);
}

ReelGridView::~ReelGridView() = default;

void ReelGridView::paint(QPainter& painter, const QRectF& gridBox, GamePlayScreenState& state, qint64 nowMs)
{
    Q_UNUSED(painter);
    Q_UNUSED(gridBox);
    Q_UNUSED(state);
    Q_UNUSED(nowMs);
}

// Example: a 500×300 box at (0,0) with 5 reels and 3 rows gives 100×100 cells, and column 2, row 1
// is (200,100,100,100).
QRectF ReelGridView::cellRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column, int row)
{
    const double w = gridBox.width() / shape.reels;
    const double h = gridBox.height() / shape.rows;
    return QRectF(gridBox.left() + column * w, gridBox.top() + row * h, w, h);
}

// The column spans the box's full height, with the same width as a cell.
QRectF ReelGridView::columnRect(const QRectF& gridBox, const gameplay::GridShape& shape, int column)
{
    const double w = gridBox.width() / shape.reels;
    return QRectF(gridBox.left() + column * w, gridBox.top(), w, gridBox.height());
}

QRectF ReelGridView::paintBounds(const QRectF& gridBox, const GamePlayScreenState& state)
{
    Q_UNUSED(state);
    return gridBox;
}

const AnimationPlayerRegistry& ReelGridView::animations() const { return m_caches->animations; }
