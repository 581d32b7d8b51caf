#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>

class QPainter;

// Painting steps shared by the screens.
namespace screen_paint {
// The default face at a pixel size and weight.
QFont styled(int pixelSize, int weight);
// The picture fitted inside box, centred.
void drawFitted(QPainter& painter, const QImage& image, const QRectF& box);
// The picture scaled to cover area, centred and cropped; nothing for a null picture.
void drawCover(QPainter& painter, const QRectF& area, const QImage& image);
// The rectangle of a picture of the given width keeping its aspect, centred horizontally in a
// screen of screenWidth, its top at top.
QRectF logoRect(const QImage& image, double width, double screenWidth, double top);
} // namespace screen_paint
