/*
 * Draws small icons with QPainter, each scaled to the box it is given. Every point is placed
 * through at(), which maps fractions 0..1 of the box to coordinates. Most strokes use linePen,
 * whose width is a share of the box width, so an icon keeps its proportions at any size. Each
 * function saves and restores the painter, leaving the caller's pen and brush as they were.
 */
#include "screens/start/landing_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace landing_icons {

namespace {

QPen linePen(const QRectF& box, const QColor& color, double share = 0.1)
{
    // The lines have round caps and joins. With the default share of 0.1, a 40 px box draws 4 px
    // lines.
    return QPen(color, box.width() * share, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPointF at(const QRectF& box, double x, double y)
{
    // For example, in a 40×40 box at (10, 20), the point (0.5, 0.25) maps to (30, 30).
    return {box.left() + box.width() * x, box.top() + box.height() * y};
}

} // namespace

void exitArrow(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setPen(linePen(box, color));
    painter.setBrush(Qt::NoBrush);
    // The door, open on the right, and the arrow leaving through it.
    QPainterPath door;
    door.moveTo(at(box, 0.55, 0.2));
    door.lineTo(at(box, 0.2, 0.2));
    door.lineTo(at(box, 0.2, 0.8));
    door.lineTo(at(box, 0.55, 0.8));
    painter.drawPath(door);
    // The shaft starts inside the door at x 0.4, and the two head strokes meet its tip at (0.88,
    // 0.5).
    painter.drawLine(at(box, 0.4, 0.5), at(box, 0.88, 0.5));
    painter.drawLine(at(box, 0.72, 0.34), at(box, 0.88, 0.5));
    painter.drawLine(at(box, 0.72, 0.66), at(box, 0.88, 0.5));
    painter.restore();
}

void telephone(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    // A speech bubble outline holding a handset.
    painter.setPen(linePen(box, color, 0.08));
    painter.setBrush(Qt::NoBrush);
    QPainterPath bubble;
    bubble.moveTo(at(box, 0.24, 0.78));
    // The arc starts at 235° and sweeps 330° clockwise, leaving a 30° gap at the lower left. There
    // the line to (0.14, 0.95) and the closing line form the bubble's tail.
    bubble.arcTo(QRectF(at(box, 0.06, 0.06), at(box, 0.94, 0.84)), 235, -330);
    bubble.lineTo(at(box, 0.14, 0.95));
    bubble.closeSubpath();
    painter.drawPath(bubble);
    QPainterPath handset;
    handset.moveTo(at(box, 0.34, 0.26));
    handset.cubicTo(at(box, 0.3, 0.5), at(box, 0.45, 0.64), at(box, 0.68, 0.6));
    // The handset uses a plain QPen at 0.13 of the box width, thicker than the bubble's outline.
    painter.setPen(QPen(color, box.width() * 0.13, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(handset);
    painter.restore();
}

void telegram(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    // The plane is filled and not stroked: one closed polygon with no outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The paper plane.
    QPainterPath plane;
    plane.moveTo(at(box, 0.08, 0.48));
    plane.lineTo(at(box, 0.92, 0.14));
    plane.lineTo(at(box, 0.76, 0.86));
    plane.lineTo(at(box, 0.52, 0.68));
    plane.lineTo(at(box, 0.4, 0.84));
    plane.lineTo(at(box, 0.38, 0.62));
    plane.closeSubpath();
    painter.drawPath(plane);
    painter.restore();
}

void openPadlock(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(linePen(box, color, 0.12));
    // The shackle, lifted and swung open to the right.
    QPainterPath shackle;
    shackle.moveTo(at(box, 0.3, 0.48));
    shackle.lineTo(at(box, 0.3, 0.28));
    // The half circle runs from 180° clockwise over the top to 0°. The right leg then stops at y
    // 0.32, above the body's top at 0.46, so the shackle looks lifted.
    shackle.arcTo(QRectF(at(box, 0.3, 0.06), at(box, 0.7, 0.46)), 180, -180);
    shackle.lineTo(at(box, 0.7, 0.32));
    painter.drawPath(shackle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The body is filled after the shackle, so it covers the left leg below y 0.46.
    painter.drawRoundedRect(QRectF(at(box, 0.16, 0.46), at(box, 0.84, 0.94)), box.width() * 0.08,
                            box.width() * 0.08);
    painter.restore();
}

void close(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setPen(linePen(box, color, 0.12));
    painter.drawLine(at(box, 0.25, 0.25), at(box, 0.75, 0.75));
    painter.drawLine(at(box, 0.75, 0.25), at(box, 0.25, 0.75));
    painter.restore();
}

void checkMark(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setPen(linePen(box, color, 0.16));
    painter.setBrush(Qt::NoBrush);
    QPainterPath mark;
    mark.moveTo(at(box, 0.18, 0.52));
    mark.lineTo(at(box, 0.42, 0.76));
    mark.lineTo(at(box, 0.84, 0.28));
    painter.drawPath(mark);
    painter.restore();
}

void questionMark(QPainter& painter, const QRectF& box, const QColor& color)
{
    painter.save();
    painter.setPen(linePen(box, color, 0.16));
    painter.setBrush(Qt::NoBrush);
    QPainterPath hook;
    hook.moveTo(at(box, 0.3, 0.32));
    // The arc sweeps 250° clockwise from the circle's left point, over the top and down to its
    // lower right. From there a line drops to (0.5, 0.64) to finish the hook.
    hook.arcTo(QRectF(at(box, 0.3, 0.1), at(box, 0.7, 0.5)), 180, -250);
    hook.lineTo(at(box, 0.5, 0.64));
    painter.drawPath(hook);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    // The dot is filled with the pen off, so its radius is exactly 0.09 of the box width and is
    // not widened by a stroke.
    painter.drawEllipse(at(box, 0.5, 0.86), box.width() * 0.09, box.width() * 0.09);
    painter.restore();
}

} // namespace landing_icons
