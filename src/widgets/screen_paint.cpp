/*
 * Stateless painting helpers for the screens: a font maker, two ways to place a picture in a box,
 * and a logo's rectangle, each working only from the painter and sizes it is given.
 */
#include "widgets/screen_paint.h"

#include "widgets/box_fit.h"

#include <QPainter>

namespace screen_paint {

QFont styled(int pixelSize, int weight)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

void drawFitted(QPainter& painter, const QImage& image, const QRectF& box)
{
    // The largest size inside box that keeps the picture's proportions: 400x200 in a 300x300 box
    // becomes 300x150, drawn 75 px below the box's top.
    const QSizeF size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    painter.drawImage(QRectF(box.center().x() - size.width() / 2.0, box.center().y() - size.height() / 2.0,
                             size.width(), size.height()),
                      image);
}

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
    // A 200x100 picture at width 300 is 150 high; the zero-width check above keeps this from
    // dividing by zero.
    const double height = width * image.height() / image.width();
    return {(screenWidth - width) / 2.0, top, width, height};
}

} // namespace screen_paint
