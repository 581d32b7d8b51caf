#pragma once

#include <QRectF>
#include <QSizeF>
#include <QTransform>

class GameModel;

// Where the game screen's parts go: the design canvas fitted into the page, the per-game canvas
// and reel-group transforms, and the boxes of the bars and their controls, in design units.
namespace gameplay {

// A whole-percent layout value as a factor; values below 1 give the fallback.
double percentFactor(int percent, double fallback = 1.0);

// The 1000 x 428 canvas drawn at scale page units per design unit, centred in the page.
struct CanvasFit {
    double scale = 1.0;
    double letterboxX = 0.0;
    double letterboxY = 0.0;

    // Design units to page units.
    QTransform toPage() const;
    // The fitted canvas in page units.
    QRectF canvasRect() const;
};
CanvasFit fitCanvas(const QSizeF& page);

// The whole canvas's content (shift, uniform scale and scale about the canvas centre), mapping
// content points onto the fitted canvas.
QTransform canvasContentTransform(const GameModel& game);
// The reel group's shift and scale about its centre, mapping group points onto canvas content.
QTransform reelGroupTransform(const GameModel& game);
// The grid box in reel-group units.
QRectF gridBox(const GameModel& game);
// The slot frame's box in reel-group units, and the transform that scales its picture about the
// box centre.
QRectF slotFrameBox(const GameModel& game);
QTransform slotFramePictureTransform(const GameModel& game);

// The invisible exit area near the fitted canvas's top-left corner, in page units; it ignores
// the canvas transform.
QRectF exitHotSpot(const CanvasFit& fit);

// ---- top bar (canvas content units) ----

// The band's box and its transform (horizontal scale about the top centre, then the shift).
QRectF bandBox(const GameModel& game);
QTransform bandTransform(const GameModel& game);

struct TopBarLayout {
    // The picture's box before the picture's own scale.
    QRectF box;
    // Scales the picture about the box's bottom centre.
    QTransform pictureTransform;
    // The three read-outs' spaces (credit, bet, win) before the row transform.
    QRectF credit;
    QRectF bet;
    QRectF win;
    // Scales the row about the box centre, then shifts it.
    QTransform rowTransform;
};
// pictureAspect is the picture's width over its height, 0 while unknown.
TopBarLayout topBarLayout(const GameModel& game, double pictureAspect);

// The menu button's tap area and the transform of the button with its menu.
QRectF menuButtonBox();
QTransform menuButtonTransform(const GameModel& game);

// ---- bottom bar (canvas content units) ----

struct BottomBarLayout {
    QRectF bar;
    // Scales the whole bar about its bottom centre, then shifts it.
    QTransform barTransform;
    // The row's four slots.
    QRectF betSlot;
    QRectF infoSlot;
    QRectF maxBetSlot;
    QRectF spinSlot;
    // The info box, max-bet and spin button, each centred in its slot, with its own transform.
    QRectF infoBox;
    QTransform infoTransform;
    QRectF maxBetButton;
    QTransform maxBetTransform;
    QRectF spinButton;
    QTransform spinTransform;
};
BottomBarLayout bottomBarLayout(const GameModel& game);
// The bet control's uniform scale about its left centre (the slot's left, centred vertically),
// then its shift.
QTransform betControlTransform(const GameModel& game, const QRectF& betSlot);

// A uniform scale by factor about pivot, then a shift.
QTransform scaleAbout(const QPointF& pivot, double sx, double sy, const QPointF& shift = {});

// The overlays' entrance at progress t of the fade controller: opacity and scale.
double overlayOpacity(double t);
double overlayScale(double t);
// Back-out easing overshooting by 1.70158.
double easeOutBack(double t);

} // namespace gameplay
