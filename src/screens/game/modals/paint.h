#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

// Painting steps shared by the game screen's modals and its exit dialog, in page units.
namespace modal_paint {

inline QColor colour(QRgb rgba)
{
    return QColor::fromRgba(rgba);
}
// The modals' font: the platform's text scale plays no part.
QFont font(int pixelSize, int weight);
// A soft glow around a rounded box: the box grown by spread, blurred.
void drawGlow(QPainter& painter, const QRectF& box, double radius, const QColor& colour, double blur, double spread);
// The gold button body of the paytable: three-stop gradient, dark red border, dark shadow.
void drawGoldButton(QPainter& painter, const QRectF& box);
// A filled play triangle in a square icon box, pointing right or (turned) left.
void drawPlayArrow(QPainter& painter, const QRectF& iconBox, const QColor& colour, bool pointsLeft);
// A plain cross (the close icon) in a square icon box.
void drawCross(QPainter& painter, const QRectF& iconBox, const QColor& colour, double strokeUnits = 2);
// A filled circle with a cross cut out (the cancel icon) in a square icon box.
void drawCancelIcon(QPainter& painter, const QRectF& iconBox, const QColor& colour, const QColor& cross);

} // namespace modal_paint
