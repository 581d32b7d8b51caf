/*
 * Paints the curtain cloud on a 1600 x 580 canvas as six overlapping banks of puffs. Each bank
 * gets a blurred underlay, a vertical gradient, a warm glow, a gold outline and three gold curls.
 * Afterwards the bottom edge is scalloped by erasing ellipses and the whole picture is blurred by
 * 1 px. The random generator has a fixed seed, so every run gives the same picture. Because bank()
 * and curtain() draw from the same generator, adding or reordering any call changes every shape
 * after it.
 */
#include "cloud_painter.h"

#include "paint_kit.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>

namespace {

// Returns a value in [lo, hi): generateDouble() yields a value in [0, 1).
qreal between(QRandomGenerator& rng, qreal lo, qreal hi)
{
    return lo + (hi - lo) * rng.generateDouble();
}

// One bank of cloud: a scalloped top, puffy rounded ends and a body reaching `bottom`.
QPainterPath bank(qreal top, qreal bottom, qreal left, qreal right, QRandomGenerator& rng)
{
    QPainterPath path;
    // Winding fill joins overlapping ellipses into one area; odd-even fill would punch holes where
    // two ellipses overlap. simplified() then merges everything into one outline, so the gold
    // stroke traces only the outer edge.
    path.setFillRule(Qt::WindingFill);
    const qreal depth = bottom - top;
    // Puffs run from 0.3 x depth inside each end. The step of at most 1.9 r always keeps
    // neighbours overlapping. In the worst case, r = 0.55 depth followed by r = 0.32 depth, the
    // first puff leaves a gap of 0.36 depth, and the next puff's half-width of 1.25 x 0.32 = 0.4
    // depth covers it.
    qreal x = left + depth * 0.3;
    while (x < right - depth * 0.3) {
        const qreal r = between(rng, 0.32, 0.55) * depth;
        path.addEllipse(QPointF(x, top + r * 0.95 + between(rng, 0, depth * 0.08)), r * 1.25, r);
        x += r * between(rng, 1.3, 1.9);
    }
    const qreal cap = depth * 0.5;
    path.addEllipse(QPointF(left + cap, top + depth * 0.55), cap, cap * 0.9);
    path.addEllipse(QPointF(right - cap, top + depth * 0.55), cap, cap * 0.9);
    // The body fills the lower 60 % of the bank under the scalloped top, between the two end caps.
    path.addRoundedRect(QRectF(left + cap * 0.4, top + depth * 0.4, right - left - cap * 0.8, depth * 0.6),
                        cap * 0.4, cap * 0.4);
    return path.simplified();
}

// An auspicious-cloud curl: a short gold spiral on a puff.
void curl(QPainter& p, QPointF centre, qreal size)
{
    // 41 points trace 1.3 turns, from angle 0.9 pi to 3.5 pi. The radius shrinks from `size` to
    // 0.22 x size, and the height is squashed to 0.8.
    QPainterPath spiral;
    const int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = static_cast<qreal>(i) / steps;
        const qreal a = M_PI * 0.9 + t * M_PI * 2.6;
        const qreal rr = size * (1.0 - 0.78 * t);
        const QPointF pt = centre + QPointF(std::cos(a) * rr, std::sin(a) * rr * 0.8);
        if (i == 0)
            spiral.moveTo(pt);
        else
            spiral.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(214, 150, 60, 150), size * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(spiral);
}

} // namespace

QImage CloudPainter::curtain()
{
    const qreal w = 1600;
    const qreal h = 580;
    QImage image = PaintKit::canvas(QSize(static_cast<int>(w), static_cast<int>(h)));
    QRandomGenerator rng(2024);
    {
        // The painter lives in this block, so painting ends before blur() changes the image.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // banks from the back (top) to the front (bottom); each covers the shaded foot of the one
        // above it, which leaves the layered look of a cloud sea
        const int banks = 6;
        // step is 520 / 6, about 86.7 px. Each bank is 1.9 steps deep, about 165 px, so it runs
        // well under the next bank's top. The last bank instead stretches to 8 px above the
        // bottom, at y 572.
        const qreal step = (h - 60) / banks;
        QVector<QPainterPath> shapes;
        for (int i = 0; i < banks; ++i) {
            const qreal top = 4 + i * step;
            const qreal bottom = i + 1 == banks ? h - 8 : top + step * 1.9;
            const qreal left = between(rng, 6, 76);
            const qreal right = w - between(rng, 6, 76);
            const QPainterPath shape = bank(top, bottom, left, right, rng);
            shapes.push_back(shape);
            PaintKit::blurredFill(p, shape, QColor(120, 40, 60, 70), 14, QPointF(0, -6));
            QLinearGradient fill(QPointF(0, top), QPointF(0, bottom));
            fill.setColorAt(0.00, QColor(0xFFFFFF));
            fill.setColorAt(0.30, QColor(0xFFF1DA));
            fill.setColorAt(0.72, QColor(0xF6CDB8));
            fill.setColorAt(1.00, QColor(0xD58C9A));
            p.fillPath(shape, fill);
            // The glow's centre falls anywhere between 20 % and 80 % of the width, so each bank is
            // lit in a different place.
            QRadialGradient glow(QPointF(w * between(rng, 0.2, 0.8), top + step * 0.4), w * 0.4);
            glow.setColorAt(0, QColor(255, 214, 130, 110));
            glow.setColorAt(1, QColor(255, 236, 190, 0));
            p.fillPath(shape, glow);
            p.setPen(QPen(QColor(222, 168, 92, 150), 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawPath(shape);
            for (int k = 0; k < 3; ++k)
                curl(p, QPointF(between(rng, 120, w - 120), top + step * between(rng, 0.55, 0.9)),
                     step * 0.28);
        }
        // the bottom edge is scalloped as well, for the upper curtain whose foot may show
        p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        // With DestinationOut, the black brush erases whatever lies under it. The ellipses are
        // centred 52 px below the bottom with a vertical radius of 60, so each one cuts a dip at
        // most 8 px deep. Their 70 px horizontal radius at a 150 px spacing leaves 10 px points
        // between the dips, for example from x 145 to 155.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (qreal x = 0; x < w; x += 150)
            p.drawEllipse(QPointF(x + 75, h + 52), 70, 60);
    }
    PaintKit::blur(image, 1);
    return image;
}
