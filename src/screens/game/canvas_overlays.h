#pragma once

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

class AnimationPlayerRegistry;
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

// Paints one overlay over the whole page at progress t of the entrance; its animation is taken
// from the registry by its key.
void paintOverlay(QPainter& painter, const CanvasFit& fit, const QSizeF& page, const OverlayContent& overlay,
                  const GameModel& game, double t, bool customFont, AnimationPlayerRegistry& players);

} // namespace gameplay
