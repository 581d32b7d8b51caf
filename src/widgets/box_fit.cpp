/*
 * Works out how a picture is scaled into a box for each BoxFit mode, then paints it. fitSizes
 * gives the part of the picture that is used and the size it is drawn at. fittedRects places both
 * by alignment. FittedPicture keeps the scaled pixmap between paints and rescales only when
 * something changed.
 */
#include "widgets/box_fit.h"

#include <QPainter>

#include <algorithm>

namespace {

double aspect(const QSizeF& s)
{
    return s.width() / s.height();
}

// Centres by default, and horizontal and vertical flags override separately. When size is larger
// than within, the free space is negative and the rect overhangs; that is how a centred crop is
// taken from the picture.
QRectF aligned(const QSizeF& size, const QRectF& within, Qt::Alignment alignment)
{
    const double freeX = within.width() - size.width();
    const double freeY = within.height() - size.height();
    double x = within.left() + freeX / 2.0;
    double y = within.top() + freeY / 2.0;
    if (alignment & Qt::AlignLeft)
        x = within.left();
    else if (alignment & Qt::AlignRight)
        x = within.left() + freeX;
    if (alignment & Qt::AlignTop)
        y = within.top();
    else if (alignment & Qt::AlignBottom)
        y = within.top() + freeY;
    return {QPointF(x, y), size};
}

} // namespace

// An empty picture or box gives empty sizes, which paint() then skips. Contain example: a 200x100
// picture in a 100x100 box is not "box wider" (1 < 2), so it draws at 100x50. Cover with the same
// inputs takes a 100x100 source and fills the box.
FittedSizes fitSizes(BoxFit fit, const QSizeF& picture, const QSizeF& box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const bool boxIsWider = aspect(box) > aspect(picture);
    switch (fit) {
    case BoxFit::Fill:
        return {picture, box};
    case BoxFit::Contain:
        return {picture, boxIsWider ? QSizeF(picture.width() * box.height() / picture.height(), box.height())
                                    : QSizeF(box.width(), picture.height() * box.width() / picture.width())};
    case BoxFit::Cover:
        return {boxIsWider ? QSizeF(picture.width(), picture.width() * box.height() / box.width())
                           : QSizeF(picture.height() * box.width() / box.height(), picture.height()),
                box};
    case BoxFit::FitWidth:
        if (boxIsWider)
            return {QSizeF(picture.width(), picture.width() * box.height() / box.width()), box};
        return {picture, QSizeF(box.width(), picture.height() * box.width() / picture.width())};
    case BoxFit::FitHeight:
        if (boxIsWider)
            return {picture, QSizeF(picture.width() * box.height() / picture.height(), box.height())};
        return {QSizeF(picture.height() * box.width() / box.height(), picture.height()), box};
    // Draws at natural size, cropped to the box and never scaled.
    case BoxFit::None: {
        const QSizeF shown(std::min(picture.width(), box.width()), std::min(picture.height(), box.height()));
        return {shown, shown};
    }
    // Shrinks only what is too tall or too wide, keeping the aspect ratio; a smaller picture keeps
    // its own size.
    case BoxFit::ScaleDown: {
        QSizeF shown = picture;
        if (shown.height() > box.height())
            shown = QSizeF(box.height() * aspect(picture), box.height());
        if (shown.width() > box.width())
            shown = QSizeF(box.width(), box.width() / aspect(picture));
        return {picture, shown};
    }
    }
    return {};
}

std::pair<QRectF, QRectF> fittedRects(BoxFit fit, Qt::Alignment alignment, const QSizeF& picture, const QRectF& box)
{
    const FittedSizes sizes = fitSizes(fit, picture, box.size());
    // The source rect is aligned inside the picture's own rect, so a crop comes from the aligned
    // side, for example the left edge for AlignLeft.
    return {aligned(sizes.source, QRectF(QPointF(0, 0), picture), alignment),
            aligned(sizes.destination, box, alignment)};
}

void FittedPicture::paint(QPainter& painter, const QImage& image, const QRectF& box, BoxFit fit,
                          Qt::Alignment alignment)
{
    if (image.isNull() || box.isEmpty())
        return;
    const auto [source, target] = fittedRects(fit, alignment, image.size(), box);
    if (target.isEmpty())
        return;
    // Scales to device pixels so high-DPI screens get a sharp image; the pixel size is at least
    // 1x1.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (target.size() * ratio).toSize().expandedTo(QSize(1, 1));
    // Rescales only when the image data (by cacheKey), the pixel size or the crop changed.
    if (image.cacheKey() != m_imageKey || pixels != m_targetPixels || source != m_sourceRect) {
        // A source covering the whole image skips the copy. toAlignedRect rounds the crop outward
        // to whole pixels.
        const QImage part = source == QRectF(image.rect()) ? image : image.copy(source.toAlignedRect());
        m_scaled = QPixmap::fromImage(part.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
        m_imageKey = image.cacheKey();
        m_targetPixels = pixels;
        m_sourceRect = source;
    }
    painter.drawPixmap(target.topLeft(), m_scaled);
}
