/*
 * Drawing helpers shared by the asset painters. They provide transparent premultiplied canvases, a
 * soft blur built from repeated box passes, blurred fills and bevels, gold gradients, glint, star
 * and text paths, and font setup. Each blurred effect maps its path through the painter's
 * transform into device pixels and draws it into a separate layer sized around it. It then blurs
 * the layer and draws it back with the transform reset, so blur radii are always in device pixels.
 */
#include "paint_kit.h"

#include <QFontDatabase>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <vector>

namespace {

// One running-sum box pass along a line of premultiplied pixels; edges are clamped.
void boxPass(QRgb* first, int length, int step, int radius, std::vector<QRgb>& line)
{
    // The line is copied first because results are written back into pixels the sliding window
    // still has to read.
    line.resize(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        line[static_cast<size_t>(i)] = first[i * step];
    const auto at = [&](int i) { return line[static_cast<size_t>(std::clamp(i, 0, length - 1))]; };
    const int window = 2 * radius + 1;
    int sa = 0, sr = 0, sg = 0, sb = 0;
    // Example with radius 2: the first window is 5 wide and counts pixel 0 three times, then
    // pixels 1 and 2.
    for (int k = -radius; k <= radius; ++k) {
        const QRgb c = at(k);
        sa += qAlpha(c), sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
    }
    // Each output is the window average, truncated by integer division. The window then slides by
    // dropping i - radius and adding i + radius + 1.
    for (int i = 0; i < length; ++i) {
        first[i * step] = qRgba(sr / window, sg / window, sb / window, sa / window);
        const QRgb out = at(i - radius);
        const QRgb in = at(i + radius + 1);
        sa += qAlpha(in) - qAlpha(out);
        sr += qRed(in) - qRed(out);
        sg += qGreen(in) - qGreen(out);
        sb += qBlue(in) - qBlue(out);
    }
}

// Renders `path` (device coordinates) into a layer with room for a blur of `radius`.
QImage layerFor(const QPainterPath& path, int radius, QPoint& origin)
{
    // A margin of 2 radius + 2 on every side gives the blur room to spread without reaching the
    // layer edge. origin receives the layer's device position.
    const QRect box = path.boundingRect().toAlignedRect().adjusted(-2 * radius - 2, -2 * radius - 2,
                                                                   2 * radius + 2, 2 * radius + 2);
    origin = box.topLeft();
    return PaintKit::canvas(box.size());
}

} // namespace

QImage PaintKit::canvas(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void PaintKit::blur(QImage& image, int radius)
{
    if (radius < 1 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Three horizontal and vertical passes with a box half as wide as radius approximate a
    // Gaussian. Radius 26 gives box 13, a 27-pixel window.
    const int box = std::max(1, radius / 2);
    const int w = image.width();
    const int h = image.height();
    auto* bits = reinterpret_cast<QRgb*>(image.bits());
    // stride is in pixels, since rows can be padded beyond the width.
    const int stride = static_cast<int>(image.bytesPerLine() / 4);
    std::vector<QRgb> line;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            boxPass(bits + y * stride, w, 1, box, line);
        for (int x = 0; x < w; ++x)
            boxPass(bits + x, h, stride, box, line);
    }
}

void PaintKit::blurredFill(QPainter& p, const QPainterPath& path, const QColor& color, int radius,
                           QPointF offset, qreal spread)
{
    const QTransform device = p.transform();
    const QPainterPath mapped = device.map(path.translated(offset));
    // The square root of the determinant is the scale of a uniformly scaling transform. It turns
    // spread into device pixels, so at scale 2 a spread of 6 becomes 12.
    const qreal scale = std::sqrt(std::abs(device.determinant()));
    QPoint origin;
    QImage layer = layerFor(mapped, radius + static_cast<int>(spread * scale), origin);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        lp.translate(-origin);
        lp.fillPath(mapped, color);
        if (spread > 0) {
            // A round-capped stroke 2 spread wide grows the shape outward by spread on every side
            // before blurring.
            lp.setPen(QPen(color, 2 * spread * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            lp.drawPath(mapped);
        }
    }
    blur(layer, radius);
    p.save();
    p.resetTransform();
    // The layer already holds device coordinates, so it is placed at its origin with no transform.
    p.drawImage(origin, layer);
    p.restore();
}

void PaintKit::softLayer(QPainter& p, int radius, const std::function<void(QPainter&)>& draw)
{
    const QSize size(p.device()->width(), p.device()->height());
    QImage layer = canvas(size);
    {
        QPainter lp(&layer);
        lp.setRenderHint(QPainter::Antialiasing);
        // Copying the transform lets draw use the same coordinates as p.
        lp.setTransform(p.transform());
        draw(lp);
    }
    blur(layer, radius);
    p.save();
    p.resetTransform();
    p.drawImage(0, 0, layer);
    p.restore();
}

void PaintKit::innerBevel(QPainter& p, const QPainterPath& path, qreal depth, int radius, const QColor& light,
                          const QColor& dark)
{
    const QPainterPath mapped = p.transform().map(path);
    // Fills the shape, then punches out a copy shifted by (dx, dy) device pixels, leaving a band
    // along the side facing away from the shift.
    const auto edge = [&](const QColor& color, qreal dx, qreal dy) {
        QPoint origin;
        QImage layer = layerFor(mapped, radius, origin);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.translate(-origin);
            lp.fillPath(mapped, color);
            lp.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            lp.fillPath(mapped.translated(dx, dy), Qt::black);
        }
        blur(layer, radius);
        {
            QPainter lp(&layer);
            lp.setRenderHint(QPainter::Antialiasing);
            lp.translate(-origin);
            // After blurring, DestinationIn trims the soft band to the inside of the shape so it
            // never spills past the edge.
            lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            lp.fillPath(mapped, Qt::black);
        }
        p.save();
        p.resetTransform();
        p.drawImage(origin, layer);
        p.restore();
    };
    // Light shifts down-right, leaving a band on the top and left edges. Dark shifts up-left,
    // leaving the bottom and right. A fully transparent colour skips its pass.
    if (light.alpha() > 0)
        edge(light, depth, depth);
    if (dark.alpha() > 0)
        edge(dark, -depth, -depth);
}

QLinearGradient PaintKit::gold(QPointF from, QPointF to)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.00, QColor(0xFFF8D8));
    g.setColorAt(0.18, QColor(0xFFD970));
    g.setColorAt(0.42, QColor(0xD4901C));
    g.setColorAt(0.55, QColor(0xA9660C));
    g.setColorAt(0.72, QColor(0xF0C050));
    g.setColorAt(0.88, QColor(0xFFE9A0));
    g.setColorAt(1.00, QColor(0x9A5C08));
    return g;
}

QLinearGradient PaintKit::cylinderGold(qreal left, qreal right)
{
    // The gradient runs horizontally and ignores y, so its bands are vertical. This is why parts
    // carry their own left and right.
    QLinearGradient g(QPointF(left, 0), QPointF(right, 0));
    g.setColorAt(0.00, QColor(0x5C3300));
    g.setColorAt(0.16, QColor(0xB87A18));
    g.setColorAt(0.34, QColor(0xFFE49A));
    g.setColorAt(0.44, QColor(0xFFF6D6));
    g.setColorAt(0.62, QColor(0xE0A838));
    g.setColorAt(0.86, QColor(0x95580A));
    g.setColorAt(1.00, QColor(0x4A2800));
    return g;
}

QLinearGradient PaintKit::lacquer(QPointF from, QPointF to, const QColor& light, const QColor& dark)
{
    QLinearGradient g(from, to);
    g.setColorAt(0.0, light);
    g.setColorAt(0.55, light.darker(135));
    g.setColorAt(1.0, dark);
    return g;
}

void PaintKit::strokeGold(QPainter& p, const QPainterPath& path, qreal width)
{
    const QRectF box = path.boundingRect();
    p.save();
    p.setBrush(Qt::NoBrush);
    // The dark under-stroke is 2 wider, leaving a 1-unit dark edge on each side of the gold.
    p.setPen(QPen(QColor(0x3A1800), width + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QBrush(gold(box.topLeft(), box.bottomLeft())), width, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.drawPath(path);
    p.restore();
}

void PaintKit::glint(QPainter& p, QPointF centre, qreal radius, const QColor& color)
{
    p.save();
    QRadialGradient halo(centre, radius);
    QColor soft = color;
    // The halo carries 45 % of the colour's alpha and fades to transparent at radius.
    soft.setAlphaF(color.alphaF() * 0.45);
    halo.setColorAt(0, soft);
    halo.setColorAt(1, Qt::transparent);
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(color);
    const qreal thin = radius * 0.12;
    QPainterPath rays;
    // Four quadratics with the centre as control point form four thin rays that reach radius.
    rays.moveTo(centre + QPointF(-radius, 0));
    rays.quadTo(centre, centre + QPointF(0, -radius));
    rays.quadTo(centre, centre + QPointF(radius, 0));
    rays.quadTo(centre, centre + QPointF(0, radius));
    rays.quadTo(centre, centre + QPointF(-radius, 0));
    p.drawPath(rays);
    p.drawEllipse(centre, thin * 1.4, thin * 1.4);
    p.restore();
}

QPainterPath PaintKit::star(QPointF centre, qreal outer, qreal inner, int points, qreal rotation)
{
    QPainterPath path;
    for (int i = 0; i < 2 * points; ++i) {
        // Vertices alternate between outer and inner radius every π / points, starting straight up
        // and turned by rotation. With 4 points that is 8 vertices 45° apart.
        const qreal angle = rotation - M_PI / 2 + i * M_PI / points;
        const qreal r = (i % 2 == 0) ? outer : inner;
        const QPointF pt = centre + QPointF(std::cos(angle) * r, std::sin(angle) * r);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath PaintKit::centredText(const QString& text, const QFont& font, QPointF centre)
{
    QPainterPath path;
    // addText puts the baseline at y 0. Centring the bounding box centres the ink rather than the
    // font metrics.
    path.addText(0, 0, font, text);
    const QRectF box = path.boundingRect();
    return path.translated(centre - box.center());
}

void PaintKit::goldLettering(QPainter& p, const QPainterPath& text, qreal outline, const QColor& outlineColor,
                             const QColor& glowColor)
{
    const QRectF box = text.boundingRect();
    // For outline 5: the glow has radius 15 and spread 7.5. The shadow has radius 7 (7.5
    // truncated), sits 4.5 below and spreads 5. The outline pen is 10 wide, so 5 shows outside the
    // glyphs, and the bevel has depth 2.25 and blur 3.
    if (glowColor.alpha() > 0)
        blurredFill(p, text, glowColor, static_cast<int>(outline * 3), {}, outline * 1.5);
    blurredFill(p, text, QColor(0, 0, 0, 150), static_cast<int>(outline * 1.5), QPointF(0, outline * 0.9),
                outline);
    p.save();
    p.setPen(QPen(outlineColor, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The stroke is drawn before the fill so the face covers its inner half.
    p.drawPath(text);
    p.setPen(Qt::NoPen);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.00, QColor(0xFFFBE6));
    face.setColorAt(0.30, QColor(0xFFE07A));
    face.setColorAt(0.52, QColor(0xE8A526));
    face.setColorAt(0.56, QColor(0xB86E0C));
    face.setColorAt(0.80, QColor(0xF6C44C));
    face.setColorAt(1.00, QColor(0xFFE9A8));
    p.setBrush(face);
    p.drawPath(text);
    p.restore();
    innerBevel(p, text, std::max(1.0, outline * 0.45), std::max(1, static_cast<int>(outline * 0.6)),
               QColor(255, 255, 240, 200), QColor(90, 40, 0, 170));
}

QFont PaintKit::font(const QString& family, qreal pixelSize, int weight)
{
    QFont f(family);
    // Rounded to the nearest pixel because setPixelSize takes an int.
    f.setPixelSize(static_cast<int>(std::lround(pixelSize)));
    f.setWeight(static_cast<QFont::Weight>(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QStringList PaintKit::loadFaces()
{
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/noto/");
    QStringList missing;
    for (const char* face : {"NotoSerifDisplay-Bold.ttf", "NotoSansMyanmar-Bold.ttf", "NotoSans-Bold.ttf",
                             "NotoSansDisplay-Bold.ttf"}) {
        // addApplicationFont returns -1 for a file it cannot load. An empty result means all four
        // faces are registered.
        if (QFontDatabase::addApplicationFont(dir + QLatin1String(face)) < 0)
            missing.append(dir + QLatin1String(face));
    }
    return missing;
}
