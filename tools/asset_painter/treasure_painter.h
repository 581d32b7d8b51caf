#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// Gold coins and boat-shaped gold ingots: the balance badge icons and scattered treasure.
class TreasurePainter final {
public:
    TreasurePainter() = delete;

    enum class Emblem { Stupa, Star };

    static QImage coin();     // withdraw panel and badge fallback, shown 26 to 35 px
    static QImage topCoin();  // top bar badge, shown 26 px
    static QImage ingot();    // badge fallback, shown 26 px
    static QImage topIngot(); // top bar badge, shown 26 px

    // `tilt` squashes the coin vertically (1 = face on) for coins seen at an angle.
    static void paintCoin(QPainter& p, QPointF centre, qreal radius, Emblem emblem, qreal tilt = 1.0);
    static void paintIngot(QPainter& p, const QRectF& box);
};
