#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;

// Round glowing hall buttons, drawn at twice the size they are shown.
class ButtonPainter final {
public:
    ButtonPainter() = delete;

    static QImage backButton(); // shown 50 and 75 px
    static QImage rightArrow(); // shown in a 70 and 80 px circle; the left arrow is its mirror
    static QImage service();    // shown 70 px
    static QImage withdraw();   // shown 60 px
    static QImage bind();       // shown 80 px
    static QImage vip();        // shown 80 px

private:
    // A bevelled disc: gold rim, glossy face of `light` to `dark`, soft shadow below.
    static void orb(QPainter& p, QPointF centre, qreal radius, const QColor& light, const QColor& dark);
    // A red banner with folded ends holding a label.
    static void ribbon(QPainter& p, const QRectF& box, const QString& label, qreal fontSize);
    static void emblem(QPainter& p, const QPainterPath& shape, const QColor& light, const QColor& dark);
};
