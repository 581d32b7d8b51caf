/*
 * Paints the frame pictures the client stretches: two dialog panels, a game-card ring with a
 * see-through window, and a loading-bar frame and fill. The two dialogs share panel(), which
 * differs only in roof finish and lacquer colours. panel() layers a radial lacquer body, a lattice
 * kept to the edges on a separate canvas, a gold border, studs, jewels, corner lotuses and a
 * two-tier roof from roofCrest() and tier(). jewel() and cornerLotus() restore the painter state
 * they change, so callers can place them in any order.
 */
#include "frame_painter.h"

#include "pagoda_painter.h"
#include "paint_kit.h"
#include "scene_painter.h"

#include <QPainter>
#include <QtMath>

namespace {

QColor alpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

QPainterPath rounded(const QRectF& r, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

// A red cabochon set in gold.
void jewel(QPainter& p, QPointF centre, qreal r)
{
    // The gold setting is 1.35 times the stone's radius and is drawn first, so a gold ring shows
    // around the stone. The pen widths have minimums, so small jewels still get an outline: with r
    // = 4, 4 x 0.12 = 0.48 becomes 1.0.
    QPainterPath setting;
    setting.addEllipse(centre, r * 1.35, r * 1.35);
    p.save();
    p.setPen(QPen(QColor(0x4A2400), std::max(1.0, r * 0.12)));
    p.setBrush(PaintKit::gold(centre - QPointF(r, r), centre + QPointF(r, r)));
    p.drawPath(setting);
    QRadialGradient stone(centre - QPointF(r * 0.3, r * 0.35), r * 1.1);
    stone.setColorAt(0, QColor(0xFFB0B0));
    stone.setColorAt(0.35, QColor(0xE8142A));
    stone.setColorAt(1, QColor(0x5A0008));
    p.setBrush(stone);
    p.setPen(QPen(QColor(0x3A0004), std::max(0.8, r * 0.08)));
    p.drawEllipse(centre, r, r);
    p.restore();
    PaintKit::glint(p, centre - QPointF(r * 0.35, r * 0.4), r * 0.7, QColor(255, 255, 255, 220));
}

} // namespace

void FramePainter::cornerLotus(QPainter& p, QPointF corner, qreal size, qreal rotation)
{
    p.save();
    p.translate(corner);
    // Each petal is drawn along +y from the corner. rotate(45 + angle) on top of `rotation` turns
    // the middle petal to the direction given by the total angle. With rotation 0 the total is 45
    // and the petal points down-left, as needed at the top-right corner. With -90 it points
    // down-right, and with 135 (the card's bottom) it points straight up.
    p.rotate(rotation);
    // three gold petals fanning out of the corner, pointing into the panel
    for (const qreal angle : {-40.0, 0.0, 40.0}) {
        p.save();
        p.rotate(45 + angle);
        QPainterPath petal;
        petal.moveTo(0, 0);
        petal.cubicTo(QPointF(size * 0.28, size * 0.22), QPointF(size * 0.22, size * 0.7), QPointF(0, size));
        petal.cubicTo(QPointF(-size * 0.22, size * 0.7), QPointF(-size * 0.28, size * 0.22), QPointF(0, 0));
        // The side petals are 0.72 as long. Scaling about the origin keeps every petal's root on
        // the corner.
        const qreal len = angle == 0.0 ? 1.0 : 0.72;
        QTransform shrink;
        shrink.scale(len, len);
        petal = shrink.map(petal);
        PaintKit::blurredFill(p, petal, QColor(0, 0, 0, 120), 5, QPointF(2, 3));
        p.setPen(QPen(QColor(0x4A2400), 1.5));
        p.setBrush(PaintKit::gold(QPointF(0, 0), QPointF(0, size * len)));
        p.drawPath(petal);
        p.setPen(QPen(QColor(120, 60, 0, 150), 1.2));
        p.drawLine(QPointF(0, size * 0.12 * len), QPointF(0, size * 0.8 * len));
        p.restore();
    }
    p.restore();
    // The jewel is drawn after restore(), in unrotated coordinates, so it sits exactly on the
    // corner and covers the petal roots.
    jewel(p, corner, size * 0.14);
}

// The upper tier is drawn first so the lower tier covers its base. For the panel's area (24, 0,
// 1152, 54): the lower tier is 27 high, the upper 18.36 high and 483.84 wide, and the upper tier's
// bottom is at 54 - 23.76 = 30.24, inside the lower tier.
void FramePainter::roofCrest(QPainter& p, const QRectF& area, Roof roof)
{
    // a broad lower eave and a narrower upper tier, whose gable the title plate may cover
    const qreal lowerHeight = area.height() * 0.5;
    const qreal upperHeight = area.height() * 0.34;
    const qreal upperBottom = area.bottom() - lowerHeight * 0.88;
    tier(p, area.center().x(), upperBottom, area.width() * 0.42, upperHeight, roof);
    tier(p, area.center().x(), area.bottom(), area.width(), lowerHeight, roof);
    // A gold strip over the middle 80 % of the area, from 6 px above the bottom to 1 px below it.
    const QRectF lip(area.left() + area.width() * 0.1, area.bottom() - 6, area.width() * 0.8, 7);
    p.fillRect(lip, PaintKit::gold(lip.topLeft(), lip.bottomLeft()));
}

void FramePainter::tier(QPainter& p, qreal cx, qreal bottom, qreal width, qreal height, Roof roof)
{
    const QPainterPath shape = PagodaPainter::roofTier(cx, bottom, width, height);
    // The blurred fill comes before the roof body, so the body covers all of it except the part
    // pushed 7 px down.
    PaintKit::blurredFill(p, shape, QColor(0, 0, 0, 170), 12, QPointF(0, 7));
    const QRectF b = shape.boundingRect();
    p.save();
    p.setPen(Qt::NoPen);
    if (roof == Roof::Jade) {
        QLinearGradient jade(b.topLeft(), b.bottomLeft());
        jade.setColorAt(0.0, QColor(0x7AD9A8));
        jade.setColorAt(0.35, QColor(0x178A52));
        jade.setColorAt(0.8, QColor(0x06502E));
        jade.setColorAt(1.0, QColor(0x03301A));
        p.setBrush(jade);
    } else {
        p.setBrush(PaintKit::cylinderGold(b.left(), b.right()));
    }
    p.drawPath(shape);
    // ribs of the roof tiles
    p.setClipPath(shape);
    const QColor rib = roof == Roof::Jade ? alpha(QColor(0xFFD56A), 0.6) : alpha(QColor(0x6A3400), 0.35);
    p.setPen(QPen(rib, 2));
    // The rib count is width / 46, rounded down. For width 1152 that gives 25, so 24 lines spread
    // over the middle 76 % of the bounds, starting 12 % in. Tiers narrower than 92 px get no ribs.
    const int ribs = static_cast<int>(width / 46);
    for (int i = 1; i < ribs; ++i) {
        const qreal x = b.left() + b.width() * (0.12 + 0.76 * i / ribs);
        p.drawLine(QPointF(x, bottom - height * 0.95), QPointF(x, bottom - 4));
    }
    QLinearGradient shade(b.topLeft(), b.bottomLeft());
    shade.setColorAt(0.0, QColor(255, 250, 220, 80));
    shade.setColorAt(0.5, QColor(255, 250, 220, 0));
    shade.setColorAt(1.0, QColor(40, 10, 0, 120));
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(shape);
    p.setClipping(false);
    p.restore();
    // Drawn after restore(), so the outline is not clipped and lies over the whole edge.
    PaintKit::strokeGold(p, shape, 3);
}

QImage FramePainter::panel(Roof roof, const QColor& bodyLight, const QColor& bodyDark)
{
    // Stretched over dialogs of up to 950 x 620, whose text rows come as close as 45 px below
    // the top edge (a header row) and 15 px from the other edges (a footer row). The roof ends
    // above the first band and the border stays inside the second: 1200 / 950 * 15 = 19 px of
    // the picture at the sides, 800 / 560 * 15 = 21 px at the bottom, so such text always sits
    // on the dark lacquer; a footer centred 1 px off starts 14 px in, hence the narrower border.
    const QSize size(1200, 800);
    QImage image = PaintKit::canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The body starts at y 40. The roof area (y 0 to 54) overlaps its top by 14 px.
    const QRectF body(3, 40, 1194, 757);
    const QPainterPath bodyPath = rounded(body, 20);
    QRadialGradient lacquer(QPointF(600, 430), 760);
    lacquer.setColorAt(0.0, bodyLight);
    lacquer.setColorAt(0.55, bodyLight.darker(150));
    lacquer.setColorAt(1.0, bodyDark);
    p.fillPath(bodyPath, lacquer);
    // pattern only near the edges, so the middle stays calm for text
    {
        // The lattice goes on its own canvas so the DestinationOut erase removes only lattice,
        // never the lacquer already in `image`. With radius 560 around (600, 440), the lattice is
        // fully erased at the centre and only faintly present out to 336 px. It shows in full only
        // 560 px away, near the sides and corners; at the top middle, 400 px from the centre, it
        // is partly erased.
        QImage pattern = PaintKit::canvas(size);
        QPainter pp(&pattern);
        pp.setRenderHint(QPainter::Antialiasing);
        ScenePainter::lattice(pp, body, 64, alpha(QColor(0xFFC860), 0.09));
        pp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        QRadialGradient calm(QPointF(600, 440), 560);
        calm.setColorAt(0.0, QColor(0, 0, 0, 255));
        calm.setColorAt(0.6, QColor(0, 0, 0, 230));
        calm.setColorAt(1.0, QColor(0, 0, 0, 0));
        pp.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), calm);
        // The painter must end before the canvas is drawn into `image`.
        pp.end();
        p.save();
        // The lattice fills the square-cornered rectangle; the clip trims it to the rounded body.
        p.setClipPath(bodyPath);
        p.drawImage(0, 0, pattern);
        p.restore();
    }
    PaintKit::innerBevel(p, bodyPath, 10, 24, QColor(0, 0, 0, 0), QColor(0, 0, 0, 150));
    // gold-leaf border, within 12 px of the body's edge: band, dark groove, fine inner line
    const QPainterPath band = rounded(body.adjusted(4, 4, -4, -4), 16);
    p.save();
    p.setPen(QPen(QColor(0x3A1800), 8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(band);
    p.setPen(QPen(QBrush(PaintKit::gold(body.topLeft(), body.bottomRight())), 6));
    p.drawPath(band);
    p.setPen(QPen(QColor(255, 250, 220, 150), 1.5));
    p.drawPath(rounded(body.adjusted(1.5, 1.5, -1.5, -1.5), 18));
    p.setPen(QPen(QColor(0x5A2A00), 1.2));
    p.drawPath(rounded(body.adjusted(9, 9, -9, -9), 12));
    p.setPen(QPen(alpha(QColor(0xFFD56A), 0.7), 1.5));
    p.drawPath(rounded(body.adjusted(11, 11, -11, -11), 10));
    p.restore();
    // studs along the bottom band
    p.setPen(Qt::NoPen);
    // 11 studs at twelfths of the body width, leaving out both ends. The middle stud, at i = 6,
    // falls on x 600 and is covered by the jewel drawn below.
    for (int i = 1; i < 12; ++i) {
        const qreal x = body.left() + body.width() * i / 12.0;
        const qreal y = body.bottom() - 4.0;
        p.setBrush(QColor(0x5A2A00));
        p.drawEllipse(QPointF(x, y), 3, 3);
        p.setBrush(QColor(0xFFF0B0));
        p.drawEllipse(QPointF(x - 0.6, y - 0.6), 1.6, 1.6);
    }
    // The lower corners carry jewels only: petals there would reach into the footer band.
    jewel(p, body.bottomLeft() + QPointF(8, -8), 4);
    jewel(p, body.bottomRight() + QPointF(-8, -8), 4);
    // The lotuses sit 10 px in from the sides and 60 px below the body's top, below the roof
    // crest.
    cornerLotus(p, QPointF(body.left() + 10, body.top() + 60), 56, -90);
    cornerLotus(p, QPointF(body.right() - 10, body.top() + 60), 56, 0);
    jewel(p, QPointF(600, body.bottom() - 4), 4);
    // The roof is drawn last so it lies over the body's top edge.
    roofCrest(p, QRectF(24, 0, 1152, 54), roof);
    return image;
}

QImage FramePainter::dialog()
{
    return panel(Roof::Gold, QColor(0x98141A), QColor(0x2A0205));
}

QImage FramePainter::serviceDialog()
{
    return panel(Roof::Jade, QColor(0x8A1024), QColor(0x22020C));
}

QImage FramePainter::gameCard()
{
    const QSize size(440, 1000);
    QImage image = PaintKit::canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF outer(2, 2, size.width() - 4, size.height() - 4);
    const QRectF window = outer.adjusted(20, 20, -20, -20);
    // Odd-even fill makes the inner rounded rect a hole, so only the 20 px ring is filled and the
    // window stays transparent.
    QPainterPath ring = rounded(outer, 28);
    ring.addPath(rounded(window, 16));
    ring.setFillRule(Qt::OddEvenFill);
    // a soft shade falling inwards over the thumbnail's edge
    {
        // A 16 px dark stroke along the window edge is blurred by 14. DestinationIn then keeps
        // only the part inside the window, so the shade falls inwards onto the thumbnail and never
        // outside.
        QImage shade = PaintKit::canvas(size);
        QPainter sp(&shade);
        sp.setRenderHint(QPainter::Antialiasing);
        sp.setPen(QPen(QColor(0, 0, 0, 170), 16));
        sp.drawPath(rounded(window, 16));
        sp.end();
        PaintKit::blur(shade, 14);
        QPainter mp(&shade);
        mp.setRenderHint(QPainter::Antialiasing);
        mp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mp.fillPath(rounded(window, 16), Qt::black);
        mp.end();
        p.drawImage(0, 0, shade);
    }
    p.setPen(QPen(QColor(0x3A1800), 2));
    p.setBrush(PaintKit::gold(outer.topLeft(), outer.bottomRight()));
    p.drawPath(ring);
    PaintKit::innerBevel(p, ring, 3, 4, QColor(255, 250, 220, 200), QColor(80, 30, 0, 170));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x7A0A10), 4));
    // Both trim lines, at 11 and 8 px in, lie within the 20 px ring.
    p.drawPath(rounded(outer.adjusted(11, 11, -11, -11), 20));
    p.setPen(QPen(alpha(QColor(0xFFF3C0), 0.8), 1.5));
    p.drawPath(rounded(outer.adjusted(8, 8, -8, -8), 22));
    // crest at the top, lotus at the bottom, jewels on the corners and sides
    const QRectF crest(outer.center().x() - 52, outer.top() + 1, 104, 46);
    // The roof tier is 46 / 1.75, about 26 px high, and sits on the crest box's bottom at y 47.
    // The jewel sits 12 px above that.
    const QPainterPath crestShape =
        PagodaPainter::roofTier(crest.center().x(), crest.bottom(), crest.width(), crest.height() / 1.75);
    PaintKit::blurredFill(p, crestShape, QColor(0, 0, 0, 150), 6, QPointF(0, 4));
    p.setPen(QPen(QColor(0x3A1800), 1.5));
    p.setBrush(PaintKit::cylinderGold(crest.left(), crest.right()));
    p.drawPath(crestShape);
    jewel(p, QPointF(crest.center().x(), crest.bottom() - 12), 8);
    for (const QPointF& at : {outer.topLeft() + QPointF(14, 14), outer.topRight() + QPointF(-14, 14),
                              outer.bottomLeft() + QPointF(14, -14), outer.bottomRight() + QPointF(-14, -14)})
        jewel(p, at, 8);
    // The side jewels sit 180 px above and below the middle, at y 320 and 680, 11 px in from the
    // edges.
    for (const qreal y : {outer.center().y() - 180, outer.center().y() + 180}) {
        jewel(p, QPointF(outer.left() + 11, y), 5);
        jewel(p, QPointF(outer.right() - 11, y), 5);
    }
    cornerLotus(p, QPointF(outer.center().x(), outer.bottom() - 6), 40, 135);
    return image;
}

QImage FramePainter::loadingBarFrame()
{
    const QSize size(1296, 75);
    QImage image = PaintKit::canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The outer capsule is 1290 x 69 and the trough is 1264 x 49. Both capsules use half their
    // height as the radius, so their ends are round. The well is painted first so the gold ring
    // covers its edge.
    const QRectF outer(3, 3, size.width() - 6, size.height() - 6);
    const QRectF trough = outer.adjusted(13, 10, -13, -10);
    const QPainterPath outerPath = rounded(outer, outer.height() / 2);
    const QPainterPath troughPath = rounded(trough, trough.height() / 2);
    QPainterPath ring = outerPath;
    ring.addPath(troughPath);
    ring.setFillRule(Qt::OddEvenFill);
    QLinearGradient well(trough.topLeft(), trough.bottomLeft());
    well.setColorAt(0, QColor(0x0A0002));
    well.setColorAt(1, QColor(0x3A0408));
    p.fillPath(troughPath, well);
    PaintKit::innerBevel(p, troughPath, 5, 6, QColor(0, 0, 0, 200), QColor(255, 180, 120, 40));
    p.setPen(QPen(QColor(0x3A1800), 2));
    p.setBrush(PaintKit::gold(outer.topLeft(), outer.bottomLeft()));
    p.drawPath(ring);
    PaintKit::innerBevel(p, ring, 2, 3, QColor(255, 250, 220, 210), QColor(80, 30, 0, 170));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(alpha(QColor(0x7A0A10), 0.8), 2));
    p.drawPath(rounded(outer.adjusted(6, 5, -6, -5), (outer.height() - 10) / 2));
    // One jewel 20 px from each end, on the vertical middle.
    for (const qreal x : {outer.left() + 20, outer.right() - 20})
        jewel(p, QPointF(x, outer.center().y()), 7);
    return image;
}

QImage FramePainter::loadingBarFill()
{
    // drawn at the full inner width of a 1920-wide window, times 1.5; narrower shares squeeze it
    const QSize size(1260, 45);
    QImage image = PaintKit::canvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(0, 0, size.width(), size.height());
    const QPainterPath capsule = rounded(bar, bar.height() / 2);
    QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
    fill.setColorAt(0.0, QColor(0xFFF7C8));
    fill.setColorAt(0.25, QColor(0xFFD451));
    fill.setColorAt(0.6, QColor(0xF29A12));
    fill.setColorAt(1.0, QColor(0xA84400));
    p.fillPath(capsule, fill);
    // The clip keeps the gloss and the dark bottom strip within the round ends.
    p.setClipPath(capsule);
    QLinearGradient gloss(bar.topLeft(), QPointF(0, size.height() * 0.5));
    gloss.setColorAt(0, QColor(255, 255, 255, 160));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillPath(rounded(QRectF(12, 3, size.width() - 24, size.height() * 0.42), size.height() * 0.2), gloss);
    p.fillRect(QRectF(0, size.height() - 4, size.width(), 4), QColor(120, 40, 0, 140));
    return image;
}
