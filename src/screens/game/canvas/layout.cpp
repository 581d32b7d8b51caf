/*
 * Turns a game's whole-percent layout settings into boxes and transforms for the game screen.
 * fitCanvas fits the fixed design canvas into the page with one uniform scale and centred margins.
 * canvasContentTransform and reelGroupTransform nest inside that fit, and the bar, menu and
 * bet-control functions give boxes in canvas content units, each with a transform built by
 * scaleAbout. percentFactor turns any setting below 1 into its fallback, so an unset 0 means full
 * size. The entrance helpers map overlay progress to an opacity and an overshooting scale.
 */
#include "screens/game/canvas/layout.h"

#include "models/game_model.h"
#include "screens/game/canvas/style.h"
#include "screens/game/round/menu_positions.h"

#include <algorithm>

namespace gameplay {

namespace style = canvas_style;

namespace {

// The pivot that both the canvas content and the reel group scale about, so their scaling keeps
// the canvas centre in place.
const QPointF kCanvasCentre(kCanvasWidth / 2, kCanvasHeight / 2);

} // namespace

double percentFactor(int percent, double fallback)
{
    // For example, 150 gives 1.5, and 0 or any negative value gives the fallback; dividing by
    // 100.0 keeps the fraction.
    return percent < 1 ? fallback : percent / 100.0;
}

QTransform scaleAbout(const QPointF& pivot, double sx, double sy, const QPointF& shift)
{
    // Qt applies the left factor of a product first, so a point is moved to put the pivot at the
    // origin, scaled, then moved back and shifted; the shift is therefore never scaled. For
    // example, with pivot (500, 214) and sx 2, the point (600, 214) goes to (100, 0), then (200,
    // 0), then (700, 214).
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * QTransform::fromScale(sx, sy) *
           QTransform::fromTranslate(pivot.x() + shift.x(), pivot.y() + shift.y());
}

QTransform CanvasFit::toPage() const
{
    // Scaling comes before the translation, so the letterbox margins stay in page units and are
    // not multiplied by the scale.
    return QTransform::fromScale(scale, scale) * QTransform::fromTranslate(letterboxX, letterboxY);
}

QRectF CanvasFit::canvasRect() const
{
    return {letterboxX, letterboxY, kCanvasWidth * scale, kCanvasHeight * scale};
}

CanvasFit fitCanvas(const QSizeF& page)
{
    // The smaller ratio makes the whole canvas fit, and only the other axis gets margins. For
    // example, a page three canvas-widths wide and two canvas-heights tall gives scale 2, a margin
    // of half a canvas width on each side, and no vertical margin.
    const double scale = std::min(page.width() / kCanvasWidth, page.height() / kCanvasHeight);
    return {scale, std::max(0.0, (page.width() - kCanvasWidth * scale) / 2),
            std::max(0.0, (page.height() - kCanvasHeight * scale) / 2)};
}

QTransform canvasContentTransform(const GameModel& game)
{
    const double u = percentFactor(game.globalUiScale());
    // A horizontal stretch adds that many units on both sides, so the factor is (width + 2 ×
    // stretch) / width. For example, a stretch of 50 on a canvas 1000 units wide gives 1.1. The
    // uniform factor u multiplies both axes.
    const double sx = percentFactor(game.globalUiScaleX()) * percentFactor(game.globalUiWidth()) *
                      (kCanvasWidth + 2.0 * game.globalUiStretchX()) / kCanvasWidth;
    const double sy = percentFactor(game.globalUiScaleY()) * percentFactor(game.globalUiHeight()) *
                      (kCanvasHeight + 2.0 * game.globalUiStretchY()) / kCanvasHeight;
    return scaleAbout(kCanvasCentre, u * sx, u * sy, QPointF(game.globalUiOffsetX(), game.globalUiOffsetY()));
}

QTransform reelGroupTransform(const GameModel& game)
{
    const double content = percentFactor(game.globalContentScale());
    // The left and right stretches are added separately, so the group widens by their sum.
    const double rx = percentFactor(game.globalScaleX()) * content *
                      (kCanvasWidth + game.globalStretchLeft() + game.globalStretchRight()) / kCanvasWidth;
    const double ry = percentFactor(game.globalScaleY()) * content *
                      (kCanvasHeight + game.globalStretchTop() + game.globalStretchBottom()) / kCanvasHeight;
    // Shifting by half the difference keeps the less-stretched edge in place. For example, with
    // left 0, right 40 and all other factors at 1, the left edge scales out to −20 and is shifted
    // back to 0, while the right edge ends 40 units further out.
    const QPointF shift((game.globalStretchRight() - game.globalStretchLeft()) / 2.0 + game.globalOffsetX(),
                        (game.globalStretchBottom() - game.globalStretchTop()) / 2.0 + game.globalOffsetY());
    return scaleAbout(kCanvasCentre, rx, ry, shift);
}

QRectF gridBox(const GameModel& game)
{
    const double gw = percentFactor(game.gridWidth(), style::kDefaultGridWidth);
    const double gh = percentFactor(game.gridHeight(), style::kDefaultGridHeight);
    // The grid is centred horizontally before its own offset: with a width factor of 0.8, its left
    // edge sits at 0.1 of the canvas width. Its top edge starts at kGridTopShare of the canvas
    // height, plus the vertical offset.
    return {(1 - gw) * kCanvasWidth / 2 + game.gridOffsetX(),
            game.gridOffsetY() + style::kGridTopShare * kCanvasHeight, gw * kCanvasWidth, gh * kCanvasHeight};
}

QRectF slotFrameBox(const GameModel& game)
{
    // The frame keeps the canvas width and grows downward only, by the bottom stretch.
    return {0, 0, kCanvasWidth, kCanvasHeight + game.slotFrameStretchBottom()};
}

QTransform slotFramePictureTransform(const GameModel& game)
{
    // Scaling the picture about the frame box's centre makes it grow evenly on every side.
    return scaleAbout(slotFrameBox(game).center(), percentFactor(game.slotFrameScaleX()),
                      percentFactor(game.slotFrameScaleY()));
}

QRectF exitHotSpot(const CanvasFit& fit)
{
    // The spot follows the letterbox corner but keeps a fixed size in page units, whatever the fit
    // scale.
    return {fit.letterboxX + style::kExitHotSpotInset, fit.letterboxY + style::kExitHotSpotInset,
            style::kExitHotSpotWidth, style::kExitHotSpotHeight};
}

QRectF bandBox(const GameModel& game)
{
    return {0, 0, kCanvasWidth, double(game.topBarBgHeight())};
}

QTransform bandTransform(const GameModel& game)
{
    // The pivot sits at the top centre and the vertical factor is 1, so the band widens
    // symmetrically while its height stays as set.
    return scaleAbout(QPointF(kCanvasWidth / 2, 0), percentFactor(game.topBarBgScaleX()), 1.0,
                      QPointF(game.topBarBgOffsetX(), game.topBarBgOffsetY()));
}

TopBarLayout topBarLayout(const GameModel& game, double pictureAspect)
{
    // The edge adjusts move the right and left edges independently, and the stretch widens both
    // sides equally. The result never drops below kTopBarMinWidth.
    const double width =
        std::max(style::kTopBarMinWidth, double(game.topBarEdgeRightAdjust()) + style::kTopBarBaseWidth -
                                             game.topBarEdgeLeftAdjust() + 2.0 * game.topBarStretchX());
    const double left = game.topBarEdgeLeftAdjust() + style::kTopBarBaseLeft - game.topBarStretchX() +
                        game.topBarOffsetX();
    const double top = game.topBarOffsetY() + style::kTopBarTopShare * kCanvasHeight;
    // Taking the height from the picture's aspect keeps the picture undistorted: for example, a
    // width of 600 and an aspect of 4 give 150. While the aspect is still 0, the box uses the
    // minimum height.
    const double height =
        std::max(style::kTopBarMinHeight, pictureAspect > 0 ? width / pictureAspect : 0.0);
    TopBarLayout layout;
    layout.box = QRectF(left, top, width, height);
    // Pivoting on the bottom centre makes a larger picture grow upward and sideways while its
    // bottom edge stays fixed.
    layout.pictureTransform = scaleAbout(QPointF(layout.box.center().x(), layout.box.bottom()),
                                         percentFactor(game.topBarScale()), percentFactor(game.topBarScaleY()));
    const QRectF row = layout.box.adjusted(style::kReadoutInset, 0, -style::kReadoutInset, 0);
    // The inset row is split in proportion to the three shares, and the read-outs sit edge to edge
    // from left to right.
    const double part = row.width() / (style::kCreditShare + style::kBetShare + style::kWinShare);
    layout.credit = QRectF(row.left(), row.top(), part * style::kCreditShare, row.height());
    layout.bet = QRectF(layout.credit.right(), row.top(), part * style::kBetShare, row.height());
    layout.win = QRectF(layout.bet.right(), row.top(), part * style::kWinShare, row.height());
    const double textScale = percentFactor(game.topBarTextScale());
    layout.rowTransform = scaleAbout(layout.box.center(), textScale, textScale,
                                     QPointF(game.topBarTextOffsetX(), game.topBarTextOffsetY()));
    return layout;
}

QRectF menuButtonBox()
{
    // The box is anchored by its right edge, so its left edge is the right position minus the
    // width.
    return {style::kMenuButtonRight - style::kMenuButtonWidth, style::kMenuButtonTop, style::kMenuButtonWidth,
            style::kMenuButtonHeight};
}

QTransform menuButtonTransform(const GameModel& game)
{
    const double scale = percentFactor(game.menuBtnScale());
    // Scaling about the top-right corner keeps that corner fixed while the button and its menu
    // grow down and to the left.
    return scaleAbout(QPointF(style::kMenuButtonRight, style::kMenuButtonTop), scale, scale,
                      QPointF(game.menuBtnOffsetX(), game.menuBtnOffsetY()));
}

namespace {

// X or Y of the whole bar: its own factor from 1 % up, else the master's.
double masterAxis(int axisPercent, int masterPercent)
{
    // For example, axis 0 with master 120 gives 1.2, and axis 150 gives 1.5 whatever the master
    // is. When both are below 1, the result is 1.
    return axisPercent >= 1 ? axisPercent / 100.0 : percentFactor(masterPercent);
}

QRectF centredIn(const QRectF& slot, double height)
{
    // The slot's width is kept and the height is centred vertically; a height larger than the slot
    // spills out of it equally above and below.
    return {slot.left(), slot.center().y() - height / 2, slot.width(), height};
}

QTransform aboutCentre(const QRectF& box, int scalePercent, int offsetX, int offsetY)
{
    const double scale = percentFactor(scalePercent);
    return scaleAbout(box.center(), scale, scale, QPointF(offsetX, offsetY));
}

} // namespace

BottomBarLayout bottomBarLayout(const GameModel& game)
{
    BottomBarLayout layout;
    layout.bar = QRectF(0, kCanvasHeight - style::kBarHeight, kCanvasWidth, style::kBarHeight);
    // Pivoting on the bottom centre keeps the scaled bar on the canvas's bottom edge.
    layout.barTransform = scaleAbout(QPointF(kCanvasWidth / 2, kCanvasHeight),
                                     masterAxis(game.bottomBarMasterScaleX(), game.bottomBarMasterScale()),
                                     masterAxis(game.bottomBarMasterScaleY(), game.bottomBarMasterScale()),
                                     QPointF(game.bottomBarMasterOffsetX(), game.bottomBarMasterOffsetY()));
    const QRectF row = layout.bar.adjusted(style::kRowInsetX, style::kRowInsetY, -style::kRowInsetX,
                                           -style::kRowInsetY);
    // Two slot gaps are taken out first, and the rest is divided into parts shared by the bet
    // control, the info box and the button pair.
    const double part = (row.width() - 2 * style::kSlotGap) /
                        (style::kBetControlParts + style::kInfoParts + style::kButtonPairParts);
    layout.betSlot = QRectF(row.left(), row.top(), part * style::kBetControlParts, row.height());
    layout.infoSlot =
        QRectF(layout.betSlot.right() + style::kSlotGap, row.top(), part * style::kInfoParts, row.height());
    const double pairLeft = layout.infoSlot.right() + style::kSlotGap;
    // The pair's width, minus its inner gap, is split into thirds: max-bet gets one and spin gets
    // two.
    const double pairUnit = (part * style::kButtonPairParts - style::kButtonPairGap) / 3;
    layout.maxBetSlot = QRectF(pairLeft, row.top(), pairUnit, row.height());
    layout.spinSlot = QRectF(layout.maxBetSlot.right() + style::kButtonPairGap, row.top(), 2 * pairUnit, row.height());

    layout.infoBox = centredIn(layout.infoSlot, style::kInfoHeight);
    layout.infoTransform = aboutCentre(layout.infoBox, game.infoTextScale(), game.infoTextOffsetX(),
                                       game.infoTextOffsetY());
    // Heights below 1 count as unset and fall back to the style defaults, in the same way
    // percentFactor does.
    const double maxBetHeight = game.maxBetBtnHeight() < 1 ? style::kDefaultMaxBetHeight : game.maxBetBtnHeight();
    layout.maxBetButton = centredIn(layout.maxBetSlot, maxBetHeight);
    layout.maxBetTransform = aboutCentre(layout.maxBetButton, game.maxBetBtnScale(), game.maxBetBtnOffsetX(),
                                         game.maxBetBtnOffsetY());
    const double spinHeight = game.spinBtnHeight() < 1 ? style::kDefaultSpinHeight : game.spinBtnHeight();
    layout.spinButton = centredIn(layout.spinSlot, spinHeight);
    layout.spinTransform =
        aboutCentre(layout.spinButton, game.spinBtnScale(), game.spinBtnOffsetX(), game.spinBtnOffsetY());
    return layout;
}

QTransform betControlTransform(const GameModel& game, const QRectF& betSlot)
{
    const double scale = percentFactor(game.betControlScale());
    // Pivoting on the slot's left centre keeps the control's left edge in place as it scales.
    return scaleAbout(QPointF(betSlot.left(), betSlot.center().y()), scale, scale,
                      QPointF(game.betControlOffsetX(), game.betControlOffsetY()));
}

double easeOutBack(double t)
{
    const double c1 = style::kBackOvershoot;
    const double c3 = c1 + 1;
    const double u = t - 1;
    // At t = 0 this gives 1 − c3 + c1 = 0, and at t = 1 it gives exactly 1. In between, the cubic
    // rises above 1 before settling back.
    return 1 + c3 * u * u * u + c1 * u * u;
}

double overlayOpacity(double t)
{
    // Full opacity is reached at kOverlayFadeShare of the progress and held from then on.
    return std::clamp(t / style::kOverlayFadeShare, 0.0, 1.0);
}

double overlayScale(double t)
{
    const double grow = std::clamp(t / style::kOverlayGrowShare, 0.0, 1.0);
    // The scale runs from kOverlayStartScale up to 1 over the first kOverlayGrowShare of progress,
    // with an overshoot. Because easeOutBack(1) is 1, it stays at exactly 1 afterwards.
    return style::kOverlayStartScale + (1 - style::kOverlayStartScale) * easeOutBack(grow);
}

} // namespace gameplay
