#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QStringList>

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
// The text's lines within width: its own line breaks kept, then filled word by word at spaces,
// a word wider than a line cut between syllables (Burmese), whole numbers or characters.
// Burmese words run together without spaces, and Qt's own wrapping breaks them inside
// syllables and numbers.
QStringList wrapLines(const QString& text, const QFont& font, double width);
} // namespace screen_paint
