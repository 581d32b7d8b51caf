#pragma once

#include "screens/game/canvas/bar_readouts.h"
#include "screens/game/canvas/hit_map.h"
#include "screens/game/canvas/layout.h"
#include "screens/game/canvas/reel_grid_view.h"
#include "widgets/animation_player.h"
#include "widgets/picture_slot.h"

#include <QPixmap>
#include <QPointer>

#include <optional>

class GamePlayScreenState;
class QPainter;
class QWidget;

namespace gameplay {

// The game screen's painted canvas: the page background and the 1000 x 428 design canvas fitted
// into the page with its band, reel group, bars and menu button, drawn from the state. The page
// layers above it (menus, modals, overlays) are child widgets of the page.
//
// What does not move between reel ticks (background, band and slot frame under the reels; top
// bar and bottom bar over them) is kept as two page-sized pictures, each made again only when
// what it draws differs (the page size, its pictures, and for the bars the values they show);
// a reel tick then repaints only the grid box from them. The hit map is made with the bars.
class GameCanvasView final {
public:
    GameCanvasView(GamePlayScreenState& state, QWidget& owner);
    ~GameCanvasView();
    GameCanvasView(const GameCanvasView&) = delete;
    GameCanvasView& operator=(const GameCanvasView&) = delete;

    // Whether the next paint makes a layer again (the state, the user record, a picture or the
    // page size changed something a layer draws); otherwise only the grid needs repainting.
    bool layersStale();
    void paint(QPainter& painter, const QRect& exposed);

    CanvasFit fit() const;
    // The grid box on the page (the area a reel tick repaints).
    QRectF gridBoxOnPage() const;
    // The same as the last paint left it; equal to gridBoxOnPage() until the state changes.
    QRectF paintedGridOnPage() const;
    // Reel-group units to page units.
    QTransform groupToPage() const;
    // The hit map as last painted; made up to date first when stale.
    const HitMap& hitMap();
    // The bet (coin value) and spin buttons on the page, as last painted.
    const QRectF& betButtonOnPage() const { return m_betButton; }
    const QRectF& spinButtonOnPage() const { return m_spinButton; }

    // Something in the view wants a repaint (a picture arrived, an animation frame moved).
    AnimationPlayerRegistry& layerPlayers() { return m_layerPlayers; }
    ReelGridView& grid() { return m_grid; }

private:
    // What a layer draws; equal inputs draw an equal picture.
    struct BelowInputs {
        QSize size;
        qreal ratio = 1.0;
        QString pictures;
        bool operator==(const BelowInputs&) const = default;
    };
    struct AboveInputs {
        QSize size;
        qreal ratio = 1.0;
        QString pictures;
        BarValues values;
        QString statusMessage;
        bool customFont = false;
        bool topMenuOpen = false;
        QString infoBackground;
        bool operator==(const AboveInputs&) const = default;
    };

    void loadPictures();
    BelowInputs belowInputs() const;
    AboveInputs aboveInputs();
    // The info box's picture or frame sequence, when its address is set.
    AnimationPlayback* infoBackground();
    void refreshLayers();
    void paintBelowReels(QPainter& painter);
    void paintAboveReels(QPainter& painter);
    void paintGrid(QPainter& painter);
    BarValues barValues() const;
    QPixmap blankLayer(const QColor& fill) const;

    GamePlayScreenState& m_state;
    ReelGridView m_grid;
    QPointer<QWidget> m_owner;
    PictureSlot m_background;
    PictureSlot m_slotFrame;
    PictureSlot m_topBar;
    PictureSlot m_barPicture;
    PictureSlot m_spinPicture;
    AnimationPlayerRegistry m_layerPlayers;

    std::optional<BelowInputs> m_belowDrawn;
    std::optional<AboveInputs> m_aboveDrawn;
    QPixmap m_below;
    QPixmap m_above;
    // The bands of m_above that hold anything, in widget pixels: a repaint blends only these.
    QList<QRect> m_aboveBands;
    HitMap m_hits;
    QRectF m_betButton;
    QRectF m_spinButton;
};

} // namespace gameplay
