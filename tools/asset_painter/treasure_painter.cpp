/*
 * Paints gold coins and boat-shaped ingots with QPainter and wraps them as small square icons.
 * paintCoin and paintIngot draw into any painter at a given centre or box, layering a blurred drop
 * shadow, gold fills, a bevel and highlights; their glints are added after the painter's state is
 * restored. Each of the four icon functions makes a fixed-size antialiased canvas through the
 * local icon helper and calls one of the two painters scaled to that size.
 */
#include "treasure_painter.h"

#include "pagoda_painter.h"
#include "paint_kit.h"

#include <QPainter>
#include <QtMath>

#include <functional>

namespace {

QPainterPath circle(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// Calls `draw` with the image side as a qreal, so shapes can be placed in fractions of the size.
QImage icon(int size, const std::function<void(QPainter&, qreal)>& draw)
{
    QImage image = PaintKit::canvas(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, size);
    return image;
}

} // namespace

void TreasurePainter::paintCoin(QPainter& p, QPointF centre, qreal radius, Emblem emblem, qreal tilt)
{
    p.save();
    p.translate(centre);
    // Everything until restore() is in coin units around the origin and squashed by `tilt`, the
    // shadow included.
    p.scale(1.0, tilt);
    const QPointF o(0, 0);
    const qreal r = radius;
    // The shadow is blurred by 12% of the radius, at least 1, and dropped by 8% of the radius.
    PaintKit::blurredFill(p, circle(o, r), QColor(40, 10, 0, 120), std::max(1, static_cast<int>(r * 0.12)),
                          QPointF(0, r * 0.08));
    // thick rim
    p.setPen(QPen(QColor(0x5A3000), std::max(0.8, r * 0.04)));
    p.setBrush(PaintKit::gold(QPointF(-r, -r), QPointF(r, r)));
    p.drawEllipse(o, r, r);
    // reeded edge
    p.setPen(QPen(QColor(120, 70, 0, 120), std::max(0.6, r * 0.025)));
    // Both icons here have radii above 20 (32.4 and 23.4), so 28 reeds appear only when paintCoin
    // is called with a radius of 20 or less.
    const int reeds = r > 20 ? 48 : 28;
    for (int i = 0; i < reeds; ++i) {
        const qreal a = 2 * M_PI * i / reeds;
        const QPointF d(std::cos(a), std::sin(a));
        p.drawLine(d * r * 0.9, d * r * 0.98);
    }
    // sunken face
    const qreal fr = r * 0.76;
    // The face runs from dark at the upper left to light at the lower right, so it reads as
    // recessed.
    QLinearGradient face(QPointF(-fr, -fr), QPointF(fr, fr));
    face.setColorAt(0.0, QColor(0x9A5A06));
    face.setColorAt(0.5, QColor(0xC88A1C));
    face.setColorAt(1.0, QColor(0xF0C458));
    p.setPen(QPen(QColor(0x7A4200), std::max(0.8, r * 0.035)));
    p.setBrush(face);
    p.drawEllipse(o, fr, fr);
    // embossed emblem
    QPainterPath mark;
    if (emblem == Emblem::Stupa) {
        const QRectF box(-fr * 0.56, -fr * 0.78, fr * 1.12, fr * 1.45);
        mark = PagodaPainter::outline(PagodaPainter::stupaParts(box));
    } else {
        mark = PaintKit::star(o, fr * 0.72, fr * 0.3, 5);
    }
    // The emblem's shadow falls down and to the right, which makes the emblem look raised once its
    // fill and bevel go on.
    PaintKit::blurredFill(p, mark, QColor(90, 40, 0, 150), std::max(1, static_cast<int>(r * 0.05)),
                          QPointF(r * 0.03, r * 0.05));
    p.setPen(QPen(QColor(0x6A3400), std::max(0.7, r * 0.035)));
    QLinearGradient bright(QPointF(0, -fr), QPointF(0, fr));
    bright.setColorAt(0, QColor(0xFFFBE0));
    bright.setColorAt(0.5, QColor(0xFFD968));
    bright.setColorAt(1, QColor(0xF0B030));
    p.setBrush(bright);
    p.drawPath(mark);
    PaintKit::innerBevel(p, mark, std::max(0.8, r * 0.04), std::max(1, static_cast<int>(r * 0.04)),
                         QColor(255, 255, 230, 210), QColor(110, 55, 0, 170));
    if (emblem == Emblem::Star) {
        QRadialGradient gem(QPointF(-fr * 0.06, -fr * 0.08), fr * 0.2);
        gem.setColorAt(0, QColor(0xFF9A9A));
        gem.setColorAt(0.5, QColor(0xE01020));
        gem.setColorAt(1, QColor(0x700008));
        p.setBrush(gem);
        p.setPen(QPen(QColor(0x6A3000), std::max(0.6, r * 0.02)));
        p.drawEllipse(o, fr * 0.17, fr * 0.17);
    }
    // gloss
    QPainterPath gloss;
    gloss.addEllipse(QRectF(-r * 0.78, -r * 0.9, r * 1.3, r * 0.9));
    // Clipping the gloss to 0.95 of the radius keeps it off the dark rim line.
    gloss = gloss.intersected(circle(o, r * 0.95));
    QLinearGradient shine(QPointF(0, -r), QPointF(0, 0));
    shine.setColorAt(0, QColor(255, 255, 245, 120));
    shine.setColorAt(1, QColor(255, 255, 245, 0));
    p.setBrush(shine);
    p.setPen(Qt::NoPen);
    p.drawPath(gloss);
    // Restoring first keeps the glint unsquashed; its vertical offset is multiplied by tilt by
    // hand so it lands on the squashed coin.
    p.restore();
    PaintKit::glint(p, centre + QPointF(-r * 0.45, -r * 0.5 * tilt), r * 0.38, QColor(255, 255, 240, 230));
}

void TreasurePainter::paintIngot(QPainter& p, const QRectF& box)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const qreal x = box.left();
    const qreal y = box.top();
    p.save();
    QPainterPath body;
    body.moveTo(x + 0.02 * w, y + 0.34 * h);
    body.quadTo(QPointF(x + 0.10 * w, y + 0.40 * h), QPointF(x + 0.2 * w, y + 0.5 * h));
    body.quadTo(QPointF(x + 0.5 * w, y + 0.58 * h), QPointF(x + 0.8 * w, y + 0.5 * h));
    body.quadTo(QPointF(x + 0.9 * w, y + 0.40 * h), QPointF(x + 0.98 * w, y + 0.34 * h));
    body.quadTo(QPointF(x + 0.96 * w, y + 0.62 * h), QPointF(x + 0.80 * w, y + 0.82 * h));
    // The control point at the box bottom puts the hull's lowest point at 0.91 of the height (0.25
    // * 0.82 + 0.5 * 1 + 0.25 * 0.82).
    body.quadTo(QPointF(x + 0.5 * w, y + 1.0 * h), QPointF(x + 0.20 * w, y + 0.82 * h));
    body.quadTo(QPointF(x + 0.04 * w, y + 0.62 * h), QPointF(x + 0.02 * w, y + 0.34 * h));
    body.closeSubpath();
    QPainterPath dome;
    // Dome and brim are ellipses over the body's middle; the shadow uses the body united with the
    // dome, so the dome's top casts a shadow too.
    dome.addEllipse(QRectF(x + 0.27 * w, y + 0.16 * h, 0.46 * w, 0.52 * h));
    QPainterPath brim;
    brim.addEllipse(QRectF(x + 0.16 * w, y + 0.38 * h, 0.68 * w, 0.22 * h));
    PaintKit::blurredFill(p, body.united(dome), QColor(40, 10, 0, 130),
                          std::max(1, static_cast<int>(w * 0.04)), QPointF(0, h * 0.05));
    const QPen seam(QColor(0x5A3000), std::max(0.8, w * 0.018));
    p.setPen(seam);
    p.setBrush(PaintKit::gold(box.topLeft(), box.bottomLeft()));
    // The parts are drawn in the order body, brim, dome, so the dome sits over the brim's dark
    // inside; all three are edged with the same seam pen.
    p.drawPath(body);
    QLinearGradient inner(QPointF(x, y + 0.38 * h), QPointF(x, y + 0.6 * h));
    inner.setColorAt(0, QColor(0x8A4C00));
    inner.setColorAt(1, QColor(0xE0A030));
    p.setBrush(inner);
    p.drawPath(brim);
    QRadialGradient domeFill(QPointF(x + 0.44 * w, y + 0.3 * h), 0.32 * w);
    domeFill.setColorAt(0, QColor(0xFFFBE0));
    domeFill.setColorAt(0.35, QColor(0xFFD766));
    domeFill.setColorAt(0.8, QColor(0xC8820E));
    domeFill.setColorAt(1, QColor(0x8A5000));
    p.setBrush(domeFill);
    p.drawPath(dome);
    PaintKit::innerBevel(p, body, std::max(0.8, w * 0.025), std::max(1, static_cast<int>(w * 0.03)),
                         QColor(255, 250, 220, 200), QColor(90, 40, 0, 150));
    p.restore();
    // A large glint on the dome and a small one near the right tip.
    PaintKit::glint(p, QPointF(x + 0.4 * w, y + 0.26 * h), w * 0.16, QColor(255, 255, 240, 235));
    PaintKit::glint(p, QPointF(x + 0.86 * w, y + 0.42 * h), w * 0.09, QColor(255, 255, 240, 200));
}

QImage TreasurePainter::coin()
{
    // Radius 0.45 * 72 = 32.4; the centre sits 1 px above the middle, which offsets the shadow
    // dropping 8% of the radius.
    return icon(
        72, [](QPainter& p, qreal s) { paintCoin(p, QPointF(s / 2, s / 2 - 1), s * 0.45, Emblem::Stupa); });
}

QImage TreasurePainter::topCoin()
{
    return icon(
        52, [](QPainter& p, qreal s) { paintCoin(p, QPointF(s / 2, s / 2 - 1), s * 0.45, Emblem::Star); });
}

QImage TreasurePainter::ingot()
{
    return icon(64,
                [](QPainter& p, qreal s) { paintIngot(p, QRectF(s * 0.03, s * 0.12, s * 0.94, s * 0.74)); });
}

QImage TreasurePainter::topIngot()
{
    return icon(52, [](QPainter& p, qreal s) {
        // a small round plate behind the ingot so it fills the badge's circle like the coin does
        QRadialGradient plate(QPointF(s * 0.45, s * 0.4), s * 0.55);
        plate.setColorAt(0, QColor(0xC0141C));
        plate.setColorAt(0.8, QColor(0x6A0008));
        plate.setColorAt(1, QColor(0x3A0004));
        p.setPen(QPen(QBrush(PaintKit::gold(QPointF(0, 0), QPointF(s, s))), s * 0.06));
        p.setBrush(plate);
        // A ring pen 0.06 * s wide on radius 0.44 * s reaches 0.47 * s, inside the 0.5 * s
        // half-side.
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.44, s * 0.44);
        paintIngot(p, QRectF(s * 0.13, s * 0.24, s * 0.74, s * 0.56));
    });
}
