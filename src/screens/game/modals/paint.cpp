/*
 * Painting helpers shared by the modals. They cover a font wrapper, a blurred glow around a
 * rounded box, the gold button body, and three icons. Each icon is drawn on a 24-unit design grid,
 * scaled by the icon box's width and centred on the box's centre. The button and icon helpers save
 * and restore the painter around their work, so the caller's pen, brush and transform are left as
 * they were.
 */
#include "screens/game/modals/paint.h"

#include "screens/game/canvas/paint.h"
#include "screens/game/modals/style.h"
#include "widgets/soft_shadow.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace modal_paint {

namespace style = modal_style;

QFont font(int pixelSize, int weight)
{
    return canvas_paint::font(pixelSize, weight, false);
}

void drawGlow(QPainter& painter, const QRectF& box, double radius, const QColor& colour, double blur, double spread)
{
    QPainterPath grown;
    // The radius grows by the spread too, keeping the corners concentric with the box's.
    grown.addRoundedRect(box.adjusted(-spread, -spread, spread, spread), radius + spread, radius + spread);
    soft_shadow::drawPathShadow(painter, grown, colour, blur);
}

void drawGoldButton(QPainter& painter, const QRectF& box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double half = style::kGoldBorderWidth / 2;
    // The body is inset by half the border width, so the stroke, which is centred on the outline,
    // stays inside box.
    const QRectF body = box.adjusted(half, half, -half, -half);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(style::kGoldShadow));
    // The shadow is the body shifted 2 units down and drawn first, so it shows only along the
    // bottom edge.
    painter.drawRoundedRect(body.translated(0, 2), style::kGoldRadius, style::kGoldRadius);
    QLinearGradient fill(body.topLeft(), body.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(style::kGoldTop));
    fill.setColorAt(0.5, QColor::fromRgba(style::kGoldMiddle));
    fill.setColorAt(1, QColor::fromRgba(style::kGoldBottom));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor::fromRgba(style::kGoldBorder), style::kGoldBorderWidth));
    painter.drawRoundedRect(body, style::kGoldRadius, style::kGoldRadius);
    painter.restore();
}

void drawPlayArrow(QPainter& painter, const QRectF& iconBox, const QColor& colour, bool pointsLeft)
{
    // The glyph of a 24-unit icon: a triangle from (8, 5) to (19, 12) to (8, 19).
    const double u = iconBox.width() / 24.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(iconBox.center());
    // A half turn about the centre makes the triangle point left.
    if (pointsLeft)
        painter.rotate(180);
    QPainterPath triangle;
    // The glyph's points are taken relative to the grid centre (12, 12): (8, 5) becomes (-4, -7).
    triangle.moveTo(-4 * u, -7 * u);
    triangle.lineTo(7 * u, 0);
    triangle.lineTo(-4 * u, 7 * u);
    triangle.closeSubpath();
    painter.fillPath(triangle, colour);
    painter.restore();
}

void drawCross(QPainter& painter, const QRectF& iconBox, const QColor& colour, double strokeUnits)
{
    // The glyph of a 24-unit icon: two strokes from (5, 5) to (19, 19).
    const double u = iconBox.width() / 24.0;
    const QPointF c = iconBox.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke width scales with the box along with the lines: 2 units in a 48-wide box draw 4
    // pixels wide.
    painter.setPen(QPen(colour, strokeUnits * u, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(c + QPointF(-7 * u, -7 * u), c + QPointF(7 * u, 7 * u));
    painter.drawLine(c + QPointF(7 * u, -7 * u), c + QPointF(-7 * u, 7 * u));
    painter.restore();
}

void drawCancelIcon(QPainter& painter, const QRectF& iconBox, const QColor& colour, const QColor& cross)
{
    // The glyph of a 24-unit icon: a circle of radius 10 with a cross of half-size 3.5 cut out.
    const double u = iconBox.width() / 24.0;
    const QPointF c = iconBox.center();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    // The circle is radius 10u, so it leaves 2 units of margin in the 24-unit grid.
    painter.drawEllipse(c, 10 * u, 10 * u);
    painter.setPen(QPen(cross, 2 * u, Qt::SolidLine, Qt::SquareCap));
    painter.drawLine(c + QPointF(-3.5 * u, -3.5 * u), c + QPointF(3.5 * u, 3.5 * u));
    painter.drawLine(c + QPointF(3.5 * u, -3.5 * u), c + QPointF(-3.5 * u, 3.5 * u));
    painter.restore();
}

} // namespace modal_paint
