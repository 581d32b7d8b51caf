#pragma once

#include "screens/game/canvas/bar_readouts.h"

#include <QImage>
#include <QTransform>

class AnimationPlayback;
class GameModel;
class QPainter;

namespace gameplay {

class HitMap;
struct BottomBarLayout;

// The control bar along the canvas's bottom edge: its surface, the bet control, the info box,
// the max-bet and the spin button. Paints in canvas content units and registers the controls
// that take input now in the hit map (toPage maps content units to the page).
class BottomBarPainter final {
public:
    struct Input {
        const GameModel& game;
        const BarValues& values;
        const QString& statusMessage;
        bool customFont = false;
        // Resolved pictures: whether an address is set, and the picture (null while loading or
        // failed).
        bool hasBarPicture = false;
        const QImage& barPicture;
        bool hasSpinPicture = false;
        bool spinPictureFailed = false;
        const QImage& spinPicture;
        // The info box's picture or frame sequence, when its address is set.
        AnimationPlayback* infoBackground = nullptr;
    };

    // Where the bet (coin value) and spin buttons are on the page, whether they take input or not.
    struct Anchors {
        QRectF betButton;
        QRectF spinButton;
    };

    static Anchors paint(QPainter& painter, const Input& input, HitMap& hits, const QTransform& toPage);

private:
    static void paintSurface(QPainter& painter, const Input& input, const BottomBarLayout& layout);
    static QRectF paintBetControl(QPainter& painter, const Input& input, const BottomBarLayout& layout,
                                  HitMap& hits, const QTransform& toPage);
    static void paintInfoBox(QPainter& painter, const Input& input, const BottomBarLayout& layout);
    static void paintMaxBet(QPainter& painter, const Input& input, const BottomBarLayout& layout, HitMap& hits,
                            const QTransform& toPage);
    static QRectF paintSpinButton(QPainter& painter, const Input& input, const BottomBarLayout& layout, HitMap& hits,
                                const QTransform& toPage);
};

} // namespace gameplay
