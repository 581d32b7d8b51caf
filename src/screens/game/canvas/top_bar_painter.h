#pragma once

#include "screens/game/canvas/bar_readouts.h"
#include "screens/game/canvas/paint.h"

#include <QImage>
#include <QList>
#include <QTransform>

class GameModel;
class QPainter;

namespace gameplay {

class HitMap;

// The top of the canvas: the band under the reel group, the top bar picture with the credit,
// bet and win read-outs above it, and the invisible menu button. The painter's transform maps
// canvas content units; toPage maps them to the page for the hit map.
class TopBarPainter final {
public:
    struct Input {
        const GameModel& game;
        const BarValues& values;
        bool customFont = false;
        // The top bar picture, null while loading or failed.
        const QImage& picture;
        // The top bar address resolves to something.
        bool hasTopBar = false;
    };

    static void paintBand(QPainter& painter, const GameModel& game);
    static void paintTopBar(QPainter& painter, const Input& input);
    // Registers the menu button; it takes taps also while spinning (the tap then does nothing).
    static void registerMenuButton(HitMap& hits, const GameModel& game, const QTransform& toPage);

private:
    // The lines the three read-outs share, so that their titles and values line up.
    struct ReadoutLines {
        canvas_paint::LineFit title;
        canvas_paint::LineFit value;
    };
    static ReadoutLines readoutLines(const QList<Readout>& readouts, bool customFont);
    static void paintReadout(QPainter& painter, const QRectF& space, const Readout& readout, const Input& input,
                             const ReadoutLines& lines);
    static void paintCoin(QPainter& painter, const QRectF& box);
};

} // namespace gameplay
