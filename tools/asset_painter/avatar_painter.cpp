/*
 * Paints the cartoon avatar portraits, each a Size x Size image built from a fixed table of looks.
 * look picks a Look by index, and portrait paints it in layers on one painter: a sunburst
 * background, hair that hangs behind, neck and clothes, ears and face, facial features, the hair
 * in front and finally worn extras. Each layer reads only the Look and the shared head and eye
 * constants, while the anonymous helpers build reusable shapes and shaded fills. Later layers draw
 * over earlier ones, so the call order in portrait decides what overlaps what.
 */
#include "avatar_painter.h"

#include "paint_kit.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>

namespace {

constexpr qreal cx = 128;    // face centre line
// The head and eye constants are shared by the hair, face and accessory layers, so changing them
// moves every feature together.
constexpr qreal headY = 110; // head centre
// Half-width and half-height of the head; capOutline and the face path are both built from these.
constexpr qreal headRx = 52;
constexpr qreal headRy = 60;
constexpr qreal eyeY = 118;
// Horizontal offset of each eye from cx; the glasses lenses centre on the same points.
constexpr qreal eyeDx = 21;

using Look = AvatarPainter::Look;
using Hair = AvatarPainter::Hair;

// Extras are OR-ed bit flags; this is true when any bit of extra is set in the look.
bool has(const Look& l, int extra)
{
    return (l.extras & extra) != 0;
}

// Wraps addEllipse so that a shape can be passed straight to fillShaded or used as a clip path.
QPainterPath ellipse(QPointF c, qreal rx, qreal ry)
{
    QPainterPath path;
    path.addEllipse(c, rx, ry);
    return path;
}

// Fills the path with a radial gradient lit from light: lighter(125) at the centre, the base
// colour at 55 % of reach and darker(145) at reach and beyond. The outline is 2 px in a much
// darker tone, and save/restore keep the pen and brush from leaking to the caller.
void fillShaded(QPainter& p, const QPainterPath& path, const QColor& color, QPointF light, qreal reach)
{
    QRadialGradient g(light, reach);
    g.setColorAt(0.0, color.lighter(125));
    g.setColorAt(0.55, color);
    g.setColorAt(1.0, color.darker(145));
    p.save();
    p.setPen(QPen(color.darker(190), 2));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

// The upper outline of a hair cap hugging the skull, from the left temple over to the right.
QPainterPath capOutline(qreal spread, qreal top)
{
    QPainterPath path;
    // The box is centred at headY + 4, since top + (headY - top) + 4 = headY + 4. With spread 6
    // and top 40 it spans x 70 to 186 and y 40 to 188, so the arc ends level with the ears at y
    // 114.
    const QRectF box(cx - headRx - spread, top, 2 * (headRx + spread), 2 * (headY - top) + 8);
    path.moveTo(cx - headRx - spread, headY + 4);
    // Starts at 180°, the left end, and sweeps -180° clockwise over the top to the right end;
    // callers continue the path from there.
    path.arcTo(box, 180, -180);
    return path;
}

QPainterPath hairShape(Hair hair)
{
    QPainterPath path;
    switch (hair) {
    case Hair::ShortSide:
    case Hair::GreyShort:
    case Hair::Ponytail:
        // ShortSide and GreyShort get an identical shape here; Ponytail adds its tail in backHair
        // and a ribbon in frontHair.
        path = capOutline(6, 40);
        // From the right temple the hairline curves up to near cx at y 78 and back down to the
        // left temple, forming the fringe that closes the cap.
        path.lineTo(cx + 56, 120);
        path.cubicTo(QPointF(cx + 50, 90), QPointF(cx + 30, 74), QPointF(cx + 4, 78));
        path.cubicTo(QPointF(cx - 22, 82), QPointF(cx - 42, 96), QPointF(cx - 54, 122));
        path.closeSubpath();
        break;
    case Hair::Spiky: {
        path.moveTo(cx - 57, 118);
        // Eight base points at angles from π down to 0 in π/7 steps, at radius 58 x 62 around (cx,
        // headY - 6). Each of the first seven is followed by a tip 0.15 rad further clockwise at
        // radius 78 x 82, so the spikes lean to the right.
        const int spikes = 7;
        for (int i = 0; i <= spikes; ++i) {
            const qreal a = M_PI - M_PI * i / spikes;
            const QPointF base(cx + std::cos(a) * 58, headY - 6 - std::sin(a) * 62);
            const QPointF tip(cx + std::cos(a - 0.15) * 78, headY - 6 - std::sin(a - 0.15) * 82);
            path.lineTo(base);
            // There is no tip after the last base point, which sits at angle 0 on the right side.
            if (i < spikes)
                path.lineTo(tip);
        }
        // A zigzag fringe runs back across the forehead from right to left and closes the shape.
        path.lineTo(cx + 56, 118);
        path.lineTo(cx + 48, 92);
        path.lineTo(cx + 30, 88);
        path.lineTo(cx + 22, 74);
        path.lineTo(cx + 4, 86);
        path.lineTo(cx - 10, 72);
        path.lineTo(cx - 24, 88);
        path.lineTo(cx - 40, 84);
        path.lineTo(cx - 50, 100);
        path.closeSubpath();
        break;
    }
    case Hair::LongStraight:
        path = capOutline(8, 40);
        // The long sides run down to y 196, then the inner edge climbs back to frame the face.
        path.lineTo(cx + 62, 196);
        path.lineTo(cx + 48, 196);
        path.cubicTo(QPointF(cx + 50, 140), QPointF(cx + 48, 96), QPointF(cx + 40, 86));
        path.lineTo(cx - 40, 86);
        path.cubicTo(QPointF(cx - 48, 96), QPointF(cx - 50, 140), QPointF(cx - 48, 196));
        path.lineTo(cx - 62, 196);
        path.closeSubpath();
        break;
    case Hair::Bun:
        path = capOutline(4, 44);
        path.lineTo(cx + 52, 116);
        path.cubicTo(QPointF(cx + 44, 80), QPointF(cx + 20, 68), QPointF(cx, 70));
        path.cubicTo(QPointF(cx - 20, 68), QPointF(cx - 44, 80), QPointF(cx - 52, 116));
        path.closeSubpath();
        // The bun is a separate closed subpath, filled together with the cap in one fillShaded
        // call.
        path.addEllipse(QPointF(cx, 40), 27, 24);
        break;
    case Hair::Bob:
        path = capOutline(12, 38);
        path.lineTo(cx + 66, 160);
        path.quadTo(QPointF(cx + 62, 176), QPointF(cx + 48, 172));
        path.cubicTo(QPointF(cx + 50, 130), QPointF(cx + 50, 100), QPointF(cx + 42, 90));
        path.quadTo(QPointF(cx, 98), QPointF(cx - 42, 90));
        path.cubicTo(QPointF(cx - 50, 100), QPointF(cx - 50, 130), QPointF(cx - 48, 172));
        path.quadTo(QPointF(cx - 62, 176), QPointF(cx - 66, 160));
        path.closeSubpath();
        break;
    case Hair::Wavy:
        path = capOutline(10, 38);
        path.cubicTo(QPointF(cx + 70, 140), QPointF(cx + 58, 170), QPointF(cx + 66, 200));
        path.lineTo(cx + 50, 196);
        path.cubicTo(QPointF(cx + 56, 150), QPointF(cx + 50, 110), QPointF(cx + 40, 92));
        path.cubicTo(QPointF(cx + 10, 70), QPointF(cx - 30, 84), QPointF(cx - 46, 104));
        path.cubicTo(QPointF(cx - 50, 140), QPointF(cx - 58, 170), QPointF(cx - 52, 196));
        path.lineTo(cx - 66, 200);
        path.cubicTo(QPointF(cx - 58, 170), QPointF(cx - 72, 140), QPointF(cx - 62, 110));
        path.closeSubpath();
        break;
    case Hair::Curly:
        // Winding fill keeps the overlaps between circles filled instead of letting them cancel
        // out.
        path.setFillRule(Qt::WindingFill);
        for (int i = 0; i <= 12; ++i) {
            // Thirteen curls are spread from 1.08π to -0.08π (1.08 - 1.16), so the ring dips
            // slightly below the horizontal on both sides.
            const qreal a = M_PI * (1.08 - 1.16 * i / 12.0);
            path.addEllipse(QPointF(cx + std::cos(a) * 56, headY - 4 - std::sin(a) * 60), 19, 19);
        }
        for (const qreal x : {-30.0, -8.0, 14.0, 34.0})
            path.addEllipse(QPointF(cx + x, 76 + std::abs(x) * 0.2), 16, 14);
        // Together with the four fringe curls before it, this flat ellipse fills the crown between
        // the ring and the fringe. The fringe curls sit at y = 76 + 0.2|x|, so the outer ones are
        // lower: x -30 sits at 82 and x -8 at 77.6.
        path.addEllipse(QPointF(cx, 62), 46, 26);
        // simplified merges the overlapping circles into one outline, so fillShaded strokes only
        // the outer edge and not every circle.
        path = path.simplified();
        break;
    case Hair::TwinTails:
        path = capOutline(6, 40);
        path.lineTo(cx + 54, 118);
        path.cubicTo(QPointF(cx + 48, 96), QPointF(cx + 36, 88), QPointF(cx + 24, 90));
        // A small zigzag parting across the fringe.
        path.lineTo(cx + 12, 84);
        path.lineTo(cx, 92);
        path.lineTo(cx - 12, 84);
        path.lineTo(cx - 24, 90);
        path.cubicTo(QPointF(cx - 36, 88), QPointF(cx - 48, 96), QPointF(cx - 54, 118));
        path.closeSubpath();
        break;
    case Hair::Buzz:
        // The tightest cap, with spread 2 and top 47, and a hairline that reaches only y 104 at
        // the sides.
        path = capOutline(2, 47);
        path.lineTo(cx + 52, 104);
        path.cubicTo(QPointF(cx + 40, 80), QPointF(cx + 20, 76), QPointF(cx, 76));
        path.cubicTo(QPointF(cx - 20, 76), QPointF(cx - 40, 80), QPointF(cx - 52, 104));
        path.closeSubpath();
        break;
    }
    return path;
}

// Five petals, each an ellipse 0.55 r above the centre, rotated about c in 72° steps. The gradient
// is set in the rotated coordinates, so every petal is lit at its tip. The orange disc painted
// last covers the petals' inner ends.
void flower(QPainter& p, QPointF c, qreal r)
{
    p.save();
    p.setPen(QPen(QColor(0xB07A00), 1));
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.translate(c);
        p.rotate(72 * i);
        QRadialGradient g(QPointF(0, -r * 0.6), r * 0.7);
        g.setColorAt(0, QColor(0xFFF59A));
        g.setColorAt(1, QColor(0xF4B400));
        p.setBrush(g);
        p.drawEllipse(QPointF(0, -r * 0.55), r * 0.42, r * 0.55);
        p.restore();
    }
    p.setBrush(QColor(0xE06A00));
    p.drawEllipse(c, r * 0.28, r * 0.28);
    p.restore();
}

} // namespace

// The table is built once, on the first call, and its rows are in avatar order, so row n - 1
// belongs to avatar n.
AvatarPainter::Look AvatarPainter::look(int index)
{
    // background light and dark, skin, hair colour and style, clothes colour and cut, extras, eyes
    static const Look looks[Count] = {
        {QColor(0xFFD86A), QColor(0xE0641A), QColor(0xE8B890), QColor(0x1A1210), Hair::ShortSide,
         QColor(0xC0161C), Outfit::Jacket, Grin, QColor(0x4A2A14)},
        {QColor(0x9FF0E0), QColor(0x1A8A8A), QColor(0xF0C8A0), QColor(0x140C0A), Hair::LongStraight,
         QColor(0xF06292), Outfit::Blouse, Flower | Earrings | Lashes, QColor(0x3A2010)},
        {QColor(0xA8D0FF), QColor(0x2A4A9A), QColor(0xC8966A), QColor(0xC8C8D0), Hair::GreyShort,
         QColor(0xF4F4F4), Outfit::Collar, Moustache | Headwrap | Glasses | Grin, QColor(0x3A2414)},
        {QColor(0xE0C0FF), QColor(0x6A2A9A), QColor(0xD8A070), QColor(0x2A1A10), Hair::Bun, QColor(0x2E9A5A),
         Outfit::Blouse, Thanaka | Lashes | Hairpin | Earrings, QColor(0x2A1608)},
        {QColor(0xB8F5A0), QColor(0x2A8A3A), QColor(0xE0AA80), QColor(0x3A2414), Hair::Spiky,
         QColor(0x2A6AD0), Outfit::Hoodie, Headphones | Grin, QColor(0x5A3418)},
        {QColor(0xFFC8E0), QColor(0xC0306A), QColor(0xF2CDAA), QColor(0x3A1E14), Hair::Bob, QColor(0x8E44AD),
         Outfit::Dress, Earrings | Lashes | Grin, QColor(0x4A2A18)},
        {QColor(0xFFE08A), QColor(0x9A1A0A), QColor(0xA8704A), QColor(0x120A08), Hair::Buzz, QColor(0x26262E),
         Outfit::Collar, Beard | Shades | Chain | Grin, QColor(0x2A1408)},
        {QColor(0xA0ECFF), QColor(0x1A6AAA), QColor(0xE8B48A), QColor(0x6A3A1A), Hair::Wavy, QColor(0xF57C00),
         Outfit::Dress, Lashes | Earrings, QColor(0x3A6A2A)},
        {QColor(0xFFD0A0), QColor(0xD0501A), QColor(0xC98B5E), QColor(0x1A1008), Hair::ShortSide,
         QColor(0x16A085), Outfit::Collar, Cap | Grin, QColor(0x3A2010)},
        {QColor(0xFFB8B0), QColor(0xB0202A), QColor(0xD9A577), QColor(0x1A100C), Hair::Ponytail,
         QColor(0xF4C430), Outfit::Blouse, Thanaka | Lashes | Grin, QColor(0x3A2010)},
        {QColor(0x9AF0C8), QColor(0x137A5A), QColor(0x8A5A3A), QColor(0x100806), Hair::Curly,
         QColor(0x1F3A68), Outfit::Suit, Glasses | Grin, QColor(0x2A1408)},
        {QColor(0xE8D8FF), QColor(0x5A3AAA), QColor(0xF3D0B0), QColor(0x120C10), Hair::TwinTails,
         QColor(0xD32F2F), Outfit::Dress, Lashes | Grin, QColor(0x5A3020)},
    };
    // Out-of-range indices are clamped: look(0) and look(-5) both give the first look, and
    // look(Count + 3) gives the last.
    return looks[std::clamp(index, 1, Count) - 1];
}

void AvatarPainter::background(QPainter& p, const Look& l)
{
    // A light centre near the face, darkening towards a radius of 0.75 Size.
    QRadialGradient g(QPointF(cx, 100), Size * 0.75);
    g.setColorAt(0.0, l.backLight);
    g.setColorAt(1.0, l.backDark);
    p.fillRect(QRectF(0, 0, Size, Size), g);
    p.save();
    p.setPen(Qt::NoPen);
    // A faint translucent highlight tone, blended over the gradient.
    QColor ray = l.backLight.lighter(120);
    ray.setAlpha(45);
    p.setBrush(ray);
    // Sixteen wedges spaced 22.5° apart, each 0.18 rad wide and reaching 300 px out from (cx,
    // 100).
    for (int i = 0; i < 16; ++i) {
        const qreal a = 2 * M_PI * i / 16;
        QPainterPath wedge;
        wedge.moveTo(cx, 100);
        wedge.lineTo(cx + std::cos(a - 0.09) * 300, 100 + std::sin(a - 0.09) * 300);
        wedge.lineTo(cx + std::cos(a + 0.09) * 300, 100 + std::sin(a + 0.09) * 300);
        wedge.closeSubpath();
        p.drawPath(wedge);
    }
    p.restore();
}

// Paints only the parts of long styles that hang behind the shoulders and face; other styles
// return without painting. It has to run before body and head so those cover it.
void AvatarPainter::backHair(QPainter& p, const Look& l)
{
    QPainterPath back;
    switch (l.hair) {
    case Hair::LongStraight:
        back.addRoundedRect(QRectF(cx - 68, 60, 136, 170), 50, 50);
        break;
    case Hair::Wavy:
        back.moveTo(cx - 64, 90);
        back.cubicTo(QPointF(cx - 90, 150), QPointF(cx - 60, 190), QPointF(cx - 84, 236));
        back.lineTo(cx + 84, 236);
        back.cubicTo(QPointF(cx + 60, 190), QPointF(cx + 90, 150), QPointF(cx + 64, 90));
        back.closeSubpath();
        break;
    case Hair::Bob:
        back.addRoundedRect(QRectF(cx - 70, 56, 140, 122), 44, 44);
        break;
    case Hair::Ponytail:
        back.moveTo(cx + 36, 58);
        back.cubicTo(QPointF(cx + 100, 60), QPointF(cx + 104, 130), QPointF(cx + 84, 200));
        back.cubicTo(QPointF(cx + 76, 150), QPointF(cx + 70, 110), QPointF(cx + 44, 88));
        back.closeSubpath();
        break;
    case Hair::TwinTails:
        // Mirrored tails, with dir -1 drawing the left one and 1 the right, merged into one path
        // and one fill.
        for (const int dir : {-1, 1}) {
            QPainterPath tail;
            tail.moveTo(cx + dir * 52, 76);
            tail.cubicTo(QPointF(cx + dir * 104, 86), QPointF(cx + dir * 104, 160),
                         QPointF(cx + dir * 86, 212));
            tail.cubicTo(QPointF(cx + dir * 80, 160), QPointF(cx + dir * 70, 120),
                         QPointF(cx + dir * 50, 100));
            tail.closeSubpath();
            back.addPath(tail);
        }
        break;
    default:
        return;
    }
    // Lit from the upper left like the front hair, so both layers shade alike.
    fillShaded(p, back, l.hairColor, QPointF(cx - 20, 70), 170);
}

void AvatarPainter::body(QPainter& p, const Look& l)
{
    // neck
    QLinearGradient neck(QPointF(0, 160), QPointF(0, 200));
    // The neck is darker at the top so it reads as shadowed under the chin.
    neck.setColorAt(0, l.skin.darker(135));
    neck.setColorAt(1, l.skin);
    p.fillRect(QRectF(cx - 19, 150, 38, 56), neck);
    QPainterPath shoulders;
    // The shoulder outline ends at y Size + 2, just below the image, so its bottom edge never
    // shows.
    shoulders.moveTo(6, Size + 2);
    shoulders.cubicTo(QPointF(14, 214), QPointF(56, 196), QPointF(cx - 22, 192));
    shoulders.lineTo(cx + 22, 192);
    shoulders.cubicTo(QPointF(200, 196), QPointF(242, 214), QPointF(250, Size + 2));
    shoulders.closeSubpath();
    // The hood is drawn before the shoulders so they cover its lower half, leaving a roll behind
    // the neck.
    if (l.outfit == Outfit::Hoodie) {
        QPainterPath hood = ellipse(QPointF(cx, 196), 56, 18);
        fillShaded(p, hood, l.clothes.darker(130), QPointF(cx, 186), 60);
    }
    QLinearGradient cloth(QPointF(0, 190), QPointF(0, Size));
    cloth.setColorAt(0, l.clothes.lighter(125));
    cloth.setColorAt(1, l.clothes.darker(150));
    p.save();
    p.setPen(QPen(l.clothes.darker(200), 2));
    p.setBrush(cloth);
    p.drawPath(shoulders);
    p.restore();
    // A shared dark trim pen for seams and lapels, derived from the clothes colour.
    const QPen trim(l.clothes.darker(190), 2.5);
    p.save();
    switch (l.outfit) {
    case Outfit::Jacket: {
        // white band collar of the shirt, the jacket's front opening and its gold knot buttons
        p.setPen(QPen(QColor(0xBBBBBB), 1.5));
        p.setBrush(QColor(0xFAFAF6));
        p.drawRoundedRect(QRectF(cx - 22, 188, 44, 12), 5, 5);
        p.setPen(trim);
        p.drawLine(QPointF(cx, 200), QPointF(cx, Size));
        p.setPen(QPen(QColor(0x6A3A00), 1));
        for (int i = 0; i < 3; ++i) {
            // Each button gets its own gold gradient shifted with its y, so all three are lit the
            // same way.
            p.setBrush(PaintKit::gold(QPointF(0, 208 + i * 18), QPointF(0, 216 + i * 18)));
            p.drawEllipse(QPointF(cx + 10, 212 + i * 18), 4.5, 4.5);
        }
        break;
    }
    case Outfit::Blouse: {
        QPainterPath neckline;
        neckline.moveTo(cx - 30, 192);
        neckline.quadTo(QPointF(cx, 232), QPointF(cx + 30, 192));
        neckline.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(l.skin);
        p.drawPath(neckline);
        // A gold line is stroked along the same neckline edge after the skin fill.
        p.setPen(QPen(QBrush(PaintKit::gold(QPointF(0, 190), QPointF(0, 230))), 3));
        p.setBrush(Qt::NoBrush);
        p.drawPath(neckline);
        break;
    }
    case Outfit::Dress:
    case Outfit::Suit: {
        QPainterPath vee;
        vee.moveTo(cx - 26, 191);
        vee.lineTo(cx, 238);
        vee.lineTo(cx + 26, 191);
        vee.closeSubpath();
        p.setPen(Qt::NoPen);
        // A suit shows a white shirt inside the V, while a dress shows skin.
        p.setBrush(l.outfit == Outfit::Suit ? QColor(0xF8F8F8) : l.skin);
        p.drawPath(vee);
        if (l.outfit == Outfit::Suit) {
            p.setPen(trim);
            p.setBrush(l.clothes.darker(130));
            // The lapels are mirrored on each side of the V by dir.
            for (const int dir : {-1, 1}) {
                QPainterPath lapel;
                lapel.moveTo(cx + dir * 26, 191);
                lapel.lineTo(cx + dir * 4, 240);
                lapel.lineTo(cx + dir * 30, 214);
                lapel.lineTo(cx + dir * 38, 196);
                lapel.closeSubpath();
                p.drawPath(lapel);
            }
            // The bow tie is two triangles meeting at (cx, 200), with a round knot drawn on top.
            QPainterPath bow;
            bow.moveTo(cx, 200);
            bow.lineTo(cx - 16, 192);
            bow.lineTo(cx - 16, 208);
            bow.closeSubpath();
            bow.moveTo(cx, 200);
            bow.lineTo(cx + 16, 192);
            bow.lineTo(cx + 16, 208);
            bow.closeSubpath();
            p.setPen(QPen(QColor(0x6A0008), 1.5));
            p.setBrush(QColor(0xD81B2A));
            p.drawPath(bow);
            p.drawEllipse(QPointF(cx, 200), 4, 4);
        } else {
            p.setPen(QPen(l.clothes.lighter(150), 3));
            p.setBrush(Qt::NoBrush);
            p.drawPath(vee);
        }
        break;
    }
    case Outfit::Collar: {
        p.setPen(trim);
        p.drawLine(QPointF(cx, 206), QPointF(cx, Size));
        p.setBrush(l.clothes.lighter(112));
        // The collar flaps meet at (cx, 206) and spread outward and up on each side.
        for (const int dir : {-1, 1}) {
            QPainterPath flap;
            flap.moveTo(cx, 206);
            flap.lineTo(cx + dir * 24, 186);
            flap.lineTo(cx + dir * 34, 196);
            flap.lineTo(cx + dir * 18, 218);
            flap.closeSubpath();
            p.drawPath(flap);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(l.clothes.darker(160));
        // Two small buttons are placed below the collar point.
        for (int i = 0; i < 2; ++i)
            p.drawEllipse(QPointF(cx + 5, 226 + i * 18), 2.6, 2.6);
        break;
    }
    case Outfit::Hoodie:
        // Hoodie drawstrings, slightly splayed towards the bottom.
        p.setPen(QPen(QColor(0xF0F0F0), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 12, 204), QPointF(cx - 14, 236));
        p.drawLine(QPointF(cx + 12, 204), QPointF(cx + 14, 236));
        break;
    }
    p.restore();
    // The chain is drawn after the outfit so it lies on top of it.
    if (has(l, Chain)) {
        p.save();
        p.setPen(QPen(QColor(0x7A4A00), 1));
        for (int i = 0; i <= 14; ++i) {
            const qreal t = i / 14.0;
            // Fifteen links run from cx - 26 to cx + 26, sagging by 22 sin(πt) to a deepest point
            // of y 218 at t = 0.5, just above the star pendant.
            const QPointF at(cx - 26 + 52 * t, 196 + 22 * std::sin(t * M_PI));
            p.setBrush(PaintKit::gold(at - QPointF(0, 3), at + QPointF(0, 3)));
            p.drawEllipse(at, 3.2, 2.4);
        }
        p.setBrush(PaintKit::gold(QPointF(cx, 216), QPointF(cx, 234)));
        p.drawPath(PaintKit::star(QPointF(cx, 226), 10, 4.5, 5));
        p.restore();
    }
}

// Ears are drawn first so the face covers their inner halves.
void AvatarPainter::head(QPainter& p, const Look& l)
{
    // ears, then the face
    for (const int dir : {-1, 1})
        fillShaded(p, ellipse(QPointF(cx + dir * 51, 122), 9, 14), l.skin, QPointF(cx + dir * 48, 118), 16);
    QPainterPath face;
    // The face starts at the left temple, 6 above headY, and domes over the top with control
    // points at headY - 80. It then curves down to the chin at headY + 64 = 174 and back up the
    // other side.
    face.moveTo(cx - headRx, headY - 6);
    face.cubicTo(QPointF(cx - headRx, headY - 80), QPointF(cx + headRx, headY - 80),
                 QPointF(cx + headRx, headY - 6));
    face.cubicTo(QPointF(cx + headRx, headY + 40), QPointF(cx + 26, headY + 64), QPointF(cx, headY + 64));
    face.cubicTo(QPointF(cx - 26, headY + 64), QPointF(cx - headRx, headY + 40),
                 QPointF(cx - headRx, headY - 6));
    face.closeSubpath();
    // The light is offset up and left of the face centre, matching the other layers.
    QRadialGradient skin(QPointF(cx - 14, 96), 86);
    skin.setColorAt(0.0, l.skin.lighter(112));
    skin.setColorAt(0.6, l.skin);
    skin.setColorAt(1.0, l.skin.darker(125));
    p.save();
    p.setPen(QPen(l.skin.darker(170), 2));
    p.setBrush(skin);
    p.drawPath(face);
    p.restore();
}

void AvatarPainter::face(QPainter& p, const Look& l)
{
    p.save();
    p.setPen(Qt::NoPen);
    // cheeks: thanaka paste or a blush
    for (const int dir : {-1, 1}) {
        const QPointF cheek(cx + dir * 31, 142);
        // Thanaka paste is larger (radius 16) and nearly opaque; otherwise a faint pink blush of
        // radius 12 is used. Both fade to transparent at their edge.
        QRadialGradient g(cheek, has(l, Thanaka) ? 16 : 12);
        if (has(l, Thanaka)) {
            g.setColorAt(0, QColor(246, 230, 180, 235));
            g.setColorAt(0.75, QColor(240, 222, 170, 200));
            g.setColorAt(1, QColor(240, 222, 170, 0));
        } else {
            g.setColorAt(0, QColor(255, 120, 120, 90));
            g.setColorAt(1, QColor(255, 120, 120, 0));
        }
        p.setBrush(g);
        p.drawEllipse(cheek, 17, 13);
    }
    // brows
    const QColor brow = l.hairColor.value() > 150 ? l.hairColor.darker(160) : l.hairColor;
    // Light hair, with value over 150, gets darker brows so they still show against the skin.
    p.setPen(QPen(brow, 4.5, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (const int dir : {-1, 1}) {
        QPainterPath b;
        const qreal x = cx + dir * eyeDx;
        // Each brow starts 11 towards the centre, arches up to y 93 over the eye and ends 12
        // outward.
        b.moveTo(x - dir * 11, 101);
        b.quadTo(QPointF(x, 93), QPointF(x + dir * 12, 99));
        p.drawPath(b);
    }
    // eyes
    if (!has(l, Shades)) {
        // Shades cover the eyes completely, so looks with Shades skip drawing the eyes.
        for (const int dir : {-1, 1}) {
            const QPointF e(cx + dir * eyeDx, eyeY);
            const QPainterPath white = ellipse(e, 10.5, 11.5);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawPath(white);
            p.save();
            // The iris and pupil are clipped to the eye white so they never spill past it.
            p.setClipPath(white);
            QRadialGradient iris(e + QPointF(0, 2), 8);
            iris.setColorAt(0, l.iris.lighter(170));
            iris.setColorAt(0.7, l.iris);
            iris.setColorAt(1, l.iris.darker(170));
            p.setBrush(iris);
            p.drawEllipse(e + QPointF(0, 1.5), 8, 8.5);
            p.setBrush(QColor(0x140A06));
            p.drawEllipse(e + QPointF(0, 1.5), 3.8, 4.2);
            p.restore();
            // The catchlights are drawn after the clip is restored.
            p.setBrush(Qt::white);
            p.drawEllipse(e + QPointF(-3, -2.5), 2.8, 2.8);
            p.drawEllipse(e + QPointF(3, 4), 1.3, 1.3);
            p.setPen(QPen(QColor(0x2A1810), 3.2, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath lid;
            lid.moveTo(e + QPointF(-11, 1));
            lid.cubicTo(e + QPointF(-8, -13), e + QPointF(8, -13), e + QPointF(11, 0));
            p.drawPath(lid);
            // Two lashes flick outward from the outer corner, and dir mirrors them for each eye.
            if (has(l, Lashes)) {
                p.setPen(QPen(QColor(0x2A1810), 2.2, Qt::SolidLine, Qt::RoundCap));
                const QPointF outer = e + QPointF(dir * 10.5, -1);
                p.drawLine(outer, outer + QPointF(dir * 5, -4));
                p.drawLine(outer + QPointF(-dir * 3, -5), outer + QPointF(dir * 2, -10));
            }
        }
    }
    // nose
    p.setPen(QPen(l.skin.darker(150), 2.6, Qt::SolidLine, Qt::RoundCap));
    QPainterPath nose;
    nose.moveTo(cx - 5, 139);
    nose.quadTo(QPointF(cx, 145), QPointF(cx + 5, 139));
    p.drawPath(nose);
    // mouth
    if (has(l, Grin)) {
        QPainterPath mouth;
        mouth.moveTo(cx - 17, 151);
        mouth.quadTo(QPointF(cx, 175), QPointF(cx + 17, 151));
        mouth.quadTo(QPointF(cx, 156), QPointF(cx - 17, 151));
        mouth.closeSubpath();
        p.setPen(QPen(QColor(0x5A1010), 2));
        p.setBrush(QColor(0x8A1C1C));
        p.drawPath(mouth);
        p.save();
        p.setClipPath(mouth);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The teeth form a band across the top 7.5 px of the mouth.
        p.drawRect(QRectF(cx - 18, 150, 36, 7.5));
        p.setBrush(QColor(0xF07A80));
        p.drawEllipse(QPointF(cx, 170), 9, 6);
        p.restore();
    } else {
        p.setPen(QPen(QColor(0x9A2A22), 3.5, Qt::SolidLine, Qt::RoundCap));
        QPainterPath smile;
        smile.moveTo(cx - 15, 152);
        smile.quadTo(QPointF(cx, 164), QPointF(cx + 15, 152));
        p.drawPath(smile);
    }
    if (has(l, Moustache)) {
        QPainterPath m;
        m.moveTo(cx, 146);
        m.cubicTo(QPointF(cx - 12, 142), QPointF(cx - 24, 148), QPointF(cx - 26, 156));
        m.cubicTo(QPointF(cx - 16, 151), QPointF(cx - 8, 152), QPointF(cx, 150));
        m.cubicTo(QPointF(cx + 8, 152), QPointF(cx + 16, 151), QPointF(cx + 26, 156));
        m.cubicTo(QPointF(cx + 24, 148), QPointF(cx + 12, 142), QPointF(cx, 146));
        p.setPen(QPen(l.hairColor.darker(150), 1));
        p.setBrush(l.hairColor);
        p.drawPath(m);
    }
    // The beard covers the jaw and chin between the ears, with a cut-out for the cheeks and upper
    // lip.
    if (has(l, Beard)) {
        QPainterPath beard;
        beard.moveTo(cx - 50, 118);
        beard.cubicTo(QPointF(cx - 50, 160), QPointF(cx - 28, 178), QPointF(cx, 178));
        beard.cubicTo(QPointF(cx + 28, 178), QPointF(cx + 50, 160), QPointF(cx + 50, 118));
        beard.cubicTo(QPointF(cx + 46, 140), QPointF(cx + 30, 146), QPointF(cx + 18, 146));
        beard.quadTo(QPointF(cx, 140), QPointF(cx - 18, 146));
        beard.cubicTo(QPointF(cx - 30, 146), QPointF(cx - 46, 140), QPointF(cx - 50, 118));
        beard.closeSubpath();
        // A 19 x 11 hole at the mouth keeps the mouth drawn earlier visible through the beard.
        beard = beard.subtracted(ellipse(QPointF(cx, 160), 19, 11));
        QColor stubble = l.hairColor;
        // Slightly translucent, so the skin shading shows through as stubble.
        stubble.setAlpha(225);
        p.setPen(Qt::NoPen);
        p.setBrush(stubble);
        p.drawPath(beard);
    }
    p.restore();
}

void AvatarPainter::frontHair(QPainter& p, const Look& l)
{
    const QPainterPath hair = hairShape(l.hair);
    // Lit from the upper left at (cx - 22, 58), the same direction as the back hair.
    fillShaded(p, hair, l.hairColor, QPointF(cx - 22, 58), 110);
    // a few strands catch the light
    p.save();
    // The strands are clipped to the hair shape so they only streak the hair itself.
    p.setClipPath(hair);
    // lighter scales brightness and does little to near-black hair, so very dark hair (value under
    // 60) uses a factor of 400 instead of 140.
    QColor shine = l.hairColor.lighter(l.hairColor.value() < 60 ? 400 : 140);
    shine.setAlpha(110);
    p.setPen(QPen(shine, 3, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        QPainterPath strand;
        strand.moveTo(cx - 34 + i * 12, 52 + i * 2);
        strand.quadTo(QPointF(cx - 30 + i * 14, 66), QPointF(cx - 36 + i * 12, 82));
        p.drawPath(strand);
    }
    p.restore();
    if (l.hair == Hair::TwinTails || l.hair == Hair::Ponytail) {
        p.save();
        p.setPen(QPen(QColor(0x6A0008), 1.5));
        p.setBrush(QColor(0xE8283A));
        // Twin tails get a ribbon on both sides; a ponytail gets one only on the right, where
        // backHair hangs its tail.
        const QVector<int> sides = l.hair == Hair::TwinTails ? QVector<int>{-1, 1} : QVector<int>{1};
        for (const int dir : sides) {
            const QPointF knot(cx + dir * 56, 76);
            p.drawEllipse(knot + QPointF(-dir * 2, -8), 9, 7);
            p.drawEllipse(knot + QPointF(dir * 6, 6), 9, 7);
            p.drawEllipse(knot, 5, 5);
        }
        p.restore();
    }
}

void AvatarPainter::accessories(QPainter& p, const Look& l)
{
    p.save();
    // The wrap sits higher and wider than any hair cap (top 34, spread 10), so it hides the front
    // hair beneath it.
    if (has(l, Headwrap)) {
        // a silk head wrap with its knot at the side
        QPainterPath wrap = capOutline(10, 34);
        wrap.lineTo(cx + 60, 98);
        wrap.quadTo(QPointF(cx, 82), QPointF(cx - 60, 98));
        wrap.closeSubpath();
        QPainterPath knot;
        knot.moveTo(cx - 40, 70);
        knot.cubicTo(QPointF(cx - 70, 40), QPointF(cx - 96, 56), QPointF(cx - 90, 84));
        knot.cubicTo(QPointF(cx - 80, 76), QPointF(cx - 66, 74), QPointF(cx - 50, 86));
        knot.closeSubpath();
        const QColor silk(0xF2A13A);
        // The knot is painted before the wrap so the wrap overlaps its base.
        fillShaded(p, knot, silk.darker(110), QPointF(cx - 80, 56), 40);
        fillShaded(p, wrap, silk, QPointF(cx - 20, 50), 100);
        p.save();
        // The silk stripes are clipped to the wrap and slope slightly upward to the right.
        p.setClipPath(wrap);
        p.setPen(QPen(QColor(255, 240, 200, 120), 3));
        for (int i = 0; i < 5; ++i)
            p.drawLine(QPointF(cx - 80, 50 + i * 11), QPointF(cx + 80, 40 + i * 11));
        p.restore();
    }
    if (has(l, Cap)) {
        QPainterPath crown = capOutline(8, 30);
        crown.lineTo(cx + 60, 86);
        crown.quadTo(QPointF(cx, 78), QPointF(cx - 60, 86));
        crown.closeSubpath();
        const QColor red(0xC81E2A);
        fillShaded(p, crown, red, QPointF(cx - 20, 44), 90);
        QPainterPath brim;
        brim.moveTo(cx - 58, 86);
        // The brim reaches out to cx + 86 on the right, giving the cap a sideways peak.
        brim.quadTo(QPointF(cx + 10, 72), QPointF(cx + 86, 92));
        brim.quadTo(QPointF(cx + 20, 104), QPointF(cx - 58, 92));
        brim.closeSubpath();
        fillShaded(p, brim, red.darker(130), QPointF(cx, 86), 90);
        p.setPen(QPen(QColor(0x6A3A00), 1));
        p.setBrush(PaintKit::gold(QPointF(0, 44), QPointF(0, 70)));
        p.drawPath(PaintKit::star(QPointF(cx + 2, 58), 12, 5, 5));
    }
    if (has(l, Headphones)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0x24242C), 9, Qt::SolidLine, Qt::RoundCap));
        // drawArc takes sixteenths of a degree: this arc runs from 10° through 160°, the band over
        // the top of the head.
        p.drawArc(QRectF(cx - 64, 30, 128, 150), 10 * 16, 160 * 16);
        for (const int dir : {-1, 1})
            fillShaded(
                p,
                [&] {
                    // Builds each cup's rounded-rectangle path in place for fillShaded, centred 60
                    // either side of cx.
                    QPainterPath cup;
                    cup.addRoundedRect(QRectF(cx + dir * 60 - 12, 100, 24, 42), 10, 10);
                    return cup;
                }(),
                QColor(0xE8283A), QPointF(cx + dir * 58, 108), 30);
    }
    if (has(l, Earrings)) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(PaintKit::gold(QPointF(0, 130), QPointF(0, 150))), 3));
        // The earring hoops hang at y 143, below the ear centres at y 122.
        for (const int dir : {-1, 1})
            p.drawEllipse(QPointF(cx + dir * 53, 143), 6, 7);
    }
    if (has(l, Flower)) {
        flower(p, QPointF(cx + 48, 70), 15);
        flower(p, QPointF(cx + 62, 88), 10);
    }
    if (has(l, Hairpin)) {
        p.setPen(QPen(QColor(0x6A3A00), 1));
        p.setBrush(PaintKit::gold(QPointF(cx - 40, 30), QPointF(cx + 40, 40)));
        QPainterPath pin;
        pin.addRoundedRect(QRectF(cx - 44, 34, 88, 5), 2.5, 2.5);
        // Rotates the pin by -12° about its own centre (cx, 36): translate there, rotate, then
        // translate back.
        QTransform tilt;
        tilt.translate(cx, 36);
        tilt.rotate(-12);
        tilt.translate(-cx, -36);
        p.drawPath(tilt.map(pin));
        p.setBrush(QColor(0xE0142A));
        // The bead sits at the pin's right end, mapped through the same tilt so it stays attached.
        p.drawEllipse(tilt.map(QPointF(cx + 44, 36)), 6, 6);
    }
    if (has(l, Glasses) || has(l, Shades)) {
        const bool dark = has(l, Shades);
        p.setPen(QPen(dark ? QColor(0x101010) : QColor(0x3A2A20), 3.5));
        for (const int dir : {-1, 1}) {
            const QPointF e(cx + dir * eyeDx, eyeY);
            QRectF lens(e.x() - 15, e.y() - 13, 30, 26);
            if (dark) {
                QLinearGradient g(lens.topLeft(), lens.bottomLeft());
                g.setColorAt(0, QColor(0x5A5A6A));
                g.setColorAt(1, QColor(0x0A0A10));
                p.setBrush(g);
                p.drawRoundedRect(lens, 9, 9);
                p.setPen(QPen(QColor(255, 255, 255, 120), 2));
                p.drawLine(lens.topLeft() + QPointF(6, 6), lens.topLeft() + QPointF(13, 4));
                // Restores the frame pen after the lens glint, so the next lens and the bridge use
                // it.
                p.setPen(QPen(QColor(0x101010), 3.5));
            } else {
                // Clear glasses get a faintly white lens over the eye.
                p.setBrush(QColor(255, 255, 255, 40));
                p.drawEllipse(e, 15, 14);
            }
        }
        p.setBrush(Qt::NoBrush);
        QPainterPath bridge;
        bridge.moveTo(cx - 6, eyeY - 4);
        bridge.quadTo(QPointF(cx, eyeY - 9), QPointF(cx + 6, eyeY - 4));
        p.drawPath(bridge);
        // The arms run from each lens's outer edge back to the ears at cx ± 52.
        p.drawLine(QPointF(cx - eyeDx - 15, eyeY - 4), QPointF(cx - 52, eyeY - 8));
        p.drawLine(QPointF(cx + eyeDx + 15, eyeY - 4), QPointF(cx + 52, eyeY - 8));
    }
    p.restore();
}

QImage AvatarPainter::portrait(int index)
{
    const Look l = look(index);
    // The image is never cleared, because background fills the whole square first and leaves no
    // uninitialised pixel.
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The layer order is the overlap order, so moving a call changes which parts hide which.
    background(p, l);
    backHair(p, l);
    body(p, l);
    head(p, l);
    face(p, l);
    frontHair(p, l);
    accessories(p, l);
    return image;
}
