#pragma once

#include "picture_text.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QVector>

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

    // The texts each button carries, as its picture places them.
    static QVector<PictureText> serviceTexts();
    static QVector<PictureText> withdrawTexts();
    static QVector<PictureText> bindTexts();
    static QVector<PictureText> vipTexts();

private:
    // A bevelled disc: gold rim, glossy face of `light` to `dark`, soft shadow below.
    static void orb(QPainter& p, QPointF centre, qreal radius, const QColor& light, const QColor& dark);
    // The lines of a ribbon's label, stacked and centred on its band; a line wider than the
    // band's face is shrunk to it.
    static QVector<PictureText> ribbonTexts(const QRectF& band, const QStringList& lines, qreal fontSize);
    static qreal ribbonBorder(const QRectF& band);
    // A red banner with folded ends, `fold` deep (by default a third of its height), holding
    // `texts`.
    static void ribbon(QPainter& p, const QRectF& band, const QVector<PictureText>& texts, qreal fold = 0);
    static void emblem(QPainter& p, const QPainterPath& shape, const QColor& light, const QColor& dark);
};
