/*
 * Shadows are made by drawing the shape into a transparent offscreen mask at device resolution,
 * then blurring its alpha with three rounds of horizontal and vertical running-sum passes. The
 * mask is tinted with SourceIn and drawn at the shape's place plus the offset. drawPathShadow and
 * drawElevationShadow only choose a shape and an offset for drawShadow.
 */
#include "widgets/soft_shadow.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace soft_shadow {

namespace {

// One running-sum box pass over the alpha bytes of a line.
void boxLine(uchar* alpha, int count, int stride, int radius, std::vector<int>& scratch)
{
    // The line is copied first, so the running sum reads original values while alpha is
    // overwritten in place.
    scratch.resize(count);
    for (int i = 0; i < count; ++i)
        scratch[i] = alpha[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    // The first window is centred on index 0 and counts samples past either end as 0, so edges
    // fade out: at radius 1, index 0 averages 0, a[0] and a[1] over 3.
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[i] : 0;
    for (int i = 0; i < count; ++i) {
        alpha[i * stride] = static_cast<uchar>(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        sum += (in < count ? scratch[in] : 0) - (out >= 0 ? scratch[out] : 0);
    }
}

} // namespace

double sigmaOf(double blurRadius)
{
    return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0;
}

void blurAlpha(QImage& image, double sigma)
{
    // Below 0.5, sigma rounds to radius 0 and the image is left as it is.
    const int radius = static_cast<int>(std::lround(sigma));
    if (radius <= 0 || image.isNull())
        return;
    // Work on a single-channel copy and write the alpha back.
    QImage alpha = image.convertToFormat(QImage::Format_Alpha8);
    std::vector<int> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxLine(alpha.scanLine(y), alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxLine(alpha.bits() + x, alpha.height(), static_cast<int>(alpha.bytesPerLine()), radius, scratch);
    }
    image = QImage(alpha.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.drawImage(0, 0, alpha);
}

void drawShadow(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& shape,
                const QColor& colour, double blurRadius, const QPointF& offset)
{
    const double sigma = sigmaOf(blurRadius);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Room for the blur to spread past the shape: blur radius 10 gives sigma 6.27, and ceil(18.8)
    // + 1 gives a margin of 20.
    const double margin = std::ceil(3 * sigma) + 1;
    const QRectF area = bounds.adjusted(-margin, -margin, margin, margin);
    QImage mask((area.size() * ratio).toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(ratio, ratio);
        p.translate(-area.topLeft());
        shape(p);
    }
    blurAlpha(mask, sigma * ratio);
    {
        QPainter p(&mask);
        // SourceIn keeps the blurred coverage as alpha and replaces the colour, so the shadow's
        // opacity is colour's alpha times the coverage.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(mask.rect(), colour);
    }
    mask.setDevicePixelRatio(ratio);
    painter.drawImage(area.topLeft() + offset, mask);
}

void drawPathShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, double blurRadius,
                    const QPointF& offset)
{
    drawShadow(
        painter, path.boundingRect(),
        [&path](QPainter& p) { p.fillPath(path, Qt::black); }, colour, blurRadius, offset);
}

void drawElevationShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, double elevation)
{
    // The elevation serves as the blur radius and, halved, as the downward offset.
    drawPathShadow(painter, path, colour, elevation, QPointF(0, elevation / 2));
}

} // namespace soft_shadow
