/*
 * Scales a picture to cover an area, centred and cropped, and places a logo of a given width
 * centred across the screen. Both do nothing for a null picture: nothing is drawn and the logo
 * rectangle is empty.
 */
#include "screens/screen_paint.h"

#include "widgets/box_fit.h"

#include <QPainter>

namespace screen_paint {

void drawCover(QPainter& painter, const QRectF& area, const QImage& image)
{
    if (image.isNull() || area.isEmpty())
        return;
    const auto [source, target] = fittedRects(BoxFit::Cover, Qt::AlignCenter, QSizeF(image.size()), area);
    painter.drawImage(target, image, source);
}

QRectF logoRect(const QImage& image, double width, double screenWidth, double top)
{
    if (image.isNull() || image.width() == 0)
        return {};
    // The height keeps the picture's aspect. For example, a 400×100 logo drawn 200 wide is 50
    // high.
    const double height = width * image.height() / image.width();
    return {(screenWidth - width) / 2.0, top, width, height};
}

} // namespace screen_paint
