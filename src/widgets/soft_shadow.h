#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

#include <functional>

class QPainter;
class QPainterPath;

// Blurred shadows and glows drawn with a plain QPainter. Blur radii follow the usual convention
// (sigma = radius * 0.57735 + 0.5). These are costly: paint them into a cached picture.
namespace soft_shadow {

double sigmaOf(double blurRadius);
// Blurs the alpha of a premultiplied ARGB image in place (three box passes, close to a Gaussian).
void blurAlpha(QImage& image, double sigma);
// Draws the shadow of whatever shape draws within bounds: the shape's coverage in colour,
// blurred and moved by offset.
void drawShadow(QPainter& painter, const QRectF& bounds, const std::function<void(QPainter&)>& shape,
                const QColor& colour, double blurRadius, const QPointF& offset = {});
void drawPathShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, double blurRadius,
                    const QPointF& offset = {});
// A material-like shadow under a shape raised to elevation, cast by a light straight above.
void drawElevationShadow(QPainter& painter, const QPainterPath& path, const QColor& colour, double elevation);

} // namespace soft_shadow
