/*
 * Draws background scenery straight onto the caller's painter in its current coordinates, one
 * static routine per element. Most routines save and restore the painter, so their pen, brush,
 * clip and transform changes stay local. Each routine given a seed builds its own QRandomGenerator
 * from it, so equal seeds and arguments repeat a picture exactly, and the order of draws from that
 * generator is part of the result. Blurred parts go through PaintKit::softLayer or
 * PaintKit::blurredFill, and temple shapes come from PagodaPainter.
 */
#include "scene_painter.h"

#include "pagoda_painter.h"
#include "paint_kit.h"

#include <QPainter>
#include <QRandomGenerator>
#include <QtMath>

#include <algorithm>

namespace {

// Clamping lets callers pass scaled alphas such as a * 0.6 without leaving the 0 to 1 range.
QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(std::clamp(alpha, 0.0, 1.0));
    return c;
}

// Gives a value in [lo, hi); every call advances rng, which shifts all later draws from it.
qreal uniform(QRandomGenerator& rng, qreal lo, qreal hi)
{
    return lo + (hi - lo) * rng.generateDouble();
}

} // namespace

void ScenePainter::sky(QPainter& p, const QRectF& area, const QGradientStops& stops)
{
    QLinearGradient g(area.topLeft(), area.bottomLeft());
    g.setStops(stops);
    p.fillRect(area, g);
}

void ScenePainter::radiance(QPainter& p, QPointF centre, qreal radius, const QColor& core,
                            const QColor& outer)
{
    // Full core at the centre, the outer colour by 35% of the radius, and transparent at the rim.
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, core);
    g.setColorAt(0.35, outer);
    g.setColorAt(1.0, withAlpha(outer, 0));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

void ScenePainter::sunburst(QPainter& p, QPointF centre, qreal length, int rays, const QColor& color)
{
    PaintKit::softLayer(p, 10, [&](QPainter& lp) {
        QPainterPath path;
        for (int i = 0; i < rays; ++i) {
            // Even rays are about twice as wide as odd ones: with 12 rays, 30° apart, an even ray
            // spans about 12.6° and an odd one about 6.6°.
            const qreal a = 2 * M_PI * i / rays;
            const qreal half = (i % 2 == 0 ? 0.42 : 0.22) * M_PI / rays;
            path.moveTo(centre);
            path.lineTo(centre + QPointF(std::cos(a - half), std::sin(a - half)) * length);
            path.lineTo(centre + QPointF(std::cos(a + half), std::sin(a + half)) * length);
            path.closeSubpath();
        }
        // Each ray fades along its length, to 70% of the colour's alpha at a quarter of the length
        // and to transparent at the tip.
        QRadialGradient fade(centre, length);
        fade.setColorAt(0.0, color);
        fade.setColorAt(0.25, withAlpha(color, color.alphaF() * 0.7));
        fade.setColorAt(1.0, withAlpha(color, 0));
        lp.fillPath(path, fade);
    });
}

void ScenePainter::bokeh(QPainter& p, const QRectF& area, int count, quint32 seed, const QColor& color,
                         qreal maxRadius)
{
    QRandomGenerator rng(seed);
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(uniform(rng, area.left(), area.right()), uniform(rng, area.top(), area.bottom()));
        // u^1.6 with u in [0.15, 1) favours small discs; the smallest is about 0.048 of maxRadius.
        const qreal r = maxRadius * std::pow(uniform(rng, 0.15, 1.0), 1.6);
        const qreal a = uniform(rng, 0.25, 0.9) * color.alphaF();
        // The stop at 0.9 is brighter than the centre, which gives each disc a ringed edge.
        QRadialGradient g(c, r);
        g.setColorAt(0.0, withAlpha(color, a * 0.55));
        g.setColorAt(0.75, withAlpha(color, a * 0.35));
        g.setColorAt(0.9, withAlpha(color, a * 0.6));
        g.setColorAt(1.0, withAlpha(color, 0));
        p.setBrush(g);
        p.drawEllipse(c, r, r);
    }
    p.restore();
}

void ScenePainter::templePlain(QPainter& p, qreal horizon, qreal width, quint32 seed, const QColor& body,
                               const QColor& rim, qreal scale)
{
    // One generator feeds the items, then the shore bumps, then each palm lean and pyatthat
    // argument in sorted order; reordering these draws changes the plain for a given seed.
    QRandomGenerator rng(seed);
    struct Item {
        qreal x, foot, size;
        int kind; // 0 stupa, 1 pyatthat, 2 palm
    };
    QVector<Item> items;
    // One item per 24 * scale of width, so 80 items for width 1920 at scale 1.
    const int count = static_cast<int>(width / (24 * scale));
    for (int i = 0; i < count; ++i) {
        // Depth 0 is far: the foot drops up to 16 * scale below the horizon, and size grows with
        // depth cubed from 10 to 72 times scale. A roll of 0-5 gives a stupa, 6-7 a pyatthat and
        // 8-9 a palm.
        const qreal depth = rng.generateDouble();
        const int roll = rng.bounded(10);
        items.push_back({uniform(rng, -20, width + 20), horizon + depth * 16 * scale,
                         (10 + 62 * depth * depth * depth) * scale, roll < 6 ? 0 : (roll < 8 ? 1 : 2)});
    }
    // Far items are drawn first, so nearer ones overlap them.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.foot < b.foot; });
    p.save();
    // the low shore the temples stand on, with clumps of trees along it
    QPainterPath shore;
    // One bump per 18 * scale, rising up to 11.2 * scale above the horizon; the shore is filled
    // before the items so they stand on it.
    shore.moveTo(0, horizon + 22 * scale);
    shore.lineTo(0, horizon);
    for (qreal x = 0; x <= width; x += 18 * scale) {
        const qreal bump = uniform(rng, 0, 7) * scale;
        shore.quadTo(QPointF(x + 9 * scale, horizon - bump * 1.6), QPointF(x + 18 * scale, horizon - 1));
    }
    shore.lineTo(width, horizon + 22 * scale);
    shore.closeSubpath();
    p.fillPath(shore, body);
    for (const Item& item : items) {
        // The rim alpha factor 0.35 + 0.65 * size / (86 * scale) runs from about 0.43 for the
        // smallest item to 0.89 for the largest.
        const QColor rimColor = withAlpha(rim, rim.alphaF() * (0.35 + 0.65 * item.size / (86 * scale)));
        if (item.kind == 2) {
            palm(p, QPointF(item.x, item.foot), item.size * 1.2, uniform(rng, -0.25, 0.25), body);
            continue;
        }
        // The box's bottom edge sits on the foot; the pyatthat gets a second argument of 3 to 5.
        const qreal w = item.kind == 0 ? item.size * 0.62 : item.size * 0.7;
        const QRectF box(item.x - w / 2, item.foot - item.size, w, item.size);
        const auto parts = item.kind == 0 ? PagodaPainter::stupaParts(box)
                                          : PagodaPainter::pyatthatParts(box, 3 + rng.bounded(3));
        PagodaPainter::paint(p, parts, PagodaPainter::Finish::Silhouette, body, rimColor);
    }
    p.restore();
}

void ScenePainter::palm(QPainter& p, QPointF foot, qreal height, qreal lean, const QColor& color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The crown shifts by lean * 0.35 of the height and the trunk's midpoint by lean * 0.05 of it,
    // so the trunk curves.
    const QPointF crown = foot + QPointF(lean * height * 0.35, -height);
    QPainterPath trunk;
    const qreal base = height * 0.035;
    const qreal top = height * 0.018;
    const QPointF bend = foot + QPointF(lean * height * 0.05, -height * 0.5);
    trunk.moveTo(foot + QPointF(-base, 0));
    trunk.quadTo(bend + QPointF(-base * 0.8, 0), crown + QPointF(-top, 0));
    trunk.lineTo(crown + QPointF(top, 0));
    trunk.quadTo(bend + QPointF(base * 0.8, 0), foot + QPointF(base, 0));
    trunk.closeSubpath();
    p.fillPath(trunk, color);
    // a round crown of fan leaves, as on the toddy palms of the plain
    const int fronds = 15;
    for (int i = 0; i < fronds; ++i) {
        // Angles from 1.05π to 1.95π point upward because y grows downward, so the fronds fan over
        // the crown; the parity offset breaks the even spacing.
        const qreal a = M_PI * (1.05 + 0.9 * i / (fronds - 1)) + (i % 2 ? 0.06 : -0.04);
        const qreal len = height * (i % 3 == 0 ? 0.26 : 0.2);
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF normal(-dir.y(), dir.x());
        // Lowering the tip by a quarter of the frond length makes each leaf droop.
        const QPointF tip = crown + dir * len + QPointF(0, len * 0.25);
        QPainterPath leaf;
        leaf.moveTo(crown);
        leaf.quadTo(crown + dir * len * 0.5 + normal * len * 0.16, tip);
        leaf.quadTo(crown + dir * len * 0.5 - normal * len * 0.16, crown);
        p.fillPath(leaf, color);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(crown, height * 0.05, height * 0.045);
    p.restore();
}

void ScenePainter::mist(QPainter& p, const QRectF& band, quint32 seed, const QColor& color)
{
    QRandomGenerator rng(seed);
    // The blur radius is 35% of the band height, for example 70 for a band 200 tall.
    PaintKit::softLayer(p, static_cast<int>(band.height() * 0.35), [&](QPainter& lp) {
        lp.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            const qreal w = uniform(rng, band.width() * 0.15, band.width() * 0.4);
            const qreal h = uniform(rng, band.height() * 0.25, band.height() * 0.6);
            // Each centre stays half an ellipse height inside the band's top and bottom;
            // horizontally, only the centre is bounded.
            const QPointF c(uniform(rng, band.left(), band.right()),
                            uniform(rng, band.top() + h / 2, band.bottom() - h / 2));
            lp.setBrush(withAlpha(color, color.alphaF() * uniform(rng, 0.4, 1.0)));
            lp.drawEllipse(c, w / 2, h / 2);
        }
    });
}

void ScenePainter::vignette(QPainter& p, const QRectF& area, qreal strength)
{
    p.save();
    // Scaling x by width/height stretches the circular gradient into an ellipse with the area's
    // proportions.
    p.translate(area.center());
    p.scale(area.width() / area.height(), 1.0);
    const qreal r = area.height() * 0.78;
    QRadialGradient g(QPointF(0, 0), r);
    // Clear out to 62% of the radius, then darkening to alpha 255 * strength; the gradient's
    // default pad keeps that darkness past the radius and into the corners.
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.62, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, static_cast<int>(255 * strength)));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRect(QRectF(-r * 2, -r * 2, r * 4, r * 4));
    p.restore();
}

void ScenePainter::lantern(QPainter& p, QPointF top, qreal size, const QColor& body)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size * 0.78;
    const QRectF shell(top.x() - w / 2, top.y() + size * 0.14, w, size * 0.72);
    QPainterPath glowPath;
    glowPath.addEllipse(shell);
    // The glow goes down first, so the shell covers its middle and only the halo shows.
    PaintKit::blurredFill(p, glowPath, withAlpha(QColor(0xFF9A30), 0.55), static_cast<int>(size * 0.5), {},
                          size * 0.15);
    QRadialGradient fill(shell.center() - QPointF(w * 0.12, size * 0.08), w * 0.7);
    fill.setColorAt(0.0, body.lighter(175));
    fill.setColorAt(0.45, body);
    fill.setColorAt(1.0, body.darker(220));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(shell);
    p.setPen(QPen(withAlpha(QColor(0x5A0A00), 0.55), std::max(1.0, size * 0.018)));
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i < 4; ++i) {
        const qreal k = i / 4.0;
        p.drawEllipse(QRectF(shell.center().x() - w / 2 * (1 - k), shell.top(), w * (1 - k), shell.height()));
    }
    const QRectF capTop(top.x() - w * 0.3, top.y() + size * 0.08, w * 0.6, size * 0.1);
    const QRectF capBottom(top.x() - w * 0.3, shell.bottom() - size * 0.04, w * 0.6, size * 0.1);
    p.setPen(Qt::NoPen);
    for (const QRectF& cap : {capTop, capBottom}) {
        p.setBrush(PaintKit::cylinderGold(cap.left(), cap.right()));
        p.drawRoundedRect(cap, size * 0.03, size * 0.03);
    }
    p.setPen(QPen(QColor(0x6A3A00), std::max(1.0, size * 0.02)));
    p.drawLine(top + QPointF(0, -size * 2), top + QPointF(0, size * 0.08));
    QPainterPath tassel;
    const qreal tx = top.x();
    const qreal ty = capBottom.bottom();
    tassel.moveTo(tx - size * 0.04, ty);
    tassel.lineTo(tx + size * 0.04, ty);
    tassel.lineTo(tx + size * 0.07, ty + size * 0.34);
    tassel.lineTo(tx - size * 0.07, ty + size * 0.34);
    tassel.closeSubpath();
    p.fillPath(tassel, QColor(0xB01818));
    p.restore();
}

void ScenePainter::lattice(QPainter& p, const QRectF& area, qreal cell, const QColor& line)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Intersecting keeps the pattern inside any clip the caller has set; restore() drops it again.
    p.setClipRect(area, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    p.setPen(QPen(line, std::max(1.0, cell / 40.0)));
    p.setBrush(Qt::NoBrush);
    // The extra columns and rows, together with starting at -1, cover the partial cells at the
    // edges; the clip trims them.
    const int cols = static_cast<int>(area.width() / cell) + 2;
    const int rows = static_cast<int>(area.height() / cell) + 2;
    for (int r = -1; r < rows; ++r) {
        for (int c = -1; c < cols; ++c) {
            // Rows 0.7 * cell apart, with odd rows shifted half a cell, make the diamonds meet tip
            // to tip; r = -1 gives r % 2 == -1, so that row shifts like an odd row.
            const QPointF o(area.left() + c * cell + (r % 2 ? cell / 2 : 0), area.top() + r * cell * 0.7);
            QPainterPath diamond;
            diamond.moveTo(o + QPointF(0, -cell * 0.35));
            diamond.lineTo(o + QPointF(cell * 0.5, 0));
            diamond.lineTo(o + QPointF(0, cell * 0.35));
            diamond.lineTo(o + QPointF(-cell * 0.5, 0));
            diamond.closeSubpath();
            p.drawPath(diamond);
            // a small four-petal lotus in the cell
            for (int k = 0; k < 4; ++k) {
                // Saving per petal keeps the translate and rotate from piling up; rotations of 45
                // + 90k aim the petals along the diagonals.
                p.save();
                p.translate(o);
                p.rotate(45 + 90 * k);
                QPainterPath petal;
                petal.moveTo(0, 0);
                petal.quadTo(QPointF(cell * 0.07, -cell * 0.1), QPointF(0, -cell * 0.17));
                petal.quadTo(QPointF(-cell * 0.07, -cell * 0.1), QPointF(0, 0));
                p.drawPath(petal);
                p.restore();
            }
        }
    }
    p.restore();
}

void ScenePainter::carpet(QPainter& p, const QRectF& floor, qreal vanishX, const QColor& base)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(floor.topLeft(), floor.bottomLeft());
    g.setColorAt(0.0, base.darker(260));
    g.setColorAt(0.4, base.darker(160));
    g.setColorAt(1.0, base);
    p.fillRect(floor, g);
    p.setClipRect(floor, p.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    // The vanishing point lies 1.4 floor heights above the floor's top, so the boards converge
    // beyond the far edge.
    const QPointF vanish(vanishX, floor.top() - floor.height() * 1.4);
    // boards of polished teak converging on the far wall
    for (int i = -24; i <= 24; ++i) {
        // The 49 lines land width/16 apart, covering 1.5 widths on either side of vanishX, so an
        // off-centre vanishX still leaves the floor lined; every fourth line is twice as bright.
        const qreal x = vanishX + i * floor.width() / 16;
        QColor c(0xFFC060);
        c.setAlphaF(0.05 + (i % 4 == 0 ? 0.05 : 0));
        p.setPen(QPen(c, 1.5));
        p.drawLine(vanish, QPointF(x, floor.bottom()));
    }
    for (int k = 1; k < 10; ++k) {
        // t = (k/10)^1.8 bunches the joints toward the far edge: about 0.016 for k = 1 and 0.29
        // for k = 5.
        const qreal t = std::pow(k / 10.0, 1.8);
        const qreal y = floor.top() + floor.height() * t;
        QColor c(0xFFC060);
        c.setAlphaF(0.04 + 0.05 * t);
        p.setPen(QPen(c, 1 + 2 * t));
        p.drawLine(QPointF(floor.left(), y), QPointF(floor.right(), y));
    }
    // the red runner towards the machines
    const qreal nearHalf = floor.width() * 0.2;
    const qreal farHalf = floor.width() * 0.12;
    QPainterPath runner;
    runner.moveTo(vanishX - farHalf, floor.top());
    runner.lineTo(vanishX + farHalf, floor.top());
    runner.lineTo(vanishX + nearHalf, floor.bottom());
    runner.lineTo(vanishX - nearHalf, floor.bottom());
    runner.closeSubpath();
    QLinearGradient rg(floor.topLeft(), floor.bottomLeft());
    rg.setColorAt(0, QColor(0x4A0008));
    rg.setColorAt(1, QColor(0xA0101C));
    p.fillPath(runner, rg);
    p.setPen(QPen(withAlpha(QColor(0xFFCF5A), 0.75), 4));
    p.drawLine(QPointF(vanishX - farHalf, floor.top()), QPointF(vanishX - nearHalf, floor.bottom()));
    p.drawLine(QPointF(vanishX + farHalf, floor.top()), QPointF(vanishX + nearHalf, floor.bottom()));
    p.restore();
}

void ScenePainter::cloudBand(QPainter& p, const QRectF& band, quint32 seed, const QColor& light,
                             const QColor& shade)
{
    QRandomGenerator rng(seed);
    QPainterPath puffs;
    puffs.setFillRule(Qt::WindingFill);
    // Puffs run 0.3 band heights past each side; each step of 0.9 to 1.4 radii is shorter than a
    // diameter, so neighbours always overlap.
    qreal x = band.left() - band.height() * 0.3;
    while (x < band.right() + band.height() * 0.3) {
        const qreal r = uniform(rng, band.height() * 0.28, band.height() * 0.5);
        puffs.addEllipse(QPointF(x, band.top() + r + uniform(rng, 0, band.height() * 0.2)), r, r * 0.85);
        x += r * uniform(rng, 0.9, 1.4);
    }
    // A rectangle over the lower 45% of the band, 10 wider on each side, gives the clouds a flat
    // base with no gaps.
    puffs.addRect(QRectF(band.left() - 10, band.top() + band.height() * 0.55, band.width() + 20,
                         band.height() * 0.45 + 1));
    // simplified() merges the union into one outline, so the stroke traces only the outer edge.
    const QPainterPath shape = puffs.simplified();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0.0, light);
    g.setColorAt(0.6, shade);
    g.setColorAt(1.0, shade.darker(130));
    p.fillPath(shape, g);
    p.setPen(QPen(withAlpha(QColor(0xFFE6A0), 0.7), std::max(1.5, band.height() / 60)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}
