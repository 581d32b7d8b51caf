/*
 * Paints the hall's chrome onto a caller's painter. topBar() draws a lacquer bar with gold trim
 * and a hanging fringe. It then places sockets, ingots, slots and buttons in cells whose widths
 * come from the cellWeights shares. bottomBand() draws the band along the window's foot, with a
 * raised middle and two finials. Each routine saves the painter on entry and restores it at the
 * end, so the caller's pen, brush, clip and render hints are unchanged afterwards.
 */
#include "hall_chrome_painter.h"

#include "pagoda_painter.h"
#include "paint_kit.h"
#include "scene_painter.h"
#include "treasure_painter.h"

#include <QPainter>
#include <QtMath>

#include <array>

namespace {

// Width shares of the client's top-bar cells, left to right; they add up to 100.
constexpr std::array<int, 11> cellWeights{13, 7, 17, 3, 13, 2, 13, 4, 7, 14, 7};

// Slot contents are centred on this line: the cells centre theirs above an 8-unit bottom margin.
constexpr qreal slotMiddle = 26;
// Slots span y 7 to 45 (26 ± 19).
constexpr qreal slotHeight = 38;

QColor alpha(QColor c, qreal a)
{
    c.setAlphaF(a);
    return c;
}

} // namespace

// first and last are 1-based and inclusive, in 1 to 11, with first not after last. For width 1920
// and cell 3: before is 13 + 7 = 20, so x is 384, and span 17 gives a width of 326.4.
QRectF HallChromePainter::cell(qreal width, int first, int last)
{
    int before = 0;
    for (int i = 1; i < first; ++i)
        before += cellWeights[static_cast<size_t>(i - 1)];
    int span = 0;
    for (int i = first; i <= last; ++i)
        span += cellWeights[static_cast<size_t>(i - 1)];
    return QRectF(width * before / 100.0, slotMiddle - slotHeight / 2, width * span / 100.0, slotHeight);
}

void HallChromePainter::recessedSlot(QPainter& p, const QRectF& slot)
{
    QPainterPath pill;
    // A radius of half the height rounds both ends fully into a pill.
    pill.addRoundedRect(slot, slot.height() / 2, slot.height() / 2);
    p.save();
    p.setPen(Qt::NoPen);
    QLinearGradient well(slot.topLeft(), slot.bottomLeft());
    well.setColorAt(0, QColor(0x0E0002));
    well.setColorAt(1, QColor(0x2E0408));
    p.setBrush(well);
    p.drawPath(pill);
    PaintKit::innerBevel(p, pill, 3, 4, QColor(0, 0, 0, 160), QColor(255, 200, 120, 50));
    PaintKit::strokeGold(p, pill, 2.5);
    p.restore();
}

void HallChromePainter::buttonSlot(QPainter& p, const QRectF& slot, bool jade)
{
    QPainterPath pill;
    pill.addRoundedRect(slot, slot.height() / 2, slot.height() / 2);
    p.save();
    // The glow colour follows the face: green for jade, red otherwise.
    PaintKit::blurredFill(p, pill, jade ? QColor(40, 220, 140, 70) : QColor(255, 90, 40, 80), 10, {}, 2);
    QLinearGradient face(slot.topLeft(), slot.bottomLeft());
    if (jade) {
        face.setColorAt(0, QColor(0x3FBF7A));
        face.setColorAt(0.5, QColor(0x0E7A44));
        face.setColorAt(1, QColor(0x064A28));
    } else {
        face.setColorAt(0, QColor(0xFF6A3A));
        face.setColorAt(0.5, QColor(0xC8180E));
        face.setColorAt(1, QColor(0x780408));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(face);
    p.drawPath(pill);
    QPainterPath gloss;
    // The gloss covers the upper half of the pill, inset 0.3 of the height from each end. For a 38
    // px slot it runs from 3 px to about 18 px below the top.
    gloss.addRoundedRect(slot.adjusted(slot.height() * 0.3, 3, -slot.height() * 0.3, -slot.height() * 0.52),
                         slot.height() * 0.2, slot.height() * 0.2);
    QLinearGradient shine(slot.topLeft(), QPointF(slot.left(), slot.center().y()));
    shine.setColorAt(0, QColor(255, 255, 255, 110));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(shine);
    p.drawPath(gloss);
    PaintKit::strokeGold(p, pill, 2.5);
    p.restore();
}

void HallChromePainter::socket(QPainter& p, QPointF centre, qreal radius)
{
    QPainterPath ring;
    ring.addEllipse(centre, radius, radius);
    p.save();
    QRadialGradient well(centre - QPointF(0, radius * 0.3), radius);
    well.setColorAt(0, QColor(0x3A060A));
    well.setColorAt(1, QColor(0x0E0002));
    p.setPen(Qt::NoPen);
    p.setBrush(well);
    p.drawPath(ring);
    PaintKit::strokeGold(p, ring, 3);
    p.restore();
}

void HallChromePainter::topBar(QPainter& p, qreal width)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The body leaves out the bottom 8 px, where the gold trim goes. The shadow shape takes the
    // full BarHeight and is shifted down 6.
    const QRectF body(0, 0, width, BarHeight - 8);
    PaintKit::blurredFill(
        p,
        [&] {
            QPainterPath path;
            path.addRect(QRectF(0, 0, width, BarHeight));
            return path;
        }(),
        QColor(0, 0, 0, 170), 14, QPointF(0, 6));
    QLinearGradient lacquer(body.topLeft(), body.bottomLeft());
    lacquer.setColorAt(0, QColor(0x6A0C10));
    lacquer.setColorAt(0.5, QColor(0x44060A));
    lacquer.setColorAt(1, QColor(0x2A0206));
    p.fillRect(body, lacquer);
    ScenePainter::lattice(p, body, 44, alpha(QColor(0xFFC860), 0.07));
    // gold trim with a hanging flame fringe
    const QRectF trim(0, BarHeight - 8, width, 8);
    p.fillRect(trim, PaintKit::gold(trim.topLeft(), trim.bottomLeft()));
    p.fillRect(QRectF(0, BarHeight - 8, width, 1.5), QColor(0x5A2C00));
    QPainterPath fringe;
    // One flame every 24 px, each hanging 9 px below the bar.
    for (qreal x = 0; x < width; x += 24) {
        fringe.moveTo(x, BarHeight);
        fringe.quadTo(QPointF(x + 10, BarHeight + 2), QPointF(x + 12, BarHeight + 9));
        fringe.quadTo(QPointF(x + 14, BarHeight + 2), QPointF(x + 24, BarHeight));
        fringe.closeSubpath();
    }
    p.setPen(QPen(QColor(0x5A2C00), 1));
    p.setBrush(PaintKit::gold(QPointF(0, BarHeight), QPointF(0, BarHeight + 9)));
    p.drawPath(fringe);

    // avatar socket, balance slot with its coin, top-up and site buttons, ingot, second slot, gear
    const QRectF avatarCell = cell(width, 1, 1);
    socket(p, QPointF(avatarCell.center().x(), slotMiddle), 23);
    const QRectF withdrawCell = cell(width, 2, 2);
    // A 48 x 34 ingot centred on the cell, y 9 to 43 about slotMiddle.
    TreasurePainter::paintIngot(p, QRectF(withdrawCell.center().x() - 24, slotMiddle - 17, 48, 34));
    const QRectF balance = cell(width, 3, 3).adjusted(2, 0, -6, 0);
    recessedSlot(p, balance);
    // The coin sits 18 px in from the slot's left end.
    TreasurePainter::paintCoin(p, QPointF(balance.left() + 18, slotMiddle), 16,
                               TreasurePainter::Emblem::Star);
    buttonSlot(p, cell(width, 5, 5).adjusted(8, 0, -8, 0), false);
    buttonSlot(p, cell(width, 7, 7).adjusted(8, 0, -8, 0), true);
    const QRectF ingotCell = cell(width, 9, 9);
    TreasurePainter::paintIngot(p, QRectF(ingotCell.center().x() - 24, slotMiddle - 17, 48, 34));
    recessedSlot(p, cell(width, 10, 10).adjusted(2, 0, -6, 0));
    const QRectF gearCell = cell(width, 11, 11);
    socket(p, QPointF(gearCell.center().x(), slotMiddle), 20);
    p.restore();
}

void HallChromePainter::bottomBand(QPainter& p, qreal width, qreal height)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal top = height - BandHeight;
    // the band rises into a low roof over the middle, where the bind and VIP buttons stand
    QPainterPath band;
    band.moveTo(0, top);
    band.lineTo(width * 0.30, top);
    band.cubicTo(QPointF(width * 0.36, top), QPointF(width * 0.38, top - 26),
                 QPointF(width * 0.43, top - 26));
    band.lineTo(width * 0.65, top - 26);
    band.cubicTo(QPointF(width * 0.70, top - 26), QPointF(width * 0.72, top), QPointF(width * 0.78, top));
    band.lineTo(width, top);
    band.lineTo(width, height);
    band.lineTo(0, height);
    band.closeSubpath();
    // The blurred fill is shifted up 6 px, so it shows above the band's top edge.
    PaintKit::blurredFill(p, band, QColor(0, 0, 0, 190), 16, QPointF(0, -6));
    QLinearGradient lacquer(QPointF(0, top - 26), QPointF(0, height));
    lacquer.setColorAt(0, QColor(0x5A0A0E));
    lacquer.setColorAt(0.4, QColor(0x3A0408));
    lacquer.setColorAt(1, QColor(0x160003));
    p.fillPath(band, lacquer);
    p.save();
    p.setClipPath(band);
    // The lattice rectangle starts 30 px above `top` so it reaches the raised part 26 px above.
    // The clip trims it and the radiance to the band.
    ScenePainter::lattice(p, QRectF(0, top - 30, width, BandHeight + 30), 52, alpha(QColor(0xFFC860), 0.08));
    ScenePainter::radiance(p, QPointF(width * 0.54, top + 30), 420, alpha(QColor(0xFF9A3A), 0.22),
                           alpha(QColor(0xFF6A20), 0.08));
    p.restore();
    PaintKit::strokeGold(p, band, 5);
    p.save();
    p.setClipPath(band);
    p.setPen(QPen(alpha(QColor(0xE8B040), 0.55), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(band.translated(0, 12));
    p.restore();
    // flame finials on the raised middle
    for (const qreal fx : {0.43, 0.65}) {
        // The finials stand at both ends of the raised flat. Their boxes end 2 px below the raised
        // edge at top - 26, so each base overlaps it.
        const QRectF box(width * fx - 18, top - 78, 36, 54);
        PagodaPainter::paint(p, PagodaPainter::stupaParts(box), PagodaPainter::Finish::Gilded, Qt::black);
    }
    p.restore();
}
