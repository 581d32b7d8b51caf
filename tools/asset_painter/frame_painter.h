#pragma once

#include <QImage>
#include <QRectF>

class QPainter;

// Frames the client stretches over its own boxes: dialog panels, the game card frame and the
// loading bar. Every one is drawn so that uneven stretching keeps it looking right.
class FramePainter final {
public:
    FramePainter() = delete;

    // Dialog panel, stretched over boxes from 320 x 360 to 950 x 620; the title plate covers the
    // top centre, the content sits inside the gold border. Text rows 45 px below the top edge or
    // 15 px from the other edges sit on the plain lacquer, clear of roof and border.
    static QImage dialog();
    // Customer-service variant: the same panel under a jade temple roof.
    static QImage serviceDialog();
    // Card frame with a clear middle where the game thumbnail shows through.
    static QImage gameCard();
    // Bar frame of 45 % of the window by 50 px; the fill is drawn 12 px in from the ends, 10 px in
    // from the top and bottom.
    static QImage loadingBarFrame();
    // Bar fill, stretched over the filled share of the bar.
    static QImage loadingBarFill();

private:
    enum class Roof { Gold, Jade };
    static QImage panel(Roof roof, const QColor& bodyLight, const QColor& bodyDark);
    static void roofCrest(QPainter& p, const QRectF& area, Roof roof);
    static void tier(QPainter& p, qreal cx, qreal bottom, qreal width, qreal height, Roof roof);
    static void cornerLotus(QPainter& p, QPointF corner, qreal size, qreal rotation);
};
