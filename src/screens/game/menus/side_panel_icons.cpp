/*
 * Draws the side panel's glyphs as round-capped lines on a 24-unit grid. Each function first calls
 * begin, which saves the painter, maps the grid onto the box and sets the pen. Each ends with
 * restore, which undoes begin's save, so the caller's painter comes back unchanged.
 */
#include "screens/game/menus/side_panel_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace side_panel_icons {

namespace {

// The glyphs are drawn on a 24-unit grid scaled into the box.
constexpr double kGrid = 24.0;
constexpr double kStroke = 2.0;

void begin(QPainter& painter, const QRectF& box, const QColor& colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The grid is scaled to the box, and the pen width scales with it: a 24 box draws 2-wide
    // lines, a 48 box 4-wide lines. A box that is not square stretches the glyph.
    painter.scale(box.width() / kGrid, box.height() / kGrid);
    painter.setPen(QPen(colour, kStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
}

} // namespace

void paintHeadset(QPainter& painter, const QRectF& box, const QColor& colour)
{
    begin(painter, box, colour);
    QPainterPath band;
    band.moveTo(4, 14);
    // The arc starts at the rectangle's left middle, (4, 12), after a short line up from (4, 14).
    // It sweeps clockwise over the top to the right side, forming the band.
    band.arcTo(QRectF(4, 3, 16, 18), 180, -180);
    painter.drawPath(band);
    // The ear cups and the microphone tip are filled; the brush is cleared between them so the
    // boom is drawn as a stroke only.
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2.5, 12, 4.5, 7), 1.5, 1.5);
    painter.drawRoundedRect(QRectF(17, 12, 4.5, 7), 1.5, 1.5);
    painter.setBrush(Qt::NoBrush);
    QPainterPath boom;
    boom.moveTo(19.5, 19);
    boom.quadTo(19.5, 22, 14, 22);
    painter.drawPath(boom);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(11.5, 20.5, 3, 3));
    painter.restore();
}

void paintWallet(QPainter& painter, const QRectF& box, const QColor& colour)
{
    begin(painter, box, colour);
    painter.drawRoundedRect(QRectF(3, 6, 18, 14), 2.5, 2.5);
    QPainterPath flap;
    flap.moveTo(5, 6);
    flap.lineTo(16, 2.5);
    flap.lineTo(17.5, 6);
    painter.drawPath(flap);
    painter.drawRoundedRect(QRectF(14, 10.5, 7, 5), 1.5, 1.5);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(16, 12, 2, 2));
    painter.restore();
}

void paintTokens(QPainter& painter, const QRectF& box, const QColor& colour)
{
    begin(painter, box, colour);
    // The back token shows only where the front one does not cover it.
    QPainterPath visible;
    visible.addRect(QRectF(0, 0, kGrid, kGrid));
    QPainterPath front;
    front.addEllipse(QRectF(1.5, 8.5, 14, 14));
    // The clip cuts out a disc 1.5 wider on each side than the front token's ring, both centred on
    // (8.5, 15.5). This leaves a small gap where the back token passes behind it.
    painter.setClipPath(visible.subtracted(front));
    painter.drawEllipse(QRectF(9, 3, 12, 12));
    // Clipping is switched off so the front token and its centre dot are drawn whole.
    painter.setClipping(false);
    painter.drawEllipse(QRectF(3, 10, 11, 11));
    painter.drawEllipse(QRectF(6.5, 13.5, 4, 4));
    painter.restore();
}

void paintArrow(QPainter& painter, const QRectF& box, const QColor& colour, bool pointsLeft)
{
    begin(painter, box, colour);
    QPen pen = painter.pen();
    // The arrow uses a 3-unit stroke, in grid units, so it scales with the box like the other
    // glyphs.
    pen.setWidthF(3.0);
    painter.setPen(pen);
    // Each chevron is 7 units deep and spans y 5 to 19: pointing left, the tip is at 8 and the
    // arms end at 15; pointing right, the tip is at 16 and the arms end at 9.
    const double tip = pointsLeft ? 8 : 16;
    const double back = pointsLeft ? 15 : 9;
    painter.drawPolyline(QPolygonF{QPointF(back, 5), QPointF(tip, 12), QPointF(back, 19)});
    painter.restore();
}

} // namespace side_panel_icons
