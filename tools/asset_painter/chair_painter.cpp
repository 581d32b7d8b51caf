/*
 * Paints the chair picture on a 290 x 310 canvas, back to front: a floor shadow, the gold
 * pedestal, the velvet seat, two armrests, the gilded backrest with its tufted velvet panel, and a
 * crest on top. The helpers build the backrest outline at any inset and fill shapes with one fixed
 * radial velvet gradient. The order of drawing makes the overlaps: the seat goes down before the
 * back, so the back hides its middle and the cushion shows at both sides.
 */
#include "chair_painter.h"

#include "pagoda_painter.h"
#include "paint_kit.h"

#include <QPainter>

namespace {

// Builds the backrest outline shrunk towards the middle by `inset`. The sides move in by the full
// inset, the shoulders by 0.7 of it, and the bottom corners rise by half of it. With inset 13 the
// bottom-left corner goes from (62, 228) to (75, 221.5), so the velvet panel sits inside a gold
// rim about 13 px wide.
QPainterPath backrest(qreal inset)
{
    QPainterPath path;
    path.moveTo(62 + inset, 228 - inset * 0.5);
    path.cubicTo(QPointF(48 + inset, 150), QPointF(44 + inset, 62 + inset * 0.5),
                 QPointF(82 + inset * 0.7, 30 + inset));
    path.quadTo(QPointF(145, 6 + inset * 1.6), QPointF(208 - inset * 0.7, 30 + inset));
    path.cubicTo(QPointF(246 - inset, 62 + inset * 0.5), QPointF(242 - inset, 150),
                 QPointF(228 - inset, 228 - inset * 0.5));
    path.quadTo(QPointF(145, 240 - inset), QPointF(62 + inset, 228 - inset * 0.5));
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(QPointF c, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// The gradient is darkest at distance `reach` from `light`; parts of the shape farther away keep
// the last stop's colour, because Qt gradients pad by default.
void velvet(QPainter& p, const QPainterPath& shape, QPointF light, qreal reach)
{
    QRadialGradient g(light, reach);
    g.setColorAt(0.0, QColor(0xE8343A));
    g.setColorAt(0.45, QColor(0xA00E16));
    g.setColorAt(1.0, QColor(0x3A0206));
    p.fillPath(shape, g);
}

} // namespace

QImage ChairPainter::chair()
{
    QImage image = PaintKit::canvas(QSize(290, 310));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    PaintKit::blurredFill(p, ellipse(QPointF(145, 294), 96, 12), QColor(0, 0, 0, 170), 10);
    // pedestal
    p.setPen(QPen(QColor(0x3A1800), 1.5));
    p.setBrush(PaintKit::gold(QPointF(0, 278), QPointF(0, 304)));
    p.drawPath(ellipse(QPointF(145, 290), 70, 13));
    p.setBrush(PaintKit::cylinderGold(130, 160));
    p.drawRect(QRectF(130, 222, 30, 66));
    // Two collars at y 236 and 270, 6 px wider than the 30 px column on each side (124 to 166
    // against 130 to 160).
    for (const qreal y : {236.0, 270.0})
        p.drawRoundedRect(QRectF(124, y, 42, 9), 4, 4);
    // seat cushion showing on both sides of the back
    const QPainterPath seat = ellipse(QPointF(145, 214), 118, 30);
    PaintKit::blurredFill(p, seat, QColor(0, 0, 0, 140), 8, QPointF(0, 6));
    velvet(p, seat, QPointF(110, 200), 150);
    p.setBrush(Qt::NoBrush);
    PaintKit::strokeGold(p, seat, 4);
    // armrests
    for (const int dir : {-1, 1}) {
        QPainterPath arm;
        // x is 33 for the left arm and 257 for the right. Each arm rises from seat level at y 222
        // and curls inwards to (x - dir * 22, 150), which gives 55 and 235, where a gold knob is
        // drawn.
        const qreal x = 145 + dir * 112;
        arm.moveTo(x, 222);
        arm.cubicTo(QPointF(x + dir * 6, 190), QPointF(x - dir * 2, 160), QPointF(x - dir * 22, 150));
        PaintKit::strokeGold(p, arm, 10);
        p.setPen(Qt::NoPen);
        p.setBrush(PaintKit::gold(QPointF(0, 140), QPointF(0, 160)));
        p.drawEllipse(QPointF(x - dir * 22, 150), 9, 9);
    }
    // tufted velvet back in a gilded frame
    const QPainterPath outer = backrest(0);
    const QPainterPath inner = backrest(13);
    PaintKit::blurredFill(p, outer, QColor(0, 0, 0, 160), 12, QPointF(0, 8));
    p.setPen(QPen(QColor(0x3A1800), 2));
    p.setBrush(PaintKit::gold(QPointF(40, 10), QPointF(250, 230)));
    p.drawPath(outer);
    PaintKit::innerBevel(p, outer, 3, 4, QColor(255, 250, 220, 200), QColor(80, 30, 0, 150));
    velvet(p, inner, QPointF(120, 70), 210);
    // The clip keeps the quilting lines, buttons and sheen inside the velvet panel; restore()
    // lifts it again before the inner bevel.
    p.save();
    p.setClipPath(inner);
    p.setPen(QPen(QColor(40, 0, 4, 120), 3));
    // Each line runs 200 px sideways over 400 px down, and lines are spaced 34 px apart. The two
    // slopes cross at y = 26 + 34k, so the diamond grid lines up with the button rows below.
    // Running i from -8 to 8 covers the whole panel width at every height.
    for (int i = -8; i <= 8; ++i) {
        p.drawLine(QPointF(145 + i * 34 - 200, 0), QPointF(145 + i * 34 + 200, 400));
        p.drawLine(QPointF(145 + i * 34 + 200, 0), QPointF(145 + i * 34 - 200, 400));
    }
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 8; ++row) {
        for (int col = -4; col <= 4; ++col) {
            // Buttons lie 34 px apart, and odd rows shift by 17 px. That puts each button in the
            // middle of a diamond rather than on a crossing: the diamond with its top at (162, 26)
            // has its centre at (162, 60), where a row-1 button sits.
            const QPointF at(145 + col * 34 + (row % 2 ? 17 : 0), 26 + row * 34);
            p.setBrush(QColor(0x5A2C00));
            p.drawEllipse(at, 4.5, 4.5);
            p.setBrush(QColor(0xFFE49A));
            p.drawEllipse(at - QPointF(1, 1), 2.4, 2.4);
        }
    }
    // A soft vertical highlight 90 px wide, clear at x 60 and x 150 and strongest at x 105.
    QLinearGradient sheen(QPointF(60, 0), QPointF(150, 0));
    sheen.setColorAt(0, QColor(255, 160, 160, 0));
    sheen.setColorAt(0.5, QColor(255, 170, 170, 50));
    sheen.setColorAt(1, QColor(255, 160, 160, 0));
    p.fillRect(QRectF(60, 0, 90, 240), sheen);
    p.restore();
    PaintKit::innerBevel(p, inner, 4, 8, QColor(0, 0, 0, 120), QColor(255, 180, 170, 50));
    // a small gilded crest on top
    const QPainterPath crest = PagodaPainter::roofTier(145, 30, 92, 18);
    p.setPen(QPen(QColor(0x3A1800), 1.5));
    p.setBrush(PaintKit::cylinderGold(99, 191));
    p.drawPath(crest);
    PaintKit::glint(p, QPointF(145, 4), 10, QColor(255, 255, 240, 220));
    return image;
}
