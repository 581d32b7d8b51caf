/*
 * Paints the demo's raster pictures with QPainter: symbols and their animation frames, win
 * overlays, theme backgrounds and thumbnails, reel frames, paytable, rules and settings pages,
 * badges, avatars, seat figures, payment logos and deposit result frames. Each public method
 * returns a new image and builds on shared helpers: textPath and paintGoldText for lettering,
 * goldGradient for metal, paintRays, paintSparkle, paintCloud and paintLantern for ornaments.
 * Several pictures reuse others: thumbnail crops background, background and paytable embed
 * symbol(), and rules draws over a blank paytable page. Overlay, reel frame and settings layouts
 * come from DemoCabinet. Animated pictures take a frame index and count, from which they derive a
 * phase, and use fixed random seeds so a given frame always paints the same.
 */
#include "media/picture_painter.h"

#include "core/demo_cabinet.h"
#include "core/slot_model.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <random>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Shared palette. kGold also acts as a marker in paintGoldText: only a light colour equal to kGold
// gets the metal gradient fill.
const QColor kDeepRed(0x5A, 0x00, 0x08);
const QColor kRed(0xB3, 0x12, 0x1B);
const QColor kGold(0xFF, 0xD5, 0x4A);
const QColor kDarkGold(0x8A, 0x5A, 0x00);

// Bold DejaVu Sans, or DejaVu Serif when serif is set, at the given point size. Qt's font matching
// substitutes another family when the named one is not installed.
QFont heavyFont(double pointSize, bool serif = false)
{
    QFont font(serif ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPointSizeF(pointSize);
    return font;
}

// Dark accent colour for a theme's sky, hills and reel columns. Any key not listed, savanna
// included, gets the last colour.
QColor themeAccent(const QString& key)
{
    if (key == QLatin1String("buffalo"))
        return QColor(0x4A, 0x1A, 0x5E);
    if (key == QLatin1String("antelope"))
        return QColor(0x0B, 0x5E, 0x4A);
    if (key == QLatin1String("eagle"))
        return QColor(0x1A, 0x3A, 0x6E);
    return QColor(0xC2, 0x4A, 0x0A);
}

// Fades the picture's border of margin pixels to transparent, so that rays, coins and sparkles
// near an edge melt away instead of ending on the picture's straight edge.
void fadeEdges(QImage& image, int margin)
{
    // Smoothstep of the distance to the nearest edge over the margin. With margin 40: distance 0
    // gives u = 0.0125 and almost zero; distance 19 gives u = 0.4875 and about 0.48; distance 40
    // clamps u to 1 and leaves the pixel untouched.
    auto ramp = [margin](int distance) {
        const double u = std::clamp((distance + 0.5) / margin, 0.0, 1.0);
        return u * u * (3 - 2 * u);
    };
    for (int y = 0; y < image.height(); ++y) {
        // Reads each row as 32-bit QRgb, which holds for the premultiplied ARGB32 images that
        // canvas() makes.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // The row factor uses the nearer of the top and bottom edges. Multiplying it by the column
        // factor fades corners along both axes at once.
        const double fy = ramp(std::min(y, image.height() - 1 - y));
        for (int x = 0; x < image.width(); ++x) {
            const double f = fy * ramp(std::min(x, image.width() - 1 - x));
            // Interior pixels with a factor of 1 are skipped unchanged.
            if (f >= 1)
                continue;
            // Premultiplied pixels: every channel scales with the alpha.
            const QRgb px = line[x];
            // Channels are scaled and truncated to integers, so a factor near zero makes the pixel
            // fully transparent.
            line[x] = qRgba(int(qRed(px) * f), int(qGreen(px) * f), int(qBlue(px) * f), int(qAlpha(px) * f));
        }
    }
}

// Point at distance r and angle (radians) from c. Because y grows downward, growing angles turn
// clockwise on screen, and -π/2 points straight up.
QPointF polar(const QPointF& c, double r, double angle)
{
    return {c.x() + r * std::cos(angle), c.y() + r * std::sin(angle)};
}
} // namespace

// Fully transparent premultiplied ARGB32 image. The fill is needed because a new QImage's pixels
// are uninitialised.
QImage PicturePainter::canvas(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Vertical metal gradient from the box's top edge to its bottom, with bright, gold, dark, bright
// and dark gold stops. The box sets where the bands fall in painter coordinates, so shapes painted
// outside it take the end colours.
QLinearGradient PicturePainter::goldGradient(const QRectF& box)
{
    QLinearGradient g(box.topLeft(), box.bottomLeft());
    g.setColorAt(0.0, QColor(0xFF, 0xF8, 0xD0));
    g.setColorAt(0.35, kGold);
    g.setColorAt(0.55, QColor(0xC8, 0x90, 0x1A));
    g.setColorAt(0.8, QColor(0xFF, 0xE9, 0xA0));
    g.setColorAt(1.0, kDarkGold);
    return g;
}

// Builds the text outline at the origin, then moves its bounding box's centre onto the box's
// centre. The size is not changed, so long text can overflow the box.
QPainterPath PicturePainter::textPath(const QString& text, const QFont& font, const QRectF& box)
{
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    path.translate(box.center() - bounds.center());
    return path;
}

void PicturePainter::paintGoldText(QPainter& p, const QString& text, const QRectF& box, double pointSize,
                                   const QColor& light, const QColor& dark, double outline)
{
    // The path is laid out at the full point size first, then shrunk if needed.
    QPainterPath path = textPath(text, heavyFont(pointSize), box);
    const QRectF bounds = path.boundingRect();
    // Only width is checked. A path wider than the box is scaled about the box centre so it stays
    // centred: bounds 800 wide in a 720 box give s = 0.9.
    if (bounds.width() > box.width()) {
        const double s = box.width() / bounds.width();
        QTransform t;
        t.translate(box.center().x(), box.center().y());
        t.scale(s, s);
        t.translate(-box.center().x(), -box.center().y());
        path = t.map(path);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Glow, dark outline, then the metal fill with a bright top edge.
    for (int i = 4; i >= 1; --i) {
        QColor glow = light;
        glow.setAlpha(28);
        p.setPen(QPen(glow, outline * 2 + i * 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    // The dark stroke is twice the outline wide. The fill drawn over it hides the inner half, so
    // about one outline width shows outside the letters.
    p.setPen(QPen(dark, outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    QLinearGradient fill = goldGradient(path.boundingRect());
    // A light colour other than kGold gets its own three-stop gradient from lighter to darker,
    // spanning the text's height.
    if (light != kGold) {
        fill = QLinearGradient(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
        fill.setColorAt(0, light.lighter(160));
        fill.setColorAt(0.5, light);
        fill.setColorAt(1, light.darker(170));
    }
    // A thin pale pen edges the filled letters, at least 1 pixel wide.
    p.setPen(QPen(QColor(0xFF, 0xF3, 0xC0), std::max(1.0, outline * 0.35)));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

// Gold-rimmed disc that backs each animal symbol, in fixed coordinates for a 256×256 canvas: rim
// 10 to 246, face inset 9, a thin pale ring inset 12, then a glassy highlight. It leaves the
// painter with no pen and the highlight brush, so callers set their own before drawing.
void PicturePainter::paintMedallion(QPainter& p, const QColor& inner, const QColor& outer)
{
    const QRectF ring(10, 10, 236, 236);
    // The face gradient is centred at y 100, above the disc's centre at 128, so the disc looks lit
    // from above.
    QRadialGradient bg(QPointF(128, 100), 130);
    bg.setColorAt(0, inner);
    bg.setColorAt(1, outer);
    p.setPen(Qt::NoPen);
    p.setBrush(goldGradient(ring));
    p.drawEllipse(ring);
    p.setBrush(bg);
    p.drawEllipse(ring.adjusted(9, 9, -9, -9));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0xF0, 0xB0, 160), 2));
    p.drawEllipse(ring.adjusted(12, 12, -12, -12));
    // A highlight across the upper half gives the disc its glassy dome.
    QLinearGradient shine(0, 20, 0, 130);
    shine.setColorAt(0, QColor(255, 255, 255, 70));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(QRectF(40, 24, 176, 100));
}

// Draws an animal face over its medallion on the 256×256 symbol canvas. Each listed name's branch
// returns when done; any other name falls through to the eagle at the end.
void PicturePainter::paintAnimal(QPainter& p, const QString& name)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(128, 136);
    // Eye: an outlined iris 0.8 as tall as wide, a dark pupil, then a small white catch-light up
    // and to the left.
    auto eye = [&](const QPointF& at, double r, const QColor& iris) {
        p.setPen(QPen(QColor(0x2A, 0x12, 0x05), 2));
        p.setBrush(iris);
        p.drawEllipse(at, r, r * 0.8);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x08, 0x02));
        p.drawEllipse(at, r * 0.45, r * 0.6);
        p.setBrush(Qt::white);
        p.drawEllipse(at + QPointF(-r * 0.25, -r * 0.3), r * 0.18, r * 0.18);
    };
    if (name == QLatin1String("lion")) {
        paintMedallion(p, QColor(0xE5, 0x39, 0x35), QColor(0x5A, 0x00, 0x08));
        // Mane: two rings of flame-like locks around the face.
        for (int ring = 0; ring < 2; ++ring) {
            QPainterPath mane;
            const int locks = 16;
            // Ring 0 is larger and is painted first, so the smaller ring 1 lies over it.
            const double outer = ring == 0 ? 104 : 88;
            const double inner = ring == 0 ? 70 : 60;
            for (int i = 0; i <= locks; ++i) {
                // Each lock spans one step of 2π/16. Ring 1 is turned 0.2 rad so its locks fall
                // between ring 0's.
                const double a = 2 * kPi * i / locks + ring * 0.2;
                const double b = a + kPi / locks;
                if (i == 0)
                    mane.moveTo(polar(c, inner, a));
                // Every lock is two quadratic curves: out to the outer radius at the half step b,
                // then back to the inner radius at the next step's start.
                mane.quadTo(polar(c, outer * 1.05, a + 0.05), polar(c, outer, b));
                mane.quadTo(polar(c, inner * 1.1, b + 0.1), polar(c, inner, a + 2 * kPi / locks));
            }
            // Ring 0 darkens outward and ring 1 brightens outward, giving the two layers contrast.
            QRadialGradient g(c, outer);
            g.setColorAt(0.3, ring == 0 ? QColor(0x8D, 0x3B, 0x00) : QColor(0xE0, 0x7B, 0x00));
            g.setColorAt(1.0, ring == 0 ? QColor(0x4E, 0x1E, 0x00) : QColor(0xFF, 0xB3, 0x00));
            p.setPen(QPen(QColor(0x3E, 0x15, 0x00), 2));
            p.setBrush(g);
            p.drawPath(mane);
        }
        // Ears, face, muzzle.
        p.setPen(QPen(QColor(0x5D, 0x2E, 0x0C), 2));
        // Ears are drawn before the head so the face covers their inner half.
        p.setBrush(QColor(0xD9, 0x9A, 0x3E));
        p.drawEllipse(QPointF(86, 88), 16, 16);
        p.drawEllipse(QPointF(170, 88), 16, 16);
        // The face gradient is centred near the eyes and lightens the middle of the head.
        QRadialGradient face(QPointF(128, 120), 70);
        face.setColorAt(0, QColor(0xFF, 0xD5, 0x80));
        face.setColorAt(1, QColor(0xC9, 0x8A, 0x2E));
        p.setBrush(face);
        QPainterPath head;
        head.moveTo(128, 70);
        head.cubicTo(175, 70, 185, 120, 172, 150);
        head.cubicTo(162, 185, 145, 200, 128, 200);
        head.cubicTo(111, 200, 94, 185, 84, 150);
        head.cubicTo(71, 120, 81, 70, 128, 70);
        p.drawPath(head);
        // Both eyes share the iris colour and sit 22 pixels either side of the centre line x 128.
        eye(QPointF(106, 122), 9, QColor(0xFF, 0xC1, 0x07));
        eye(QPointF(150, 122), 9, QColor(0xFF, 0xC1, 0x07));
        p.setPen(QPen(QColor(0x5D, 0x2E, 0x0C), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(92, 108), QPointF(116, 112));
        p.drawLine(QPointF(164, 108), QPointF(140, 112));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFB, 0xE9, 0xC0));
        p.drawEllipse(QPointF(116, 168), 18, 14);
        p.drawEllipse(QPointF(140, 168), 18, 14);
        QPainterPath nose;
        nose.moveTo(114, 148);
        nose.lineTo(142, 148);
        nose.quadTo(140, 162, 128, 166);
        nose.quadTo(116, 162, 114, 148);
        p.setBrush(QColor(0x5D, 0x2E, 0x0C));
        p.drawPath(nose);
        p.setPen(QPen(QColor(0x5D, 0x2E, 0x0C), 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(128, 166), QPointF(128, 176));
        p.setBrush(Qt::NoBrush);
        // drawArc angles are in sixteenths of a degree: these two 160° arcs form the curled upper
        // lip under the nose.
        p.drawArc(QRectF(112, 168, 16, 14), 180 * 16, 160 * 16);
        p.drawArc(QRectF(128, 168, 16, 14), 200 * 16, 160 * 16);
        return;
    }
    if (name == QLatin1String("buffalo")) {
        paintMedallion(p, QColor(0x8E, 0x24, 0xAA), QColor(0x2A, 0x00, 0x30));
        // Great curved horns first, so the head overlaps their roots.
        for (int side : {-1, 1}) {
            // side is -1 or 1, mirroring every x offset about x 128 to draw the left and right
            // horn.
            QPainterPath horn;
            horn.moveTo(128 + side * 30, 92);
            horn.cubicTo(128 + side * 80, 98, 128 + side * 112, 80, 128 + side * 104, 36);
            horn.cubicTo(128 + side * 98, 62, 128 + side * 76, 74, 128 + side * 34, 72);
            horn.closeSubpath();
            // The gradient runs from the horn's root toward its tip, pale in the middle.
            QLinearGradient g(QPointF(128, 90), QPointF(128 + side * 104, 40));
            g.setColorAt(0, QColor(0x8D, 0x6E, 0x63));
            g.setColorAt(0.6, QColor(0xF5, 0xEB, 0xDC));
            g.setColorAt(1, QColor(0x5D, 0x40, 0x37));
            p.setPen(QPen(QColor(0x2B, 0x16, 0x08), 2.5));
            p.setBrush(g);
            p.drawPath(horn);
        }
        // The head is drawn after the horns so it covers their roots.
        p.setPen(QPen(QColor(0x1A, 0x0C, 0x04), 2.5));
        QRadialGradient g(QPointF(128, 110), 90);
        g.setColorAt(0, QColor(0x7A, 0x4A, 0x2A));
        g.setColorAt(1, QColor(0x2B, 0x16, 0x08));
        p.setBrush(g);
        QPainterPath head;
        head.moveTo(82, 90);
        head.cubicTo(100, 70, 156, 70, 174, 90);
        head.cubicTo(182, 130, 166, 170, 160, 196);
        head.cubicTo(150, 214, 106, 214, 96, 196);
        head.cubicTo(90, 170, 74, 130, 82, 90);
        p.drawPath(head);
        // Ears sticking out under the horns, the shaggy forelock, eyes and the broad pale muzzle.
        p.setBrush(QColor(0x4E, 0x2C, 0x14));
        p.drawEllipse(QPointF(70, 108), 18, 10);
        p.drawEllipse(QPointF(186, 108), 18, 10);
        p.setBrush(QColor(0x1E, 0x10, 0x06));
        // Seven overlapping dark ellipses alternate 4 pixels up and down to form a shaggy
        // forelock.
        for (int i = 0; i < 7; ++i)
            p.drawEllipse(QPointF(98 + i * 10, 88 + (i % 2) * 4), 10, 12);
        eye(QPointF(104, 126), 7, QColor(0xE0, 0x40, 0x10));
        eye(QPointF(152, 126), 7, QColor(0xE0, 0x40, 0x10));
        QLinearGradient m(QPointF(128, 160), QPointF(128, 210));
        m.setColorAt(0, QColor(0x8D, 0x6E, 0x63));
        m.setColorAt(1, QColor(0x4E, 0x34, 0x2E));
        p.setBrush(m);
        // Broad rounded muzzle near the bottom of the face, drawn over the head.
        p.drawRoundedRect(QRectF(98, 160, 60, 46), 22, 20);
        p.setBrush(QColor(0x12, 0x08, 0x02));
        p.drawEllipse(QPointF(114, 180), 7, 5);
        p.drawEllipse(QPointF(142, 180), 7, 5);
        p.setPen(QPen(kGold, 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(128, 200), 9, 7); // a gold nose ring
        return;
    }
    if (name == QLatin1String("antelope")) {
        paintMedallion(p, QColor(0x26, 0xA6, 0x9A), QColor(0x00, 0x30, 0x28));
        // Long ringed horns sweeping back.
        for (int side : {-1, 1}) {
            QPainterPath horn;
            horn.moveTo(128 + side * 12, 84);
            horn.cubicTo(128 + side * 14, 50, 128 + side * 36, 30, 128 + side * 52, 14);
            horn.cubicTo(128 + side * 30, 36, 128 + side * 26, 56, 128 + side * 24, 86);
            horn.closeSubpath();
            p.setPen(QPen(QColor(0x1B, 0x0E, 0x06), 2));
            p.setBrush(QColor(0x3E, 0x27, 0x23));
            p.drawPath(horn);
            p.setPen(QPen(QColor(0xA1, 0x88, 0x7F), 1.6));
            // Six pale ring lines climb the horn, each 10 pixels higher and spreading wider as the
            // horn widens.
            for (int r = 0; r < 6; ++r) {
                const double y = 78 - r * 10;
                p.drawLine(QPointF(128 + side * (12 + r * 2.0), y),
                           QPointF(128 + side * (24 + r * 3.5), y - 3));
            }
        }
        p.setPen(QPen(QColor(0x5D, 0x35, 0x12), 2));
        QRadialGradient g(QPointF(128, 110), 80);
        g.setColorAt(0, QColor(0xF0, 0xC0, 0x80));
        g.setColorAt(1, QColor(0xA0, 0x61, 0x2B));
        p.setBrush(g);
        // Wide ears, then the long narrow face.
        for (int side : {-1, 1}) {
            // Both ears use the face gradient and are drawn before the head, so the face covers
            // their roots.
            QPainterPath ear;
            ear.moveTo(128 + side * 24, 96);
            ear.quadTo(128 + side * 78, 70, 128 + side * 92, 90);
            ear.quadTo(128 + side * 70, 112, 128 + side * 26, 110);
            p.drawPath(ear);
        }
        // The head is long and narrow, reaching down to y 210.
        QPainterPath head;
        head.moveTo(128, 80);
        head.cubicTo(160, 80, 164, 120, 152, 160);
        head.cubicTo(146, 186, 140, 208, 128, 210);
        head.cubicTo(116, 208, 110, 186, 104, 160);
        head.cubicTo(92, 120, 96, 80, 128, 80);
        p.drawPath(head);
        // The white patches are drawn before the eyes so the eyes sit on them.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF8, 0xEE));
        p.drawEllipse(QPointF(108, 124), 12, 9);
        p.drawEllipse(QPointF(148, 124), 12, 9);
        QPainterPath blaze;
        blaze.moveTo(122, 100);
        blaze.lineTo(134, 100);
        blaze.lineTo(138, 190);
        blaze.lineTo(118, 190);
        blaze.closeSubpath();
        p.setBrush(QColor(0xFF, 0xF3, 0xE0, 200));
        p.drawPath(blaze);
        // The blaze is drawn before the eyes so it does not cover them.
        eye(QPointF(110, 124), 7, QColor(0x3E, 0x27, 0x23));
        eye(QPointF(146, 124), 7, QColor(0x3E, 0x27, 0x23));
        p.setBrush(QColor(0x21, 0x15, 0x10));
        p.drawEllipse(QPointF(128, 198), 12, 9);
        return;
    }
    // eagle: a profile with a hooked golden beak, kept inside the disc.
    paintMedallion(p, QColor(0x42, 0x7B, 0xD9), QColor(0x0A, 0x1A, 0x40));
    // Clips to a disc just inside the gold rim, so the shoulders and beak cannot paint over the
    // rim.
    QPainterPath disc;
    disc.addEllipse(QRectF(19, 19, 218, 218));
    // The clip holds until setClipping(false) at the end of the method.
    p.setClipPath(disc);
    p.setPen(QPen(QColor(0x3E, 0x27, 0x23), 2));
    QLinearGradient body(QPointF(60, 150), QPointF(200, 230));
    body.setColorAt(0, QColor(0x8D, 0x5A, 0x2B));
    body.setColorAt(1, QColor(0x3E, 0x22, 0x0C));
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(50, 236);
    shoulders.cubicTo(60, 170, 110, 150, 150, 160);
    shoulders.cubicTo(190, 170, 210, 200, 214, 236);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    QRadialGradient headFill(QPointF(130, 100), 80);
    headFill.setColorAt(0, Qt::white);
    headFill.setColorAt(1, QColor(0xCF, 0xD8, 0xDC));
    p.setBrush(headFill);
    QPainterPath head;
    head.moveTo(84, 180);
    head.cubicTo(70, 120, 90, 60, 140, 56);
    head.cubicTo(170, 54, 186, 76, 188, 96);
    head.lineTo(160, 150);
    head.cubicTo(150, 170, 120, 186, 84, 180);
    p.drawPath(head);
    // Feather tips along the neck.
    for (int i = 0; i < 5; ++i) {
        // Each feather tip is an open V stroked in the body colour, 16 pixels apart and stepping 2
        // pixels lower each time.
        QPainterPath tip;
        const double x = 86 + i * 16;
        tip.moveTo(x, 168 + i * 2);
        tip.lineTo(x + 8, 190 + i * 2);
        tip.lineTo(x + 16, 166 + i * 2);
        p.drawPath(tip);
    }
    // The beak hooks down from the head's right edge and is drawn after the head so it lies on
    // top.
    QPainterPath beak;
    beak.moveTo(176, 84);
    beak.cubicTo(206, 82, 228, 100, 222, 134);
    beak.cubicTo(214, 124, 204, 120, 196, 122);
    beak.lineTo(170, 126);
    beak.closeSubpath();
    QLinearGradient b(QPointF(176, 84), QPointF(222, 134));
    b.setColorAt(0, QColor(0xFF, 0xE0, 0x82));
    b.setColorAt(1, QColor(0xF5, 0x7F, 0x17));
    p.setBrush(b);
    p.setPen(QPen(QColor(0x6D, 0x3A, 0x00), 2));
    p.drawPath(beak);
    p.setPen(QPen(QColor(0x26, 0x32, 0x38), 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(136, 90), QPointF(170, 94)); // the stern brow
    eye(QPointF(156, 102), 8, QColor(0xFF, 0xB3, 0x00));
    // Clipping is switched off so later painting on this painter is not confined to the disc.
    p.setClipping(false);
}

// Draws a card rank on a faceted gem plate. Each listed name picks a colour, and any other keeps
// the first. Names longer than one character get a smaller font so they fit.
void PicturePainter::paintRoyal(QPainter& p, const QString& name)
{
    QColor colour = QColor(0xE5, 0x39, 0x35);
    if (name == QLatin1String("K"))
        colour = QColor(0x1E, 0x88, 0xE5);
    else if (name == QLatin1String("Q"))
        colour = QColor(0x43, 0xA0, 0x47);
    else if (name == QLatin1String("J"))
        colour = QColor(0x8E, 0x24, 0xAA);
    else if (name == QLatin1String("10"))
        colour = QColor(0xFB, 0x8C, 0x00);
    // The plate is a hexagon spanning the 256×256 canvas from x 34 to 222 and y 24 to 232.
    p.setRenderHint(QPainter::Antialiasing);
    // A faceted gem plate behind the letter.
    QPainterPath gem;
    gem.moveTo(128, 24);
    gem.lineTo(222, 80);
    gem.lineTo(222, 176);
    gem.lineTo(128, 232);
    gem.lineTo(34, 176);
    gem.lineTo(34, 80);
    gem.closeSubpath();
    QRadialGradient g(QPointF(128, 110), 120);
    g.setColorAt(0, colour.darker(150));
    g.setColorAt(1, colour.darker(400));
    // The gem is outlined with a 6-pixel gold pen whose gradient spans the gem's own box.
    p.setPen(QPen(goldGradient(QRectF(34, 24, 188, 208)), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(gem);
    p.setPen(QPen(QColor(255, 255, 255, 40), 2));
    p.drawLine(QPointF(128, 30), QPointF(128, 226));
    p.drawLine(QPointF(40, 82), QPointF(216, 174));
    p.drawLine(QPointF(216, 82), QPointF(40, 174));
    // Names of two characters or more use 104 points, single characters 132 points, centred in the
    // plate.
    QPainterPath letter =
        textPath(name, heavyFont(name.size() > 1 ? 104 : 132, true), QRectF(20, 30, 216, 200));
    // A 12-pixel dark stroke drawn first stays visible outside the letter as a heavy outline.
    p.setPen(QPen(QColor(0x2A, 0x00, 0x00), 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(letter);
    QLinearGradient fill(QPointF(0, 50), QPointF(0, 210));
    fill.setColorAt(0, colour.lighter(180));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(200));
    // The letter fill darkens downward and its gold pen lies over the dark stroke's inner half.
    p.setPen(QPen(goldGradient(letter.boundingRect()), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(letter);
    // Clipping to the letter lets a translucent white rectangle gloss only the letter's upper
    // part.
    p.setClipPath(letter);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 70));
    // The gloss reaches 42% down the letter: a letter with top 60 and height 150 is glossed down
    // to y 123.
    p.drawRect(QRectF(0, 0, 256, letter.boundingRect().top() + letter.boundingRect().height() * 0.42));
    p.setClipping(false);
}

// WILD symbol: faint gold rays, a red plate with a gold rim, a flame crest above it and the gold
// word.
void PicturePainter::paintWild(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The rays are drawn first so everything else lies over them.
    paintRays(p, QPointF(128, 128), 128, 0.0, 16, QColor(0xFF, 0xD5, 0x4A, 120));
    const QRectF plate(18, 62, 220, 132);
    QLinearGradient red(plate.topLeft(), plate.bottomLeft());
    red.setColorAt(0, QColor(0xE5, 0x39, 0x35));
    red.setColorAt(1, QColor(0x6A, 0x00, 0x0A));
    p.setPen(QPen(goldGradient(plate), 8));
    p.setBrush(red);
    p.drawRoundedRect(plate, 26, 26);
    p.setPen(QPen(QColor(0xFF, 0xE9, 0xA0, 180), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plate.adjusted(10, 10, -10, -10), 18, 18);
    // A gold flame crest above the plate.
    QPainterPath crest;
    crest.moveTo(86, 66);
    crest.cubicTo(90, 40, 110, 34, 112, 14);
    crest.cubicTo(122, 30, 126, 40, 128, 6);
    crest.cubicTo(132, 40, 136, 30, 146, 14);
    crest.cubicTo(148, 34, 168, 40, 172, 66);
    crest.closeSubpath();
    p.setPen(QPen(kDarkGold, 2));
    p.setBrush(goldGradient(QRectF(86, 6, 86, 60)));
    p.drawPath(crest);
    // The word is fitted into the plate minus a 16-by-8-pixel margin; paintGoldText shrinks it if
    // it is wider.
    paintGoldText(p, QStringLiteral("WILD"), plate.adjusted(16, 8, -16, -8), 64, kGold,
                  QColor(0x3A, 0x00, 0x00), 4);
    paintSparkle(p, QPointF(40, 60), 16, 1);
    paintSparkle(p, QPointF(220, 196), 12, 0.9);
}

// SCATTER symbol: rays behind a gold coin with a square hole, then a red ribbon bearing the word
// across the bottom.
void PicturePainter::paintScatter(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(128, 116);
    paintRays(p, c, 124, 0.2, 12, QColor(0xFF, 0xF1, 0x76, 110));
    // The coin gradient's centre is offset up and left to suggest light from that side.
    QRadialGradient coin(c + QPointF(-20, -24), 110);
    coin.setColorAt(0, QColor(0xFF, 0xFB, 0xE0));
    coin.setColorAt(0.45, kGold);
    coin.setColorAt(1, QColor(0x9A, 0x62, 0x00));
    p.setPen(QPen(kDarkGold, 3));
    p.setBrush(coin);
    p.drawEllipse(c, 92, 92);
    p.setPen(QPen(QColor(0x7A, 0x4A, 0x00), 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 74, 74);
    // The square hole of an old cash coin, with four raised marks around it.
    p.setBrush(QColor(0x5A, 0x00, 0x08));
    p.setPen(QPen(QColor(0x7A, 0x4A, 0x00), 4));
    p.drawRect(QRectF(c.x() - 24, c.y() - 24, 48, 48));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xA8, 0x6E, 0x00));
    for (int i = 0; i < 4; ++i) {
        // The four marks sit 50 pixels from the centre: angle -π/2 plus quarter turns places them
        // at the top, right, bottom and left.
        const QPointF at = polar(c, 50, kPi / 2 * i - kPi / 2);
        QPainterPath diamond;
        diamond.moveTo(at + QPointF(0, -12));
        diamond.lineTo(at + QPointF(12, 0));
        diamond.lineTo(at + QPointF(0, 12));
        diamond.lineTo(at + QPointF(-12, 0));
        diamond.closeSubpath();
        p.drawPath(diamond);
    }
    // A red ribbon banner naming it.
    QPainterPath ribbon;
    // The ribbon's ends are notched inward by 12 pixels at mid-height.
    ribbon.moveTo(8, 182);
    ribbon.lineTo(248, 182);
    ribbon.lineTo(236, 206);
    ribbon.lineTo(248, 230);
    ribbon.lineTo(8, 230);
    ribbon.lineTo(20, 206);
    ribbon.closeSubpath();
    QLinearGradient red(QPointF(0, 182), QPointF(0, 230));
    red.setColorAt(0, QColor(0xE5, 0x39, 0x35));
    red.setColorAt(1, QColor(0x8B, 0x00, 0x00));
    p.setPen(QPen(goldGradient(QRectF(8, 182, 240, 48)), 4));
    p.setBrush(red);
    p.drawPath(ribbon);
    // The word goes in a 200×40 box inside the ribbon at 28 points.
    paintGoldText(p, QStringLiteral("SCATTER"), QRectF(28, 186, 200, 40), 28, kGold, QColor(0x3A, 0x00, 0x00),
                  2.5);
    paintSparkle(p, QPointF(196, 50), 18, 1);
}

// Draws count thin wedges from centre out to radius, filled with a radial fade from colour to
// transparent. turn shifts every ray by that fraction of one ray spacing. Because overlay passes
// its phase t as turn, the rays advance one spacing per cycle and loop seamlessly.
void PicturePainter::paintRays(QPainter& p, const QPointF& centre, double radius, double turn, int count,
                               QColor colour)
{
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient fade(centre, radius);
    fade.setColorAt(0, colour);
    // colour is taken by value, so clearing its alpha for the outer stop does not touch the
    // caller's colour.
    colour.setAlpha(0);
    fade.setColorAt(1, colour);
    p.setBrush(fade);
    for (int i = 0; i < count; ++i) {
        // With 16 rays the spacing is 22.5°. A turn of 0.5 moves each ray halfway to its
        // neighbour.
        const double a = 2 * kPi * (i + turn) / count;
        QPainterPath ray;
        ray.moveTo(centre);
        // Each wedge is 0.45 of the spacing wide, 10.125° for 16 rays, so the rays cover just
        // under half the circle.
        ray.lineTo(polar(centre, radius, a - kPi / count * 0.45));
        ray.lineTo(polar(centre, radius, a + kPi / count * 0.45));
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
}

// Four-point star with concave sides. alpha scales the white centre and the warm rim together;
// save and restore keep the caller's pen and brush.
void PicturePainter::paintSparkle(QPainter& p, const QPointF& at, double size, double alpha)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath star;
    star.moveTo(at + QPointF(0, -size));
    // Each quadratic curve uses the centre as its control point, pulling the sides inward into
    // thin points.
    star.quadTo(at, at + QPointF(size, 0));
    star.quadTo(at, at + QPointF(0, size));
    star.quadTo(at, at + QPointF(-size, 0));
    star.quadTo(at, at + QPointF(0, -size));
    QRadialGradient glow(at, size);
    glow.setColorAt(0, QColor(255, 255, 255, int(255 * alpha)));
    glow.setColorAt(1, QColor(255, 230, 140, int(120 * alpha)));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawPath(star);
    p.restore();
}

// Hanging lantern whose every length is a fraction of s, with top the point it hangs from. A cord
// runs 0.3 s down, and the body starts 0.35 s below top, 0.9 s wide and 0.75 s tall.
void PicturePainter::paintLantern(QPainter& p, const QPointF& top, double s)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kGold, s * 0.04));
    p.drawLine(top, top + QPointF(0, s * 0.3));
    const QRectF body(top.x() - s * 0.45, top.y() + s * 0.35, s * 0.9, s * 0.75);
    QRadialGradient glow(body.center(), s * 0.9);
    glow.setColorAt(0, QColor(255, 120, 60, 120));
    glow.setColorAt(1, QColor(255, 60, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // A soft glow disc of radius 0.9 s is drawn behind the body.
    p.drawEllipse(body.center(), s * 0.9, s * 0.9);
    QRadialGradient fill(body.center() - QPointF(s * 0.1, s * 0.1), s * 0.6);
    fill.setColorAt(0, QColor(0xFF, 0x70, 0x43));
    fill.setColorAt(1, QColor(0xB7, 0x1C, 0x1C));
    p.setBrush(fill);
    p.drawEllipse(body);
    p.setBrush(kGold);
    // Gold caps span half the body's width at its top and bottom.
    p.drawRect(QRectF(body.center().x() - s * 0.25, body.top() - s * 0.06, s * 0.5, s * 0.1));
    p.drawRect(QRectF(body.center().x() - s * 0.25, body.bottom() - s * 0.04, s * 0.5, s * 0.1));
    p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A, 140), s * 0.02));
    p.setBrush(Qt::NoBrush);
    // Three narrower ellipse outlines, each 0.11 s further in per side, draw the lantern's ribs.
    for (int i = 1; i < 4; ++i)
        p.drawArc(body.adjusted(s * 0.11 * i, 0, -s * 0.11 * i, 0), 0, 360 * 16);
    p.setPen(QPen(kGold, s * 0.03));
    // Three tassel lines hang 0.3 s below the body, 0.08 s apart.
    for (int i = -1; i <= 1; ++i)
        p.drawLine(body.center() + QPointF(i * s * 0.08, body.height() / 2 + s * 0.05),
                   body.center() + QPointF(i * s * 0.08, body.height() / 2 + s * 0.35));
    p.restore();
}

// Draws three spirals at (at) and a straight base line beneath them, all stroked in colour with a
// pen 0.06 s wide.
void PicturePainter::paintCloud(QPainter& p, const QPointF& at, double s, const QColor& colour)
{
    // The auspicious cloud: curls of spirals joined along a base line.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, s * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        // The three spirals sit 0.55 s apart horizontally, with the middle one raised by 0.2 s.
        const QPointF c =
            at + QPointF((i - 1) * s * 0.55, -std::abs(i - 1) * s * -0.1 - (i == 1 ? s * 0.2 : 0));
        QPainterPath spiral;
        for (int k = 0; k <= 40; ++k) {
            const double a = k / 40.0 * 2.2 * kPi;
            // Over 41 points the angle sweeps 2.2π, and the radius shrinks from 0.32 s to about
            // 0.074 s, curling inward.
            const double r = s * 0.32 * (1 - k / 52.0);
            const QPointF pt = polar(c, r, a + kPi);
            if (k == 0)
                spiral.moveTo(pt);
            else
                spiral.lineTo(pt);
        }
        p.drawPath(spiral);
    }
    // The base line spans 1.8 s, centred 0.3 s below at.
    p.drawLine(at + QPointF(-s * 0.9, s * 0.3), at + QPointF(s * 0.9, s * 0.3));
    p.restore();
}

// 256×256 symbol picture. wild and scatter have their own painters; other names of up to two
// characters are card ranks, and anything longer is an animal.
QImage PicturePainter::symbol(const QString& name)
{
    QImage image = canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (name == QLatin1String("wild"))
        paintWild(p);
    else if (name == QLatin1String("scatter"))
        paintScatter(p);
    else if (name.size() <= 2)
        paintRoyal(p, name);
    else
        paintAnimal(p, name);
    return image;
}

// One frame of a symbol's win animation: a breathing halo, the symbol swelling, a shine band
// sweeping across and four sparkles. frames must be positive.
QImage PicturePainter::symbolFrame(const QImage& symbol, int frame, int frames)
{
    // t runs from 0 up to (frames - 1) / frames and never reaches 1, so the last frame leads
    // smoothly back into frame 0.
    const double t = double(frame) / frames;
    QImage image = canvas(symbol.width(), symbol.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF c(symbol.width() / 2.0, symbol.height() / 2.0);
    // A warm halo breathing behind, the symbol swelling slightly, and a shine sweeping across it.
    QRadialGradient halo(c, symbol.width() * 0.5);
    // sin(tπ) rises from 0 to 1 and back over the cycle, so the halo alpha goes 120 to 220 to 120.
    // With 8 frames, frame 4 has t = 0.5 and alpha 220.
    halo.setColorAt(0.6, QColor(255, 214, 74, int(120 + 100 * std::sin(t * kPi))));
    halo.setColorAt(1.0, QColor(255, 150, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, symbol.width() * 0.5, symbol.height() * 0.5);
    // The scale follows the same curve from 0.9 to 0.98, so even at its largest the symbol stays
    // inside its canvas.
    const double scale = 0.9 + 0.08 * std::sin(t * kPi);
    p.translate(c);
    p.scale(scale, scale);
    p.translate(-c);
    p.drawImage(0, 0, symbol);
    p.resetTransform();

    // The shine is painted on a separate canvas so the band can be masked to the symbol's shape.
    QImage shine = canvas(symbol.width(), symbol.height());
    {
        QPainter s(&shine);
        s.drawImage(0, 0, symbol);
        // SourceIn keeps the band only where the symbol copy is opaque, and the band takes that
        // copy's alpha.
        s.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // The band's left edge travels from -0.6 to about 1.6 widths over the cycle, entering and
        // leaving off the picture.
        const double x = -symbol.width() * 0.6 + t * symbol.width() * 2.2;
        QLinearGradient band(QPointF(x, 0), QPointF(x + symbol.width() * 0.35, symbol.height() * 0.35));
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, 170));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        s.fillRect(shine.rect(), band);
    }
    // The shine gets the same scale about the centre as the symbol, so the two line up.
    p.translate(c);
    p.scale(scale, scale);
    p.translate(-c);
    p.drawImage(0, 0, shine);
    p.resetTransform();
    // Seeding with the frame index gives each frame its own fixed sparkle positions. The sizes
    // pulse with t, offset a quarter cycle per sparkle.
    std::mt19937 rng(static_cast<unsigned>(frame * 31 + 7));
    std::uniform_real_distribution<double> pos(20, symbol.width() - 20.0);
    for (int i = 0; i < 4; ++i)
        paintSparkle(p, QPointF(pos(rng), pos(rng)), 8 + 8 * std::fabs(std::sin((t + i * 0.25) * kPi * 2)),
                     0.9);
    return image;
}

// One frame of a full-screen win overlay: rays, a plaque, a pulsing title, falling coins and
// sparkles, with the edges faded. Names not listed keep the "WIN" title, gold glow, no coins and
// no rays. normal_win is also the only name that skips the plaque, takes a smaller, higher title
// and gets fewer sparkles.
QImage PicturePainter::overlay(const QString& name, int frame, int frames)
{
    const int w = DemoCabinet::overlayPictureSize().width();
    const int h = DemoCabinet::overlayPictureSize().height();
    const double t = double(frame) / frames;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Rays and the core glow centre at 0.42 of the height, above the middle of the picture.
    const QPointF c(w / 2.0, h * 0.42);

    QString title = QStringLiteral("WIN");
    QColor glow = kGold;
    int coins = 0;
    double rays = 0;
    // Larger wins get more coins and longer rays, up to 34 coins and a 380-pixel ray length.
    if (name == QLatin1String("big_win")) {
        title = QStringLiteral("BIG WIN");
        coins = 14;
        rays = 260;
    } else if (name == QLatin1String("mega_win")) {
        title = QStringLiteral("MEGA WIN");
        glow = QColor(0xFF, 0x8F, 0x00);
        coins = 24;
        rays = 320;
    } else if (name == QLatin1String("super_win")) {
        title = QStringLiteral("SUPER WIN");
        glow = QColor(0xFF, 0x52, 0x52);
        coins = 34;
        rays = 380;
    } else if (name == QLatin1String("free_spins")) {
        title = QStringLiteral("FREE SPINS");
        glow = QColor(0xFF, 0xEB, 0x3B);
        coins = 10;
        rays = 300;
    } else if (name == QLatin1String("summary")) {
        title = QStringLiteral("TOTAL WIN");
        coins = 18;
        rays = 300;
    }

    if (name == QLatin1String("free_spins")) {
        // No veil darkens the page under the award: a soft shade of its own keeps the title and
        // the plate readable over the turning reels.
        p.save();
        // Scaling y by 0.5 squashes the shade circle into an ellipse 0.46 w wide and 0.23 w tall,
        // centred at 0.55 h.
        p.translate(c.x(), h * 0.55);
        p.scale(1.0, 0.5);
        QRadialGradient shade(QPointF(0, 0), w * 0.46);
        shade.setColorAt(0, QColor(0x10, 0x00, 0x02, 200));
        shade.setColorAt(0.7, QColor(0x10, 0x00, 0x02, 150));
        shade.setColorAt(1, QColor(0x10, 0x00, 0x02, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawEllipse(QPointF(0, 0), w * 0.46, w * 0.46);
        p.restore();
    }
    // The core glow is 400×300, behind the title.
    if (rays > 0) {
        QColor rayColour = glow;
        rayColour.setAlpha(150);
        paintRays(p, c, rays, t, 18, rayColour);
        QRadialGradient core(c, 200);
        core.setColorAt(0, QColor(255, 240, 180, 150));
        core.setColorAt(1, QColor(255, 200, 80, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(core);
        p.drawEllipse(c, 200, 150);
    }
    // A red and gold plaque under the amount, which the client draws over the lower half.
    const QRectF plaque = DemoCabinet::overlayPlaque();
    // The plaque rectangle, rim and corner radius come from DemoCabinet, so they match the
    // client's layout.
    if (name != QLatin1String("normal_win")) {
        QLinearGradient red(plaque.topLeft(), plaque.bottomLeft());
        red.setColorAt(0, QColor(0x8B, 0x00, 0x00));
        red.setColorAt(1, QColor(0x3A, 0x00, 0x00));
        p.setPen(QPen(goldGradient(plaque), DemoCabinet::kPlaqueRim));
        p.setBrush(red);
        p.drawRoundedRect(plaque, DemoCabinet::kPlaqueRadius, DemoCabinet::kPlaqueRadius);
        // The clouds sit inset from each end of the plaque, centred at half its height.
        const QPointF inset(DemoCabinet::kPlaqueCloudInset, plaque.height() / 2);
        paintCloud(p, plaque.topLeft() + inset, DemoCabinet::kPlaqueCloudSize, kGold);
        paintCloud(p, plaque.topRight() + QPointF(-inset.x(), inset.y()), DemoCabinet::kPlaqueCloudSize,
                   kGold);
    }
    // The title grows and shrinks by up to 6% over the cycle, starting and ending at normal size.
    const double pulse = 1.0 + 0.06 * std::sin(t * 2 * kPi);
    const double titleSize = name == QLatin1String("normal_win") ? 60 : 92;
    p.save();
    const QPointF titleAt(w / 2.0, name == QLatin1String("normal_win") ? h * 0.2 : h * 0.3);
    p.translate(titleAt);
    p.scale(pulse, pulse);
    p.translate(-titleAt);
    // The title box is 720 wide, so paintGoldText shrinks longer titles to fit it.
    paintGoldText(p, title, QRectF(titleAt.x() - 360, titleAt.y() - 60, 720, 120), titleSize,
                  glow == kGold ? kGold : glow, QColor(0x3A, 0x00, 0x00), 5);
    p.restore();

    // The seed depends only on the name, so every frame gets the same coin columns and phases, and
    // each coin moves steadily from frame to frame.
    std::mt19937 rng(static_cast<unsigned>(qHash(name)));
    std::uniform_real_distribution<double> x(0, w);
    std::uniform_real_distribution<double> phase(0, 1);
    for (int i = 0; i < coins; ++i) {
        const double px = x(rng);
        const double ph = phase(rng);
        // Each coin falls once per cycle, from 30 pixels above the picture (y = -30) to 30 below
        // it (y = h + 30). Its phase spreads the coins over the fall.
        const double y = std::fmod(ph + t, 1.0) * (h + 60) - 30;
        // The coin's width follows |cos|, narrowing four times per cycle but never below 0.2 of
        // its 14-pixel radius, so it appears to flip.
        const double spin = std::fabs(std::cos((ph + t) * 4 * kPi));
        QRadialGradient g(QPointF(px - 4, y - 4), 16);
        g.setColorAt(0, QColor(0xFF, 0xF8, 0xD0));
        g.setColorAt(1, QColor(0xC8, 0x90, 0x1A));
        p.setPen(QPen(kDarkGold, 1.5));
        p.setBrush(g);
        p.drawEllipse(QPointF(px, y), 14 * std::max(0.2, spin), 14);
    }
    const int sparkles = name == QLatin1String("normal_win") ? 10 : 16;
    for (int i = 0; i < sparkles; ++i) {
        // The sparkles keep drawing from the same generator after the coins, so their positions
        // depend on the coin count.
        const double a = std::sin((t + phase(rng)) * 2 * kPi);
        paintSparkle(p, QPointF(x(rng), std::uniform_real_distribution<double>(10, h - 10)(rng)),
                     6 + 10 * std::fabs(a), std::fabs(a));
    }
    // The painter must end before fadeEdges rewrites pixels directly.
    p.end();
    // A 40-pixel fade at every edge keeps rays and coins from stopping at the straight border.
    fadeEdges(image, 40);
    return image;
}

// Opaque 1600×685 backdrop: sky, sun, hills, roof, lanterns, clouds and the hero symbol, with
// theme touches for buffalo and savanna. Without a title the hero shows faintly behind the
// vignette. With a title it is hidden there and drawn fully, smaller, after the vignette, together
// with the theme's title.
QImage PicturePainter::background(const DemoTheme& theme, bool withTitle)
{
    const int w = 1600;
    const int h = 685;
    // The sky gradient covers every pixel, so this image needs no transparent fill.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor accent = themeAccent(theme.key);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, kDeepRed.darker(140));
    sky.setColorAt(0.55, accent.darker(120));
    sky.setColorAt(1, QColor(0x1A, 0x00, 0x02));
    p.fillRect(image.rect(), sky);
    // A great sun behind the hills and its glow.
    QRadialGradient sun(QPointF(w * 0.5, h * 0.62), h * 0.6);
    sun.setColorAt(0, QColor(0xFF, 0xE0, 0x82, 230));
    sun.setColorAt(0.25, QColor(0xFF, 0x8F, 0x00, 160));
    sun.setColorAt(1, QColor(0xFF, 0x40, 0x00, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(sun);
    // The sun's glow is centred below the middle, at 0.62 of the height, behind the hills.
    p.drawEllipse(QPointF(w * 0.5, h * 0.62), h * 0.6, h * 0.6);
    if (theme.key == QLatin1String("buffalo")) {
        // Lightning over the plains.
        p.setPen(QPen(QColor(0xFF, 0xF5, 0xC0, 200), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Two bolts hang from the top edge at 18% and 82% of the width.
        for (const double x0 : {w * 0.18, w * 0.82}) {
            QPainterPath bolt;
            bolt.moveTo(x0, 0);
            bolt.lineTo(x0 + 30, h * 0.15);
            bolt.lineTo(x0 - 10, h * 0.22);
            bolt.lineTo(x0 + 40, h * 0.4);
            p.drawPath(bolt);
        }
    }
    // Layered hills, then a temple roof line along the top, lanterns and gold clouds.
    p.setPen(Qt::NoPen);
    // Three hill layers are painted back to front, each lower and darker than the last.
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath hills;
        hills.moveTo(0, h);
        // Layer bases sit at 0.70, 0.78 and 0.86 of the height: 479.5, 534.3 and 589.1 pixels.
        const double base = h * (0.7 + layer * 0.08);
        // The ridge is sampled every 40 pixels from two sine waves whose phase differs per layer.
        for (int x = 0; x <= w; x += 40)
            hills.lineTo(x, base - std::sin(x * 0.004 + layer * 1.7) * 40 - std::sin(x * 0.011 + layer) * 16);
        hills.lineTo(w, h);
        hills.closeSubpath();
        QColor fill = layer == 0   ? accent.darker(200)
                      : layer == 1 ? kDeepRed.darker(160)
                                   : QColor(0x12, 0x00, 0x00);
        p.setBrush(fill);
        p.drawPath(hills);
    }
    if (theme.key == QLatin1String("savanna")) {
        // Acacia trees against the sun.
        p.setBrush(QColor(0x1A, 0x05, 0x00));
        // The trees are painted after the hills, so they stand in front of them.
        for (const double x0 : {w * 0.22, w * 0.76}) {
            p.drawRect(QRectF(x0 - 6, h * 0.52, 12, h * 0.22));
            p.drawEllipse(QRectF(x0 - 110, h * 0.46, 220, 40));
            p.drawEllipse(QRectF(x0 - 70, h * 0.43, 140, 30));
        }
    }
    // A dark roof band fills the top edge down to an arc that sags 40 pixels at the middle.
    QPainterPath roof;
    roof.moveTo(0, 0);
    roof.lineTo(w, 0);
    roof.lineTo(w, 60);
    // The eave repeats the roof's lower curve as a gold line.
    roof.quadTo(w * 0.5, 100, 0, 60);
    roof.closeSubpath();
    p.setBrush(QColor(0x2A, 0x00, 0x00));
    p.drawPath(roof);
    p.setPen(QPen(goldGradient(QRectF(0, 50, w, 40)), 6));
    p.setBrush(Qt::NoBrush);
    QPainterPath eave;
    eave.moveTo(0, 60);
    eave.quadTo(w * 0.5, 100, w, 60);
    p.drawPath(eave);
    // The outer pair of lanterns is drawn at size 110 and the inner pair at 80.
    for (const double x0 : {90.0, 260.0, w - 260.0, w - 90.0})
        paintLantern(p, QPointF(x0, 70), x0 == 90.0 || x0 == w - 90.0 ? 110 : 80);
    paintCloud(p, QPointF(w * 0.32, h * 0.32), 90, QColor(0xFF, 0xD5, 0x4A, 110));
    paintCloud(p, QPointF(w * 0.7, h * 0.26), 70, QColor(0xFF, 0xD5, 0x4A, 90));
    // The hero symbol, large and faint, watches over the hall.
    const QImage hero = symbol(theme.hero);
    // Opacity 0 hides the faint hero when the title version draws its own hero later.
    p.setOpacity(withTitle ? 0.0 : 0.16);
    p.drawImage(QRectF(w * 0.5 - 220, h * 0.2, 440, 440), hero);
    p.setOpacity(1);
    // The vignette darkens only the outer 40% of its radius, up to alpha 190 at the corners.
    QRadialGradient vignette(QPointF(w / 2.0, h / 2.0), w * 0.65);
    vignette.setColorAt(0.6, QColor(0, 0, 0, 0));
    vignette.setColorAt(1, QColor(0, 0, 0, 190));
    p.fillRect(image.rect(), vignette);
    // The hero and title are drawn after the vignette so they stay at full brightness.
    if (withTitle) {
        p.setOpacity(1);
        p.drawImage(QRectF(w * 0.5 - 170, h * 0.12, 340, 340), hero);
        paintGoldText(p, theme.title.toUpper(), QRectF(w * 0.1, h * 0.66, w * 0.8, 140), 96, kGold,
                      QColor(0x3A, 0x00, 0x00), 6);
    }
    return image;
}

// Lobby card picture, 300×690: a centre crop of the theme's background, the hero with rays, and
// the title on a red band split over two lines.
QImage PicturePainter::thumbnail(const DemoTheme& theme)
{
    // The lobby card covers its thumbnail area, whose shape runs from about 0.37 wide per 1 high
    // (a card at its width limit on a wide screen) to about 0.6 (a short band): the sides or the
    // top and bottom are cut. The title stays in the part every shape keeps, and clear of the
    // bottom-left corner, where a NEW emblem sits. The card frame's inner edge covers a little more.
    const int w = 300;
    const int h = 690;
    // safe is the 212×490 region starting at (44, 100); the hero and the title text stay inside
    // it.
    const QRectF safe(44, 100, w - 88, h - 200);
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage bg = background(theme, false);
    // The source is the central strip of the background, 0.7 of its height wide: with 685 high, x
    // from 560.25 over 479.5 pixels.
    p.drawImage(QRectF(0, 0, w, h), bg,
                QRectF(bg.width() / 2.0 - bg.height() * 0.35, 0, bg.height() * 0.7, bg.height()));
    // The hero centres at 62% down the safe region, y = 403.8.
    const QPointF hero(w / 2.0, safe.top() + safe.height() * 0.62);
    paintRays(p, hero, 250, 0.1, 16, QColor(0xFF, 0xD5, 0x4A, 90));
    p.drawImage(QRectF(hero.x() - 125, hero.y() - 125, 250, 250), symbol(theme.hero));
    // The band starts at the safe region's top and is 128 pixels tall.
    const QRectF band(0, safe.top(), w, 128);
    QLinearGradient red(band.topLeft(), band.bottomLeft());
    red.setColorAt(0, QColor(0xB3, 0x12, 0x1B, 235));
    red.setColorAt(1, QColor(0x4A, 0x00, 0x06, 235));
    p.setPen(QPen(goldGradient(band), 4));
    p.setBrush(red);
    // Widening the band by 4 pixels each side pushes its gold side edges outside the picture,
    // leaving only the top and bottom rims visible.
    p.drawRect(band.adjusted(-4, 0, 4, 0));
    // The first word goes on the first line and the rest, rejoined with spaces, on the second. A
    // one-word title leaves the second line empty.
    const QStringList words = theme.title.toUpper().split(QLatin1Char(' '));
    // Each line is (128 - 16) / 2 = 56 pixels tall, below an 8-pixel top margin.
    const double line = (band.height() - 16) / 2;
    paintGoldText(p, words.value(0), QRectF(safe.left(), band.top() + 8, safe.width(), line), 34, kGold,
                  QColor(0x3A, 0x00, 0x00), 3);
    paintGoldText(p, words.mid(1).join(QLatin1Char(' ')),
                  QRectF(safe.left(), band.top() + 8 + line, safe.width(), line), 34, kGold,
                  QColor(0x3A, 0x00, 0x00), 3);
    return image;
}

// Theme-sized gold cabinet rim with five shaded reel columns inside it. The picture size and reel
// window come from DemoCabinet, so they match the client's grid.
QImage PicturePainter::reelFrame(const DemoTheme& theme)
{
    // The reel window is where the client draws the grid, so each strip holds one column; the
    // cabinet's rim hugs the window and the background shows beyond it.
    const QSize size = DemoCabinet::framePictureSize(theme.key);
    QImage image = canvas(size.width(), size.height());
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF inner = DemoCabinet::frameReelWindow(theme.key);
    // The rim extends 30 pixels beyond the reel window on every side.
    const QRectF outer = inner.adjusted(-30, -30, 30, 30);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 110));
    // A translucent copy shifted 8 pixels down serves as a drop shadow.
    p.drawRoundedRect(outer.translated(0, 8), 36, 36);
    p.setBrush(goldGradient(outer));
    p.drawRoundedRect(outer, 36, 36);
    p.setBrush(QColor(0x3A, 0x00, 0x00));
    // Gold, then dark red inset 14, then gold inset 22: this leaves 14 pixels of gold, 8 of dark
    // red and 8 of gold before the window.
    p.drawRoundedRect(outer.adjusted(14, 14, -14, -14), 26, 26);
    p.setBrush(goldGradient(outer));
    p.drawRoundedRect(outer.adjusted(22, 22, -22, -22), 22, 22);
    const QColor accent = themeAccent(theme.key);
    // The window is split into five equal columns: a 1000-pixel-wide window gives 200 pixels per
    // reel.
    const int reels = 5;
    for (int reel = 0; reel < reels; ++reel) {
        const QRectF column(inner.left() + reel * inner.width() / reels, inner.top(), inner.width() / reels,
                            inner.height());
        // Each column is darker at its sides than at its middle, so the reels look curved.
        QLinearGradient shade(column.topLeft(), column.topRight());
        shade.setColorAt(0, QColor(0x14, 0x00, 0x02, 235));
        shade.setColorAt(0.5, accent.darker(330));
        shade.setColorAt(1, QColor(0x14, 0x00, 0x02, 235));
        p.fillRect(column, shade);
        // A gold divider marks the left edge of every column but the first.
        if (reel > 0) {
            p.setPen(QPen(goldGradient(column), 4));
            p.drawLine(column.topLeft(), column.bottomLeft());
            p.setPen(Qt::NoPen);
        }
    }
    // A gold knot on each corner of the rim.
    for (const QPointF& corner :
         {outer.topLeft(), outer.topRight(), outer.bottomLeft(), outer.bottomRight()}) {
        // Each corner gets a gold knot of radius 26 with a red centre of radius 13.
        p.setBrush(goldGradient(QRectF(corner.x() - 30, corner.y() - 30, 60, 60)));
        p.setPen(QPen(kDarkGold, 3));
        p.drawEllipse(corner, 26, 26);
        p.setBrush(kRed);
        p.drawEllipse(corner, 13, 13);
    }
    return image;
}

// Opaque 1200×700 page with a red background and gold border. Page 0 stops there and serves as the
// blank base for rules(). Page 1 is the symbol pay grid, and any other page number gets the wild,
// scatter and free spins page.
QImage PicturePainter::paytable(const DemoTheme& theme, int page)
{
    // Everything a page says stays above its bottom band, where the client lays the arrows and the
    // back button over it (at most about 0.09 of the page's height on a 16:9 window).
    const int w = 1200;
    const int h = 700;
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QRadialGradient bg(QPointF(w / 2.0, h / 2.0), w * 0.7);
    bg.setColorAt(0, QColor(0x7A, 0x05, 0x10));
    bg.setColorAt(1, QColor(0x2A, 0x00, 0x04));
    p.fillRect(image.rect(), bg);
    p.setPen(QPen(goldGradient(QRectF(0, 0, w, h)), 10));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10, 10, w - 20, h - 20), 24, 24);
    const SlotConfig config = SlotModel::standardConfig();
    const QFont label = heavyFont(20);
    p.setFont(label);
    if (page == 0)
        return image;
    if (page == 1) {
        paintGoldText(p, theme.title.toUpper() + QStringLiteral("  PAYTABLE"), QRectF(40, 16, w - 80, 80), 44,
                      kGold, QColor(0x3A, 0x00, 0x00), 3);
        int i = 0;
        // Only Normal symbols are listed, and i counts only those, so special symbols leave no
        // gaps in the grid.
        for (const SymbolDef& def : config.symbols) {
            if (def.kind != SymbolKind::Normal)
                continue;
            const int col = i % 3;
            const int row = i / 3;
            // Three cells per row, 370 pixels apart across and 153 down: symbol 4 sits at column
            // 1, row 1, x 430, y 257.
            const QRectF cell(60 + col * 370, 104 + row * 153, 350, 145);
            p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A, 120), 2));
            p.setBrush(QColor(0, 0, 0, 90));
            p.drawRoundedRect(cell, 16, 16);
            p.drawImage(QRectF(cell.left() + 10, cell.top() + 10, 125, 125),
                        symbol(QString::fromStdString(def.name)));
            p.setPen(QColor(0xFF, 0xF3, 0xC0));
            // Rows list 5, 4 and then 3 of a kind, 40 pixels apart. pays must be indexable by 3 to
            // 5.
            for (int n = 5; n >= 3; --n) {
                p.drawText(QRectF(cell.left() + 160, cell.top() + 14 + (5 - n) * 40, 180, 38), Qt::AlignLeft,
                           QStringLiteral("%1  ×%2").arg(n).arg(def.pays[n]));
            }
            ++i;
        }
        p.setPen(QColor(0xFF, 0xE0, 0x82));
        p.drawText(QRectF(40, 560, w - 80, 40), Qt::AlignCenter,
                   QStringLiteral("Pays per way, in units of bet ÷ 80, for 3, 4 and 5 reels from the left"));
        return image;
    }
    // The wild and scatter pictures are painted fresh here, at 200×200, beside their rule text.
    paintGoldText(p, QStringLiteral("WILD · SCATTER · FREE SPINS"), QRectF(40, 16, w - 80, 80), 40, kGold,
                  QColor(0x3A, 0x00, 0x00), 3);
    p.drawImage(QRectF(90, 120, 200, 200), symbol(QStringLiteral("wild")));
    p.drawImage(QRectF(90, 370, 200, 200), symbol(QStringLiteral("scatter")));
    p.setPen(QColor(0xFF, 0xF3, 0xC0));
    p.setFont(heavyFont(22));
    p.drawText(
        QRectF(330, 130, 810, 200), Qt::TextWordWrap,
        QStringLiteral("WILD stands on reels 2, 3 and 4 and replaces every symbol except SCATTER.\n"
                       "In FREE SPINS every WILD carries a ×2, ×3 or ×5 multiplier for each way it joins."));
    p.drawText(QRectF(330, 380, 810, 210), Qt::TextWordWrap,
               QStringLiteral("SCATTER pays anywhere: 3 pay ×2 bet, 4 pay ×10, 5 pay ×50.\n"
                              "3, 4 or 5 SCATTERS award 8, 12 or 15 FREE SPINS at the triggering bet. "
                              "During FREE SPINS even 2 SCATTERS add 5 more."));
    return image;
}

// Rules page: starts from the blank paytable page, then adds the title, a 5×4 grid with one
// winning way traced across it, and the explanation.
QImage PicturePainter::rules(const DemoTheme& theme)
{
    QImage image = paytable(theme, 0);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintGoldText(p, QStringLiteral("1024 WAYS TO WIN"), QRectF(40, 60, 1120, 140), 64, kGold,
                  QColor(0x3A, 0x00, 0x00), 4);
    // Five reels of four cells, with one winning way traced across them.
    const double cell = 70;
    // Columns are 1.4 cells apart, 98 pixels; the grid starts at x 600 - 2.5 × 98 = 355.
    const QPointF origin(600 - 2.5 * cell * 1.4, 260);
    // The row hit on each reel, from left to right.
    const int way[] = {1, 0, 2, 3, 1};
    QPainterPath trace;
    for (int reel = 0; reel < 5; ++reel) {
        for (int row = 0; row < 4; ++row) {
            const QRectF box(origin.x() + reel * cell * 1.4, origin.y() + row * cell * 1.05, cell, cell);
            p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A, 150), 2));
            // Cells on the way are filled gold, and the rest are dark.
            p.setBrush(row == way[reel] ? QColor(0xFF, 0xD5, 0x4A, 200) : QColor(0, 0, 0, 120));
            p.drawRoundedRect(box, 10, 10);
            if (row == way[reel]) {
                // The trace starts at the first reel's cell and joins each following reel's cell
                // centre.
                if (reel == 0)
                    trace.moveTo(box.center());
                else
                    trace.lineTo(box.center());
            }
        }
    }
    p.setPen(QPen(kRed, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(trace);
    p.setPen(QColor(0xFF, 0xF3, 0xC0));
    p.setFont(heavyFont(20));
    p.drawText(QRectF(60, 590, 1080, 70), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("Matching symbols on adjacent reels from the leftmost reel win, in any row. "
                              "Each combination of cells is one way; all ways pay."));
    return image;
}

// Transparent-cornered settings panel sized by DemoCabinet: a red plate with a gold rim, a crest
// with a note and a speaker on a ribbon, gold rules above and below the switch area, and clouds
// and a lantern at the foot.
QImage PicturePainter::settingsPanel()
{
    // The client stretches the panel over 0.55 x 0.7 of the window (1.4 : 1 on a 16:9 screen) and
    // centres its two switch rows a little below the middle; the crest fills the top, clear of the
    // close button in the top-right corner.
    const QSize size = DemoCabinet::settingsPictureSize();
    const int w = size.width();
    const int h = size.height();
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate is inset 8 pixels so its 8-pixel gold pen stays inside the picture.
    const QRectF box(8, 8, w - 16, h - 16);
    QLinearGradient red(box.topLeft(), box.bottomLeft());
    red.setColorAt(0, QColor(0x8B, 0x00, 0x0A));
    red.setColorAt(1, QColor(0x30, 0x00, 0x04));
    p.setPen(QPen(goldGradient(box), 8));
    p.setBrush(red);
    p.drawRoundedRect(box, 30, 30);
    p.setPen(QPen(QColor(0xFF, 0xD5, 0x4A, 90), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(16, 16, -16, -16), 20, 20);

    // The crest: a gold medallion with a note and a speaker, on a ribbon between two clouds.
    const QPointF crest(w / 2.0, h * 0.2);
    // The ribbon's corner radius is half its 68-pixel height, so it ends in full semicircles.
    const QRectF ribbon(w * 0.22, crest.y() - 34, w * 0.56, 68);
    QLinearGradient band(ribbon.topLeft(), ribbon.bottomLeft());
    band.setColorAt(0, QColor(0xC6, 0x28, 0x28));
    band.setColorAt(1, QColor(0x5A, 0x00, 0x08));
    p.setPen(QPen(goldGradient(ribbon), 4));
    p.setBrush(band);
    p.drawRoundedRect(ribbon, 34, 34);
    // The clouds are drawn after the ribbon, so they lie over its ends.
    paintCloud(p, QPointF(w * 0.13, crest.y() + 10), 80, QColor(0xFF, 0xD5, 0x4A, 120));
    paintCloud(p, QPointF(w * 0.87, crest.y() + 10), 80, QColor(0xFF, 0xD5, 0x4A, 120));
    p.setPen(QPen(kDarkGold, 3));
    // A gold disc of radius 70, then a red well of radius 58, leaves a 12-pixel gold ring.
    p.setBrush(goldGradient(QRectF(crest.x() - 70, crest.y() - 70, 140, 140)));
    p.drawEllipse(crest, 70, 70);
    // The well gradient's centre is shifted up and left, matching the highlights elsewhere.
    QRadialGradient well(crest - QPointF(12, 14), 70);
    well.setColorAt(0, QColor(0xB3, 0x12, 0x1B));
    well.setColorAt(1, QColor(0x3A, 0x00, 0x04));
    p.setBrush(well);
    p.drawEllipse(crest, 58, 58);
    p.setPen(Qt::NoPen);
    p.setBrush(goldGradient(QRectF(crest.x() - 40, crest.y() - 40, 80, 80)));
    // A quaver on the left half.
    p.drawEllipse(QPointF(crest.x() - 30, crest.y() + 20), 12, 9);
    // The note's stem rises from the right of its head; the flag below curls off the stem top.
    p.drawRect(QRectF(crest.x() - 21, crest.y() - 30, 5, 50));
    QPainterPath flag;
    flag.moveTo(crest.x() - 16, crest.y() - 30);
    flag.cubicTo(crest.x() - 2, crest.y() - 22, crest.x() + 2, crest.y() - 12, crest.x() - 6, crest.y() - 2);
    flag.cubicTo(crest.x() - 6, crest.y() - 12, crest.x() - 10, crest.y() - 18, crest.x() - 16,
                 crest.y() - 20);
    flag.closeSubpath();
    p.drawPath(flag);
    // A speaker with two waves on the right half.
    QPainterPath speaker;
    // The speaker body is a small rectangle widening into a cone to the right.
    speaker.moveTo(crest.x() + 4, crest.y() - 8);
    speaker.lineTo(crest.x() + 14, crest.y() - 8);
    speaker.lineTo(crest.x() + 28, crest.y() - 22);
    speaker.lineTo(crest.x() + 28, crest.y() + 22);
    speaker.lineTo(crest.x() + 14, crest.y() + 8);
    speaker.lineTo(crest.x() + 4, crest.y() + 8);
    speaker.closeSubpath();
    p.drawPath(speaker);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 4, Qt::SolidLine, Qt::RoundCap));
    // Two 100° arcs centred on the right form the sound waves.
    p.drawArc(QRectF(crest.x() + 22, crest.y() - 14, 20, 28), -50 * 16, 100 * 16);
    p.drawArc(QRectF(crest.x() + 22, crest.y() - 24, 32, 48), -50 * 16, 100 * 16);
    // A gold rule under the crest and one above the clouds at the foot frame the switch rows.
    for (const double y : {h * 0.36, h * 0.8}) {
        // Each rule fades from transparent at both ends to gold in the middle, spanning 80% of the
        // width.
        QLinearGradient rule(QPointF(w * 0.1, y), QPointF(w * 0.9, y));
        rule.setColorAt(0, QColor(0xFF, 0xD5, 0x4A, 0));
        rule.setColorAt(0.5, QColor(0xFF, 0xD5, 0x4A, 200));
        rule.setColorAt(1, QColor(0xFF, 0xD5, 0x4A, 0));
        p.setPen(QPen(QBrush(rule), 3));
        p.drawLine(QPointF(w * 0.1, y), QPointF(w * 0.9, y));
    }
    // The foot clouds sit 130 pixels in from each side, 60 above the bottom.
    paintCloud(p, QPointF(130, h - 60), 70, QColor(0xFF, 0xD5, 0x4A, 70));
    paintCloud(p, QPointF(w - 130, h - 60), 70, QColor(0xFF, 0xD5, 0x4A, 70));
    paintLantern(p, QPointF(w / 2.0, h * 0.84), 50);
    return image;
}

// A 512×128 fill for amounts: a rainbow running left to right, a gold band across the upper middle
// and nine sparkles.
QImage PicturePainter::textFill()
{
    // Wide like an amount; the client stretches it to the letters' box.
    QImage image = canvas(512, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient rainbow(0, 0, image.width(), 0);
    const QColor bands[] = {QColor(0xFF, 0x3B, 0x3B), QColor(0xFF, 0x9F, 0x1C), QColor(0xFF, 0xE1, 0x4D),
                            QColor(0x5C, 0xE0, 0x6B), QColor(0x3B, 0xA7, 0xFF), QColor(0xB0, 0x6B, 0xFF)};
    // Six colour stops at 0, 0.2, 0.4 and so on up to 1 of the width.
    for (int i = 0; i < 6; ++i)
        rainbow.setColorAt(i / 5.0, bands[i]);
    p.fillRect(image.rect(), rainbow);
    // A gold band across the letters' upper half, rainbow above and below it.
    QLinearGradient gold(0, 0, 0, image.height());
    // The gold is transparent up to 0.2 of the height, strongest around 0.4 to 0.5, and
    // transparent again from 0.65, so the rainbow shows above and below.
    gold.setColorAt(0.2, QColor(0xFF, 0xD7, 0x00, 0x00));
    gold.setColorAt(0.4, QColor(0xFF, 0xF0, 0x90, 0xE0));
    gold.setColorAt(0.5, QColor(0xFF, 0xD7, 0x00, 0xC0));
    gold.setColorAt(0.65, QColor(0xFF, 0xD7, 0x00, 0x00));
    p.fillRect(image.rect(), gold);
    // Nine sparkles 57 pixels apart, cycling through three heights 38 pixels apart.
    for (int i = 0; i < 9; ++i)
        paintSparkle(p, QPointF(30 + i * 57, 20 + (i % 3) * 38), 10, 0.8);
    return image;
}

// 128×128 badge showing ×N on a coloured disc with rays and a gold rim.
QImage PicturePainter::multiplierBadge(int multiplier)
{
    QImage image = canvas(128, 128);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Three colour tiers: 5 or more, 3 to 4, and anything below 3.
    const QColor ring = multiplier >= 5   ? QColor(0xE5, 0x39, 0x35)
                        : multiplier >= 3 ? QColor(0x8E, 0x24, 0xAA)
                                          : QColor(0x1E, 0x88, 0xE5);
    paintRays(p, QPointF(64, 64), 64, 0, 12, QColor(0xFF, 0xD5, 0x4A, 140));
    p.setPen(QPen(goldGradient(QRectF(10, 10, 108, 108)), 6));
    QRadialGradient fill(QPointF(54, 50), 60);
    fill.setColorAt(0, ring.lighter(150));
    fill.setColorAt(1, ring.darker(200));
    p.setBrush(fill);
    p.drawEllipse(QRectF(14, 14, 100, 100));
    // The label is fitted to 92 pixels wide, so longer numbers are shrunk by paintGoldText.
    paintGoldText(p, QStringLiteral("×") + QString::number(multiplier), QRectF(18, 24, 92, 80), 40, kGold,
                  QColor(0x2A, 0x00, 0x00), 3);
    return image;
}

// 256×256 round portrait whose look is chosen from index by modular arithmetic. index must not be
// negative, because % keeps the sign and the array lookups need indices of 0 or more. Index 1
// gives backdrop 1, skin 3, hair 1, short hair, a hair ornament and jacket hue 47.
QImage PicturePainter::avatar(int index)
{
    QImage image = canvas(256, 256);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor backs[] = {QColor(0xC6, 0x28, 0x28), QColor(0x6A, 0x1B, 0x9A),
                                   QColor(0x00, 0x83, 0x8F), QColor(0xEF, 0x6C, 0x00),
                                   QColor(0x2E, 0x7D, 0x32), QColor(0x15, 0x65, 0xC0)};
    static const QColor skins[] = {QColor(0xF1, 0xC2, 0x7D), QColor(0xE0, 0xAC, 0x69),
                                   QColor(0xC6, 0x86, 0x42), QColor(0x8D, 0x55, 0x24)};
    static const QColor hairs[] = {QColor(0x1B, 0x12, 0x0C), QColor(0x3E, 0x27, 0x23),
                                   QColor(0x5D, 0x40, 0x37), QColor(0x21, 0x21, 0x21)};
    // Backdrops repeat every 6 indices. Skin and hair step by 3 and 5 modulo 4, so neighbouring
    // indices differ.
    const QColor back = backs[index % 6];
    const QColor skin = skins[(index * 3) % 4];
    const QColor hair = hairs[(index * 5) % 4];
    // Even indices get long hair, drawn before the shoulders and head so it shows behind them.
    const bool longHair = index % 2 == 0;
    QRadialGradient bg(QPointF(128, 90), 160);
    bg.setColorAt(0, back.lighter(140));
    bg.setColorAt(1, back.darker(180));
    p.setPen(QPen(goldGradient(QRectF(0, 0, 256, 256)), 8));
    p.setBrush(bg);
    p.drawEllipse(QRectF(6, 6, 244, 244));
    // Clips everything after the frame to the inner disc so the shoulders cannot cross the gold
    // ring.
    p.setClipPath([] {
        QPainterPath clip;
        clip.addEllipse(QRectF(10, 10, 236, 236));
        return clip;
    }());
    if (longHair) {
        p.setPen(Qt::NoPen);
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(70, 70, 116, 150), 50, 50);
    }
    // Shoulders in a traditional jacket, neck, head, hair, face.
    const QColor jacket = QColor::fromHsv((index * 47) % 360, 160, 200);
    // The jacket colour comes from the hue (index × 47) mod 360, with fixed saturation and value.
    p.setPen(QPen(jacket.darker(160), 3));
    p.setBrush(jacket);
    p.drawRoundedRect(QRectF(40, 190, 176, 120), 60, 60);
    p.setPen(QPen(kGold, 4));
    p.drawLine(QPointF(128, 196), QPointF(128, 256));
    p.setPen(Qt::NoPen);
    p.setBrush(skin.darker(110));
    p.drawRect(QRectF(110, 160, 36, 40));
    p.setBrush(skin);
    p.drawEllipse(QRectF(80, 70, 96, 112));
    p.setBrush(hair);
    QPainterPath top;
    top.moveTo(78, 120);
    top.cubicTo(74, 60, 182, 60, 178, 120);
    top.cubicTo(160, 96, 110, 92, 78, 120);
    p.drawPath(top);
    // Indices 1, 4, 7 and so on get a gold hair ornament.
    if (index % 3 == 1) {
        p.setBrush(kGold);
        p.drawEllipse(QPointF(158, 82), 10, 10); // a hair ornament
    }
    p.setBrush(QColor(0x21, 0x12, 0x08));
    p.drawEllipse(QPointF(110, 126), 6, 7);
    p.drawEllipse(QPointF(146, 126), 6, 7);
    p.setPen(QPen(QColor(0x8B, 0x2A, 0x1A), 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The smile is a 140° arc along the bottom of its box.
    p.drawArc(QRectF(108, 138, 40, 22), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x80, 0x80, 90));
    p.drawEllipse(QPointF(98, 146), 10, 7);
    p.drawEllipse(QPointF(158, 146), 10, 7);
    return image;
}

// 200×300 figure seen from behind. index counts from 1, because (index - 1) % 4 selects the jacket
// and hair colours.
QImage PicturePainter::seatFigure(int index)
{
    const int w = 200;
    const int h = 300;
    QImage image = canvas(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    static const QColor jackets[] = {QColor(0xB7, 0x1C, 0x1C), QColor(0x28, 0x35, 0x93),
                                     QColor(0x1B, 0x5E, 0x20), QColor(0x4A, 0x14, 0x8C)};
    static const QColor hairs[] = {QColor(0x1B, 0x12, 0x0C), QColor(0x3E, 0x27, 0x23),
                                   QColor(0x21, 0x21, 0x21), QColor(0x5D, 0x40, 0x37)};
    const QColor jacket = jackets[(index - 1) % 4];
    // Seen from behind, sitting at the machine: back, shoulders, arms reaching forward, head.
    QPainterPath back;
    // The back starts at the bottom edge and rises to the shoulders around y 146.
    back.moveTo(30, h);
    back.cubicTo(20, 200, 40, 150, 100, 146);
    back.cubicTo(160, 150, 180, 200, 170, h);
    back.closeSubpath();
    QLinearGradient g(QPointF(30, 150), QPointF(170, h));
    g.setColorAt(0, jacket.lighter(130));
    g.setColorAt(1, jacket.darker(200));
    p.setPen(QPen(jacket.darker(250), 3));
    p.setBrush(g);
    p.drawPath(back);
    p.setPen(QPen(kGold, 3));
    p.drawLine(QPointF(100, 150), QPointF(100, h)); // the jacket's centre seam
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xD8, 0xA0, 0x6A));
    p.drawRect(QRectF(86, 118, 28, 34));
    p.setBrush(hairs[(index - 1) % 4]);
    p.drawEllipse(QRectF(58, 48, 84, 96));
    // Even indices get a bun with a gold band across it, over the head.
    if (index % 2 == 0) {
        p.drawEllipse(QRectF(82, 28, 36, 32)); // a bun
        p.setBrush(kGold);
        p.drawRect(QRectF(76, 40, 48, 5));
    }
    return image;
}

// 160×160 rounded tile with white letters. Three provider keys get their own colour and letters,
// and any other key keeps the default blue and "K".
QImage PicturePainter::paymentLogo(const QString& provider)
{
    QImage image = canvas(160, 160);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor colour(0x1E, 0x88, 0xE5);
    QString letters = QStringLiteral("K");
    if (provider == QLatin1String("wavepay")) {
        colour = QColor(0xFB, 0xC0, 0x2D);
        letters = QStringLiteral("W");
    } else if (provider == QLatin1String("cbpay")) {
        colour = QColor(0x2E, 0x7D, 0x32);
        letters = QStringLiteral("CB");
    } else if (provider == QLatin1String("ayapay")) {
        colour = QColor(0xC6, 0x28, 0x28);
        letters = QStringLiteral("AYA");
    }
    QLinearGradient g(0, 0, 0, 160);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour.darker(150));
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(6, 6, 148, 148), 34, 34);
    // Three or more letters use 40 points instead of 60 so they fit the tile.
    QPainterPath text = textPath(letters, heavyFont(letters.size() > 2 ? 40 : 60), QRectF(10, 10, 140, 140));
    p.setPen(QPen(colour.darker(250), 4));
    p.setBrush(Qt::white);
    p.drawPath(text);
    return image;
}

// One frame of the deposit result, played once rather than looped. Success shows a tick and coins
// flying outward; failure shows a cross that shakes and settles.
QImage PicturePainter::depositFrame(bool success, int frame, int frames)
{
    const int s = 400;
    // Dividing by frames - 1 makes the last frame reach t = 1 exactly. frames must therefore be at
    // least 2.
    const double t = double(frame) / (frames - 1);
    QImage image = canvas(s, s);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(s / 2.0, s / 2.0);
    const QColor colour = success ? QColor(0x00, 0xC8, 0x53) : QColor(0xE5, 0x39, 0x35);
    // The rays grow to their full 200-pixel length by t = 0.625 and turn as t advances.
    paintRays(p, c, 200 * std::min(1.0, t * 1.6), t, 14,
              success ? QColor(0xFF, 0xD5, 0x4A, 140) : QColor(0xFF, 0x52, 0x52, 90));
    // pop grows to 1 by t = 1/2.2 ≈ 0.45, with a bulge of up to 12% on the way. At t = 0.227, pop
    // = 0.5 × 1.12 = 0.56.
    const double pop = std::min(1.0, t * 2.2) * (1.0 + 0.12 * std::sin(std::min(1.0, t * 2.2) * kPi));
    // Failure shakes through three swings whose 14-pixel amplitude shrinks linearly to zero at t =
    // 1.
    const double shake = success ? 0 : std::sin(t * 6 * kPi) * 14 * (1 - t);
    const QPointF at = c + QPointF(shake, 0);
    p.setPen(QPen(goldGradient(QRectF(at.x() - 110, at.y() - 110, 220, 220)), 10));
    // Adding 1 keeps the gradient radius positive when pop is 0 in the first frame.
    QRadialGradient fill(at - QPointF(30, 30), 140 * pop + 1);
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(1, colour.darker(180));
    p.setBrush(fill);
    p.drawEllipse(at, 110 * pop, 110 * pop);
    p.setPen(QPen(Qt::white, 22 * pop, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The tick and cross scale with pop, as does the 22-pixel pen.
    if (success) {
        QPainterPath tick;
        tick.moveTo(at + QPointF(-50, 2) * pop);
        tick.lineTo(at + QPointF(-12, 40) * pop);
        tick.lineTo(at + QPointF(56, -36) * pop);
        p.drawPath(tick);
        // A fixed seed gives the same twelve coin angles in every frame, so each coin moves along
        // one straight line.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> angle(0, 2 * kPi);
        for (int i = 0; i < 12; ++i) {
            // The coins fly out from the true centre, unaffected by the shake, from radius 60 at t
            // = 0 to 210 at t = 1.
            const QPointF coin = polar(c, 60 + 150 * t, angle(rng));
            QRadialGradient g(coin, 16);
            g.setColorAt(0, QColor(0xFF, 0xF8, 0xD0));
            g.setColorAt(1, QColor(0xC8, 0x90, 0x1A));
            p.setPen(QPen(kDarkGold, 1.5));
            p.setBrush(g);
            p.drawEllipse(coin, 14, 14);
        }
    } else {
        // The two cross strokes span ±42 pixels, scaled by pop.
        p.drawLine(at + QPointF(-42, -42) * pop, at + QPointF(42, 42) * pop);
        p.drawLine(at + QPointF(42, -42) * pop, at + QPointF(-42, 42) * pop);
    }
    return image;
}
