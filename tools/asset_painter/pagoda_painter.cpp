/*
 * Builds temple shapes as lists of Parts and paints them. Each Part is a closed path plus its
 * horizontal extent and kind, and the parts are stacked upward from a box's bottom edge by a
 * running y. Most parts reach one unit down into the part below so no gap opens at the joins.
 * outline merges a list into one shape. paint either shades part by part in gold, using each
 * part's left and right for its own gradient, or fills the merged outline flat and rims the roof
 * eaves. paintPavilion puts a pillared hall under a pyatthat and then calls paint for the roof.
 */
#include "pagoda_painter.h"

#include "paint_kit.h"

#include <QPainter>

namespace {

using Part = PagodaPainter::Part;

// left and right bracket the part horizontally. paint passes them to cylinderGold, so each part
// gets a gold band spanning exactly its own width.
Part part(QPainterPath path, qreal cx, qreal halfWidth, Part::Kind kind = Part::Kind::Ornament)
{
    return Part{std::move(path), cx - halfWidth, cx + halfWidth, kind};
}

} // namespace

// Upturned eave tips, concave slopes, a flame-shaped central gable, a carved fringe along the ridge
// and flame horns on the tips.
QPainterPath PagodaPainter::roofTier(qreal cx, qreal bottom, qreal w, qreal h)
{
    const qreal half = w / 2;
    QPainterPath path;
    // The eave tips sit 0.55 h above the eave line. From each tip the outline sweeps down to the
    // flat eave at ±0.40 w, climbs a concave slope to the ridge at height h and ±0.28 w, and
    // enters the gable between ±0.09 w.
    const QPointF tipL(cx - half, bottom - 0.55 * h);
    const QPointF tipR(cx + half, bottom - 0.55 * h);
    path.moveTo(tipL);
    path.quadTo(QPointF(cx - half + 0.05 * w, bottom), QPointF(cx - 0.40 * w, bottom));
    path.lineTo(cx + 0.40 * w, bottom);
    path.quadTo(QPointF(cx + half - 0.05 * w, bottom), tipR);
    path.lineTo(cx + half - 0.06 * w, bottom - 0.50 * h);
    path.quadTo(QPointF(cx + 0.36 * w, bottom - 0.62 * h), QPointF(cx + 0.28 * w, bottom - h));
    path.lineTo(cx + 0.09 * w, bottom - h);
    // central gable peak, flame shaped
    path.quadTo(QPointF(cx + 0.05 * w, bottom - 1.15 * h), QPointF(cx + 0.012 * w, bottom - 1.42 * h));
    // The peak reaches 1.68 h above the eave before the outline curves back down on the left side.
    path.quadTo(QPointF(cx + 0.004 * w, bottom - 1.55 * h), QPointF(cx + 0.02 * w, bottom - 1.68 * h));
    path.quadTo(QPointF(cx - 0.03 * w, bottom - 1.5 * h), QPointF(cx - 0.018 * w, bottom - 1.38 * h));
    path.quadTo(QPointF(cx - 0.05 * w, bottom - 1.15 * h), QPointF(cx - 0.09 * w, bottom - h));
    path.lineTo(cx - 0.28 * w, bottom - h);
    path.quadTo(QPointF(cx - 0.36 * w, bottom - 0.62 * h), QPointF(cx - half + 0.06 * w, bottom - 0.50 * h));
    path.closeSubpath();
    // the carved flame fringe along the ridge
    const int spikes = std::max(4, static_cast<int>(w / (h * 0.55)));
    for (int i = 0; i < spikes; ++i) {
        const qreal t = (i + 0.5) / spikes;
        const qreal x = cx - 0.28 * w + 0.56 * w * t;
        // Spike centres are spread evenly over the ridge between ±0.28 w. Any within 0.11 w of the
        // centre is skipped because the gable rises there.
        if (std::abs(x - cx) < 0.11 * w)
            continue;
        QPainterPath spike;
        // Each spike base is 0.44 h wide and starts one unit below the ridge so it overlaps the
        // roof body. Its tip rises 0.32 h.
        spike.moveTo(x - 0.22 * h, bottom - h + 1);
        spike.quadTo(QPointF(x - 0.04 * h, bottom - h - 0.12 * h),
                     QPointF(x + 0.03 * h, bottom - h - 0.32 * h));
        spike.quadTo(QPointF(x + 0.02 * h, bottom - h - 0.1 * h), QPointF(x + 0.22 * h, bottom - h + 1));
        spike.closeSubpath();
        path.addPath(spike);
    }
    // dir mirrors the horn for the left and right tips. Each horn rises 0.62 h above its tip.
    for (const int dir : {-1, 1}) {
        const QPointF tip = dir < 0 ? tipL : tipR;
        QPainterPath horn;
        horn.moveTo(tip + QPointF(-dir * 0.035 * w, 0.02 * h));
        horn.quadTo(tip + QPointF(0, -0.10 * h), tip + QPointF(dir * 0.012 * w, -0.62 * h));
        horn.quadTo(tip + QPointF(-dir * 0.012 * w, -0.22 * h), tip + QPointF(-dir * 0.05 * w, 0.04 * h));
        horn.closeSubpath();
        path.addPath(horn);
    }
    return path;
}

namespace {

QPainterPath roundedBand(qreal cx, qreal bottom, qreal w, qreal h)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(cx - w / 2, bottom - h, w, h), h * 0.45, h * 0.45);
    return path;
}

// A slender taper from `bottomWidth` to `topWidth` with slightly convex sides.
QPainterPath taper(qreal cx, qreal bottom, qreal top, qreal bottomWidth, qreal topWidth, qreal bulge)
{
    QPainterPath path;
    const qreal mid = (bottom + top) / 2;
    path.moveTo(cx - bottomWidth / 2, bottom);
    // The control x is the mean of the two half widths pushed out by bulge. A negative bulge bends
    // the sides inward, as the stupa's lotus does.
    path.quadTo(QPointF(cx - (bottomWidth + topWidth) / 4 - bulge, mid), QPointF(cx - topWidth / 2, top));
    path.lineTo(cx + topWidth / 2, top);
    path.quadTo(QPointF(cx + (bottomWidth + topWidth) / 4 + bulge, mid),
                QPointF(cx + bottomWidth / 2, bottom));
    path.closeSubpath();
    return path;
}

// The umbrella finial (hti): stacked flared rings, a vane and the orb on top.
void appendHti(QVector<Part>& parts, qreal cx, qreal bottom, qreal w, qreal h)
{
    qreal y = bottom;
    // Three rings, at w, 0.78 w and 0.56 w wide and each 0.13 h tall. y moves by 0.95 of a ring,
    // so consecutive rings overlap slightly.
    for (int i = 0; i < 3; ++i) {
        const qreal rw = w * (1.0 - 0.22 * i);
        const qreal rh = h * 0.13;
        QPainterPath ring;
        ring.moveTo(cx - rw / 2, y);
        ring.quadTo(QPointF(cx - rw * 0.2, y - rh * 0.4), QPointF(cx - rw * 0.12, y - rh));
        ring.lineTo(cx + rw * 0.12, y - rh);
        ring.quadTo(QPointF(cx + rw * 0.2, y - rh * 0.4), QPointF(cx + rw / 2, y));
        ring.closeSubpath();
        parts << part(ring, cx, rw / 2);
        y -= rh * 0.95;
    }
    const qreal rodTop = y - h * 0.42;
    QPainterPath rod;
    rod.addRect(QRectF(cx - w * 0.035, rodTop, w * 0.07, y - rodTop));
    parts << part(rod, cx, w * 0.035);
    QPainterPath vane;
    vane.moveTo(cx, rodTop + h * 0.26);
    vane.quadTo(QPointF(cx + w * 0.55, rodTop + h * 0.14), QPointF(cx + w * 0.5, rodTop + h * 0.26));
    vane.quadTo(QPointF(cx + w * 0.3, rodTop + h * 0.34), QPointF(cx, rodTop + h * 0.33));
    vane.closeSubpath();
    // The vane hangs to the right of the rod, so its part is centred at cx + 0.25 w.
    parts << part(vane, cx + w * 0.25, w * 0.27);
    const qreal orb = w * 0.16;
    QPainterPath diamond;
    // The orb is a diamond 2 orb wide, reaching from 1.8 orb above the rod top to 0.2 orb below
    // it, so it overlaps the rod.
    diamond.moveTo(cx, rodTop - orb * 1.8);
    diamond.lineTo(cx + orb, rodTop - orb * 0.6);
    diamond.lineTo(cx, rodTop + orb * 0.2);
    diamond.lineTo(cx - orb, rodTop - orb * 0.6);
    diamond.closeSubpath();
    parts << part(diamond, cx, orb);
}

} // namespace

QVector<Part> PagodaPainter::pyatthatParts(const QRectF& box, int tiers)
{
    QVector<Part> parts;
    const qreal cx = box.center().x();
    // units is the stack height in multiples of roofHeight. Tier i is 1 - 0.07 i tall, and every
    // tier but the top carries a neck of 35 % of its height. For 4 tiers the sum is 1.35 + 1.2555
    // + 1.161 + 0.79 = 4.5565, so a 240-high box gives roofHeight ≈ 29.5, and roofs plus necks
    // fill 56 % of the box.
    qreal units = 0;
    for (int i = 0; i < tiers; ++i)
        units += (1.0 - 0.07 * i) * (i + 1 < tiers ? 1.35 : 1.0);
    const qreal roofHeight = box.height() * 0.56 / units;
    qreal y = box.bottom();
    qreal w = box.width();
    // Widths shrink linearly to 36 % of the box width at the top tier, and max keeps a single tier
    // from dividing by zero. For 4 tiers and width 290 the widths are 290, 228.1, 166.3 and 104.4.
    const qreal narrowing = 0.64 / std::max(1, tiers - 1);
    qreal topWidth = w;
    for (int i = 0; i < tiers; ++i) {
        const qreal h = roofHeight * (1.0 - 0.07 * i);
        const qreal tw = box.width() * (1.0 - narrowing * i);
        // The gable rises past the next tier's eave. The next tier comes later in the list, so in
        // the gilded finish it is painted over the gable.
        parts << part(PagodaPainter::roofTier(cx, y, tw, h), cx, tw / 2, Part::Kind::Roof);
        y -= h;
        topWidth = tw;
        if (i + 1 < tiers) {
            const qreal neck = h * 0.35;
            // The neck is 0.52 of the next tier's width and 0.35 h tall, plus one unit so it tucks
            // into the roof below.
            const qreal nw = box.width() * (1.0 - narrowing * (i + 1)) * 0.52;
            QPainterPath wall;
            wall.addRect(QRectF(cx - nw / 2, y - neck, nw, neck + 1));
            parts << part(wall, cx, nw / 2, Part::Kind::Wall);
            y -= neck;
        }
    }
    // spire with ring bands
    const qreal spireTop = box.top() + box.height() * 0.16;
    const qreal sw = topWidth * 0.30;
    parts << part(taper(cx, y + 1, spireTop, sw, sw * 0.18, sw * 0.05), cx, sw / 2);
    const int rings = 4;
    for (int i = 0; i < rings; ++i) {
        // Rings sit at t = (i + 0.6) / 5.5, about 0.11, 0.29, 0.47 and 0.65 of the spire's length,
        // and narrow with height.
        const qreal t = (i + 0.6) / (rings + 1.5);
        const qreal ry = y - (y - spireTop) * t;
        const qreal rw = sw * (1.0 - 0.8 * t) * 1.25;
        parts << part(roundedBand(cx, ry, rw, (y - spireTop) * 0.045), cx, rw / 2);
    }
    appendHti(parts, cx, spireTop, sw * 0.9, box.height() * 0.16);
    return parts;
}

QVector<Part> PagodaPainter::stupaParts(const QRectF& box)
{
    QVector<Part> parts;
    const qreal cx = box.center().x();
    const qreal w = box.width();
    const qreal h = box.height();
    qreal y = box.bottom();
    // Three terraces, each 5 % of the height, at 100 %, 86 % and 74 % of the width. The extra unit
    // tucks each terrace into the one below.
    for (const qreal tw : {1.0, 0.86, 0.74}) {
        QPainterPath terrace;
        terrace.addRect(QRectF(cx - w * tw / 2, y - 0.05 * h, w * tw, 0.05 * h + 1));
        parts << part(terrace, cx, w * tw / 2);
        y -= 0.05 * h;
        // small corner spires on every terrace
        for (const int dir : {-1, 1}) {
            const qreal sx = cx + dir * (w * tw / 2 - 0.025 * w);
            parts << part(taper(sx, y + 1, y - 0.045 * h, 0.024 * w, 0.003 * w, 0.003 * w), sx, 0.012 * w);
        }
    }
    QPainterPath plinth;
    plinth.addRect(QRectF(cx - 0.31 * w, y - 0.04 * h, 0.62 * w, 0.04 * h + 1));
    parts << part(plinth, cx, 0.31 * w);
    y -= 0.04 * h;
    // the bell
    QPainterPath bell;
    // The bell is 26 % of the height tall and 0.58 w wide at its base, narrowing to a 0.20 w flat
    // top.
    const qreal bellTop = y - 0.26 * h;
    bell.moveTo(cx - 0.29 * w, y + 1);
    bell.cubicTo(QPointF(cx - 0.30 * w, y - 0.14 * h), QPointF(cx - 0.17 * w, y - 0.22 * h),
                 QPointF(cx - 0.10 * w, bellTop));
    bell.lineTo(cx + 0.10 * w, bellTop);
    bell.cubicTo(QPointF(cx + 0.17 * w, y - 0.22 * h), QPointF(cx + 0.30 * w, y - 0.14 * h),
                 QPointF(cx + 0.29 * w, y + 1));
    bell.closeSubpath();
    parts << part(bell, cx, 0.29 * w);
    y = bellTop;
    // Each band is 0.026 h tall but steps only 0.025 h, so the bands overlap. Widths shrink from
    // 0.21 w by 0.018 w per band.
    for (int i = 0; i < 5; ++i) {
        const qreal rw = w * (0.21 - 0.018 * i);
        parts << part(roundedBand(cx, y + 1, rw, 0.026 * h), cx, rw / 2);
        y -= 0.025 * h;
    }
    QPainterPath bowl;
    bowl.addEllipse(QRectF(cx - 0.08 * w, y - 0.03 * h, 0.16 * w, 0.035 * h));
    parts << part(bowl, cx, 0.08 * w);
    y -= 0.028 * h;
    QPainterPath lotus = taper(cx, y + 1, y - 0.04 * h, 0.15 * w, 0.09 * w, -0.01 * w);
    parts << part(lotus, cx, 0.075 * w);
    y -= 0.04 * h;
    parts << part(taper(cx, y + 1, y - 0.18 * h, 0.09 * w, 0.018 * w, 0.012 * w), cx, 0.045 * w);
    y -= 0.18 * h;
    // The finial base is lowered by 0.01 h so it overlaps the spire tip.
    appendHti(parts, cx, y + 0.01 * h, 0.075 * w, 0.13 * h);
    return parts;
}

QPainterPath PagodaPainter::outline(const QVector<Part>& parts)
{
    QPainterPath all;
    // With WindingFill, overlapping parts add up instead of cancelling. simplified then merges
    // them into one outline with no inner edges.
    all.setFillRule(Qt::WindingFill);
    for (const Part& part : parts)
        all.addPath(part.path);
    return all.simplified();
}

void PagodaPainter::paint(QPainter& p, const QVector<Part>& parts, Finish finish, const QColor& body,
                          const QColor& rim)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (finish == Finish::Silhouette) {
        const QPainterPath all = outline(parts);
        p.fillPath(all, body);
        QColor line = rim;
        line.setAlphaF(rim.alphaF() * 0.85);
        // The rim width is one unit per 420 of shape width, never below 1.
        p.setPen(QPen(line, std::max(1.0, all.boundingRect().width() / 420.0)));
        p.setBrush(Qt::NoBrush);
        for (const Part& part : parts) {
            if (part.kind != Part::Kind::Roof)
                continue;
            // a lit eave edge: the lower outline of the tier
            const QRectF b = part.path.boundingRect();
            p.save();
            // The clip keeps only the lowest 32 % of the tier's box, so just the eave edge gets
            // the lit stroke.
            p.setClipRect(QRectF(b.left(), b.bottom() - b.height() * 0.32, b.width(), b.height()));
            p.drawPath(part.path);
            p.restore();
        }
        p.restore();
        return;
    }
    // Seam width comes from the first part: the lowest roof in a pyatthat, or the widest terrace
    // in a stupa. For the logo crest it is 290 / 260 ≈ 1.12, with 0.8 as the floor.
    const qreal seam = std::max(0.8, (parts.first().right - parts.first().left) / 260.0);
    for (const Part& part : parts) {
        const QRectF b = part.path.boundingRect();
        p.setPen(Qt::NoPen);
        // Walls get a dark-red gradient and seven gold posts, counting both ends, in place of the
        // gold fill.
        if (part.kind == Part::Kind::Wall) {
            QLinearGradient wall(b.topLeft(), b.bottomLeft());
            wall.setColorAt(0, QColor(0x2A0204));
            wall.setColorAt(1, QColor(0x6A0E10));
            p.setBrush(wall);
            p.drawPath(part.path);
            p.setPen(QPen(QColor(0xE8B040), seam));
            const int posts = 6;
            for (int i = 0; i <= posts; ++i) {
                const qreal x = b.left() + b.width() * i / posts;
                p.drawLine(QPointF(x, b.top()), QPointF(x, b.bottom()));
            }
            continue;
        }
        p.setBrush(PaintKit::cylinderGold(part.left, part.right));
        p.drawPath(part.path);
        if (part.kind == Part::Kind::Roof) {
            // sunlit slope, shaded underside of the eave
            QLinearGradient shade(b.topLeft(), b.bottomLeft());
            // In this overlay, light fades out by 45 % of the tier's height, then shade deepens
            // toward the eave.
            shade.setColorAt(0.0, QColor(255, 250, 220, 90));
            shade.setColorAt(0.45, QColor(255, 240, 200, 0));
            shade.setColorAt(0.78, QColor(70, 25, 0, 40));
            shade.setColorAt(1.0, QColor(60, 15, 0, 150));
            p.setBrush(shade);
            p.drawPath(part.path);
            p.save();
            // A bright lip is stroked only over the lowest 12 % of the tier, at 1.6 times the seam
            // width.
            p.setClipRect(QRectF(b.left(), b.bottom() - b.height() * 0.12, b.width(), b.height()));
            p.setPen(QPen(QColor(255, 236, 170, 220), seam * 1.6));
            p.setBrush(Qt::NoBrush);
            p.drawPath(part.path);
            p.restore();
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(90, 45, 0, 200), seam));
        p.drawPath(part.path);
    }
    Q_UNUSED(body);
    Q_UNUSED(rim);
    p.restore();
}

void PagodaPainter::paintPavilion(QPainter& p, const QRectF& box, int tiers, Finish finish,
                                  const QColor& body, const QColor& rim)
{
    // The hall takes the bottom 30 % of the box, inset 12 % on each side. The roof box is the
    // rest, so the lowest eave lands on the hall's top edge.
    const qreal bodyHeight = box.height() * 0.30;
    const QRectF roofBox(box.left(), box.top(), box.width(), box.height() - bodyHeight);
    const QRectF hall(box.left() + box.width() * 0.12, box.bottom() - bodyHeight, box.width() * 0.76,
                      bodyHeight);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // pillared body under the roof
    if (finish == Finish::Silhouette) {
        p.fillRect(hall, body);
        QColor light = rim;
        light.setAlphaF(rim.alphaF() * 0.35);
        const int pillars = 6;
        // Seven strips for six bays: one at each end and one at every bay boundary.
        for (int i = 0; i <= pillars; ++i) {
            const qreal x = hall.left() + hall.width() * i / pillars;
            p.fillRect(QRectF(x - hall.width() * 0.008, hall.top(), hall.width() * 0.016, hall.height()),
                       light);
        }
        QColor warm(0xFFB040);
        // Lamp warmth follows the rim's alpha, so a fainter rim also dims the lamps.
        warm.setAlphaF(0.18 * rim.alphaF());
        for (int i = 0; i < pillars; ++i) {
            const qreal x = hall.left() + hall.width() * (i + 0.5) / pillars;
            // One lamp per bay, centred between pillars at 45 % of the hall height, with a radius
            // of half a bay.
            QRadialGradient lamp(QPointF(x, hall.top() + hall.height() * 0.45), hall.width() / pillars * 0.5);
            lamp.setColorAt(0, warm);
            lamp.setColorAt(1, Qt::transparent);
            p.fillRect(hall, lamp);
        }
    } else {
        QLinearGradient wall(hall.topLeft(), hall.bottomLeft());
        wall.setColorAt(0, QColor(0x5A0A0A));
        wall.setColorAt(1, QColor(0x2A0204));
        p.fillRect(hall, wall);
        const int pillars = 6;
        for (int i = 0; i <= pillars; ++i) {
            const qreal x = hall.left() + hall.width() * i / pillars;
            const qreal pw = hall.width() * 0.022;
            p.fillRect(QRectF(x - pw / 2, hall.top(), pw, hall.height()),
                       PaintKit::cylinderGold(x - pw / 2, x + pw / 2));
        }
    }
    // The hall's painter state is restored before paint, which saves and restores its own.
    p.restore();
    paint(p, pyatthatParts(roofBox, tiers), finish, body, rim);
}
