#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class AnimationPlayback;
class GameModel;
class QPainter;

namespace gameplay {

struct CanvasFit;

// What the award, big-win and summary overlays read from the game screen's state.
struct OverlayValues {
    bool myanmar = false;
    bool awardVisible = false;
    int awardedFreeSpins = 0;
    bool bigWinVisible = false;
    bool wildMultiplierMode = false;
    QString bigWinAnimUrl;
    QString bigWinType;
    double bigWinDisplayAmount = 0.0;
    double bigWinAnimScale = 1.0;
    double bigWinAnimScaleX = 1.0;
    double bigWinAnimScaleY = 1.0;
    bool summaryVisible = false;
    double summaryAmount = 0.0;
    double summaryBet = 0.0;
};

// One overlay's content: an animation with an amount over it, behind it a veil.
struct OverlayContent {
    QColor veil;
    QString amount;
    QString key;
    QString type;
    QString animationUrl;
    int textOffsetY = 0;
    int textScale = 100;
    double scale = 1.0;
    double scaleX = 1.0;
    double scaleY = 1.0;
    // The line under the amount; empty for none.
    QString belowAmount;
};

// The overlays shown now, bottom first (award, big win, summary).
QList<OverlayContent> visibleOverlays(const GameModel& game, const OverlayValues& values);

// The game's text colour setting of an overlay type.
QString textColorSpecForAnimType(const GameModel& game, const QString& type);
// A setting that names a picture (trimmed, it begins "http", "/" or "data:image").
bool isTextColorImage(const QString& setting);
// The amount's fill colour for a colour setting: the parsed colour, else white for the award and
// gold for the others.
QColor amountColour(const QString& setting, const QString& type);
// An overlay's scale: one that is not above 0 counts as 1.
double overlayScaleOr1(double scale);
// The text layer's uniform scale from its percent; a percent that is not above 0 counts as 100.
double textScaleFactor(int percent);

// Where the text layer's pieces sit in the overlay box (units of the 800 x 342.4 box, its centre
// at the origin): the amount over the line under it (when there is one) in a column, moved down
// by the offset and then scaled about the column's centre.
struct OverlayTextLayout {
    QRectF column;
    QRectF amount;
    QRectF below;
};
OverlayTextLayout overlayTextLayout(const QSizeF& amount, const QSizeF& below, int offsetY, int textScalePercent);

// The amount view and the line under it, each a size in box units and a painting step that draws
// it at a top-left corner; density is device pixels per box unit at full size.
struct OverlayTextViews {
    QSizeF amountSize;
    std::function<void(QPainter&, const QPointF&)> paintAmount;
    QSizeF belowSize;
    std::function<void(QPainter&, const QPointF&)> paintBelow;
};

// Device pixels per unit of the overlay box once it has fully entered.
double overlayTextDensity(const CanvasFit& fit, const OverlayContent& overlay, double devicePixelRatio);

// Paints one overlay over the whole page at progress t of the entrance: the veil, then (for a
// non-empty animation address) the animation contained in the box and scaled by scale x / y about
// its centre, the text layer over it, all scaled by the overlay's scale about the page centre.
void paintAdminAnimOverlay(QPainter& painter, const CanvasFit& fit, const QSizeF& page, const OverlayContent& overlay,
                           double t, AnimationPlayback* animation, const OverlayTextViews& text);

} // namespace gameplay
