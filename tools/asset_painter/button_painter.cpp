/*
 * Paints the round hall buttons as square, transparent pictures. Each picture method hands a
 * drawing lambda to square, which paints an orb, lays one or more emblem shapes built by the local
 * path helpers on top, and for most buttons adds a red ribbon. The ribbon's label comes from the
 * matching Texts method, and both sides read the same k rectangle and text size, so the texts
 * returned to callers lie exactly where the picture draws them. Paint order matters throughout:
 * shadows go down before fills, and later shapes cover earlier ones.
 */
#include "button_painter.h"

#include "asset_texts.h"
#include "paint_kit.h"
#include "treasure_painter.h"

#include <QPainter>
#include <QtMath>

#include <functional>

namespace {

// ribbonTexts picks one of these per line: the Myanmar family when the line's first character is
// in U+1000 to U+109F, the Latin one otherwise.
const QString myanmar = QStringLiteral("Noto Sans Myanmar");
const QString latin = QStringLiteral("Noto Sans");

// Where each button's ribbon lies and how large its label is drawn.
const QRectF kServiceRibbon(10, 72, 120, 64);
// Fold depths set the size of ribbon's tails. The VIP ribbon has none, so ribbon falls back to
// 0.35 of its height (38 * 0.35 = 13.3).
constexpr qreal kServiceFold = 8;
constexpr qreal kServiceTextSize = 18;
const QRectF kWithdrawRibbon(8, 84, 104, 32);
constexpr qreal kWithdrawFold = 7;
constexpr qreal kWithdrawTextSize = 18;
const QRectF kBindRibbon(6, 116, 148, 36);
constexpr qreal kBindFold = 6;
constexpr qreal kBindTextSize = 18;
const QRectF kVipRibbon(22, 112, 116, 38);
constexpr qreal kVipTextSize = 28;

// Creates a size by size canvas from PaintKit::canvas and turns on shape and text antialiasing
// before draw runs.
QImage square(int size, const std::function<void(QPainter&)>& draw)
{
    QImage image = PaintKit::canvas(QSize(size, size));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p);
    return image;
}

QPainterPath disc(QPointF c, qreal r)
{
    QPainterPath path;
    path.addEllipse(c, r, r);
    return path;
}

// A thick arrow pointing right, centred on `c`.
QPainterPath arrowRight(QPointF c, qreal size)
{
    QPainterPath path;
    const qreal s = size;
    path.moveTo(c + QPointF(-0.45 * s, -0.16 * s));
    path.lineTo(c + QPointF(0.02 * s, -0.16 * s));
    path.lineTo(c + QPointF(0.02 * s, -0.40 * s));
    path.lineTo(c + QPointF(0.50 * s, 0));
    path.lineTo(c + QPointF(0.02 * s, 0.40 * s));
    path.lineTo(c + QPointF(0.02 * s, 0.16 * s));
    path.lineTo(c + QPointF(-0.45 * s, 0.16 * s));
    path.closeSubpath();
    return path;
}

// A right-pointing arrowhead of height size with a notch at 0.08 * size. Its tip sits 0.36 * size
// right of c and its back 0.28 * size left, so it is not centred horizontally on c.
QPainterPath chevron(QPointF c, qreal size)
{
    QPainterPath path;
    const qreal s = size;
    path.moveTo(c + QPointF(-0.28 * s, -0.5 * s));
    path.lineTo(c + QPointF(0.0, -0.5 * s));
    path.lineTo(c + QPointF(0.36 * s, 0));
    path.lineTo(c + QPointF(0.0, 0.5 * s));
    path.lineTo(c + QPointF(-0.28 * s, 0.5 * s));
    path.lineTo(c + QPointF(0.08 * s, 0));
    path.closeSubpath();
    return path;
}

// A support agent: head, hair, headset band, ear cup and microphone, shoulders.
QPainterPath agent(QPointF c, qreal s)
{
    // Winding fill and simplified() merge the head ellipse and the shoulders into one outline, so
    // emblem's stroke draws no seam where they overlap.
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addEllipse(c + QPointF(0, -0.12 * s), 0.22 * s, 0.25 * s);
    QPainterPath shoulders;
    shoulders.moveTo(c + QPointF(-0.42 * s, 0.5 * s));
    shoulders.cubicTo(c + QPointF(-0.42 * s, 0.16 * s), c + QPointF(-0.2 * s, 0.12 * s),
                      c + QPointF(0, 0.14 * s));
    shoulders.cubicTo(c + QPointF(0.2 * s, 0.12 * s), c + QPointF(0.42 * s, 0.16 * s),
                      c + QPointF(0.42 * s, 0.5 * s));
    shoulders.closeSubpath();
    shape.addPath(shoulders);
    return shape.simplified();
}

// The band sweeps -220 degrees from 200 degrees, clockwise over the top, and is stroked 0.06 * s
// wide. Ear cups span x = ±0.22 * s to ±0.34 * s. The boom is stroked from the right cup to the
// microphone ball near the mouth.
QPainterPath headset(QPointF c, qreal s)
{
    QPainterPath band;
    band.arcMoveTo(QRectF(c.x() - 0.3 * s, c.y() - 0.45 * s, 0.6 * s, 0.62 * s), 200);
    band.arcTo(QRectF(c.x() - 0.3 * s, c.y() - 0.45 * s, 0.6 * s, 0.62 * s), 200, -220);
    QPainterPathStroker stroker;
    stroker.setWidth(0.06 * s);
    stroker.setCapStyle(Qt::RoundCap);
    QPainterPath set = stroker.createStroke(band);
    set.addRoundedRect(QRectF(c.x() - 0.34 * s, c.y() - 0.2 * s, 0.12 * s, 0.2 * s), 0.05 * s, 0.05 * s);
    set.addRoundedRect(QRectF(c.x() + 0.22 * s, c.y() - 0.2 * s, 0.12 * s, 0.2 * s), 0.05 * s, 0.05 * s);
    QPainterPath boom;
    boom.moveTo(c + QPointF(0.28 * s, 0));
    boom.quadTo(c + QPointF(0.26 * s, 0.14 * s), c + QPointF(0.06 * s, 0.12 * s));
    set.addPath(stroker.createStroke(boom));
    set.addEllipse(c + QPointF(0.05 * s, 0.12 * s), 0.045 * s, 0.045 * s);
    set.setFillRule(Qt::WindingFill);
    return set.simplified();
}

// A person and a chain link: an account being bound.
QPainterPath boundPerson(QPointF c, qreal s)
{
    // The figure is shrunk to 0.85 and moved 0.1 * s left, leaving the lower right free for the
    // chain link.
    QPainterPath shape = agent(c + QPointF(-0.1 * s, 0), s * 0.85);
    QPainterPath link;
    QPainterPathStroker stroker;
    stroker.setWidth(0.07 * s);
    QPainterPath ring1;
    ring1.addRoundedRect(QRectF(c.x() + 0.08 * s, c.y() + 0.02 * s, 0.22 * s, 0.13 * s), 0.065 * s,
                         0.065 * s);
    QPainterPath ring2;
    ring2.addRoundedRect(QRectF(c.x() + 0.22 * s, c.y() + 0.1 * s, 0.22 * s, 0.13 * s), 0.065 * s, 0.065 * s);
    // Both rings are rotated -35 degrees about the point between them (0.26 * s, 0.12 * s), so the
    // overlapping pair reads as a tilted link.
    QTransform tilt;
    tilt.translate(c.x() + 0.26 * s, c.y() + 0.12 * s);
    tilt.rotate(-35);
    tilt.translate(-(c.x() + 0.26 * s), -(c.y() + 0.12 * s));
    link.addPath(stroker.createStroke(tilt.map(ring1)));
    link.addPath(stroker.createStroke(tilt.map(ring2)));
    link.setFillRule(Qt::WindingFill);
    // A disc of radius 0.2 * s around the link is cut out of the figure before the two are united,
    // leaving a clear gap around the link.
    return link.simplified().united(shape.subtracted(disc(c + QPointF(0.27 * s, 0.13 * s), 0.2 * s)));
}

// A five-point crown with jewelled tips.
QPainterPath crown(QPointF c, qreal s)
{
    // The base lies 0.25 * s below the centre; the middle point is the tallest at 0.42 * s above
    // it. The band rectangle starts 0.02 * s above the base, so simplified() fuses it with the
    // points.
    QPainterPath path;
    const qreal base = c.y() + 0.25 * s;
    path.moveTo(c.x() - 0.46 * s, base);
    path.lineTo(c.x() - 0.5 * s, c.y() - 0.2 * s);
    path.lineTo(c.x() - 0.26 * s, c.y() + 0.02 * s);
    path.lineTo(c.x() - 0.2 * s, c.y() - 0.32 * s);
    path.lineTo(c.x() - 0.06 * s, c.y() - 0.02 * s);
    path.lineTo(c.x(), c.y() - 0.42 * s);
    path.lineTo(c.x() + 0.06 * s, c.y() - 0.02 * s);
    path.lineTo(c.x() + 0.2 * s, c.y() - 0.32 * s);
    path.lineTo(c.x() + 0.26 * s, c.y() + 0.02 * s);
    path.lineTo(c.x() + 0.5 * s, c.y() - 0.2 * s);
    path.lineTo(c.x() + 0.46 * s, base);
    path.closeSubpath();
    path.addRoundedRect(QRectF(c.x() - 0.47 * s, base - 0.02 * s, 0.94 * s, 0.14 * s), 0.04 * s, 0.04 * s);
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

void gem(QPainter& p, QPointF c, qreal r, const QColor& color)
{
    // The highlight centre is pulled up and left by about a third of r; the outline is 0.18 * r
    // wide but never under 1 px.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.35), r * 1.2);
    g.setColorAt(0, color.lighter(190));
    g.setColorAt(0.4, color);
    g.setColorAt(1, color.darker(260));
    p.setPen(QPen(QColor(0x4A2400), std::max(1.0, r * 0.18)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
}

} // namespace

void ButtonPainter::orb(QPainter& p, QPointF centre, qreal radius, const QColor& light, const QColor& dark)
{
    // Layers from back to front: a drop shadow moved down 0.06 * radius, a glow in `light`, the
    // gold rim disc, the face at 0.84 * radius, bevel shading, then the gloss cap. For radius 66
    // the face radius is 55.44 and the shadow blur is 9.
    const QPainterPath outer = disc(centre, radius);
    PaintKit::blurredFill(p, outer, QColor(0, 0, 0, 150), static_cast<int>(radius * 0.14),
                          QPointF(0, radius * 0.06));
    PaintKit::blurredFill(p, outer, QColor(light.red(), light.green(), light.blue(), 110),
                          static_cast<int>(radius * 0.12), {}, radius * 0.02);
    p.save();
    p.setPen(QPen(QColor(0x3A1800), radius * 0.03));
    p.setBrush(PaintKit::gold(centre - QPointF(radius, radius), centre + QPointF(radius, radius)));
    p.drawPath(outer);
    const qreal inner = radius * 0.84;
    QRadialGradient face(centre - QPointF(0, inner * 0.45), inner * 1.5);
    face.setColorAt(0.0, light.lighter(130));
    face.setColorAt(0.45, light);
    face.setColorAt(1.0, dark);
    p.setPen(QPen(QColor(0x5A2A00), radius * 0.025));
    p.setBrush(face);
    p.drawEllipse(centre, inner, inner);
    // With a fully transparent light colour the bevel only darkens the face's edge.
    PaintKit::innerBevel(p, disc(centre, inner), radius * 0.05, static_cast<int>(radius * 0.08),
                         QColor(0, 0, 0, 0), QColor(0, 0, 0, 110));
    // glossy cap
    QPainterPath cap;
    // The cap runs from 0.92 to 0.02 face radii above the centre. Its gradient is clear by 0.1
    // face radius above the centre, so only the upper face shines.
    cap.addEllipse(QRectF(centre.x() - inner * 0.7, centre.y() - inner * 0.92, inner * 1.4, inner * 0.9));
    QLinearGradient shine(QPointF(0, centre.y() - inner), QPointF(0, centre.y() - inner * 0.1));
    shine.setColorAt(0, QColor(255, 255, 255, 150));
    shine.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawPath(cap);
    p.restore();
}

void ButtonPainter::emblem(QPainter& p, const QPainterPath& shape, const QColor& light, const QColor& dark)
{
    const QRectF b = shape.boundingRect();
    // The shadow blur and drop scale with the shape: 5% of its width (at least 2 px) and 4% of its
    // height downward.
    PaintKit::blurredFill(p, shape, QColor(0, 0, 0, 150), std::max(2, static_cast<int>(b.width() * 0.05)),
                          QPointF(0, b.height() * 0.04));
    p.save();
    p.setPen(
        QPen(dark.darker(200), std::max(1.5, b.width() * 0.035), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    fill.setColorAt(0, light);
    fill.setColorAt(1, dark);
    p.setBrush(fill);
    p.drawPath(shape);
    p.restore();
    // The bevel is applied after restore(), so it is drawn with the caller's painter state, not
    // the emblem pen.
    PaintKit::innerBevel(p, shape, std::max(1.0, b.width() * 0.02),
                         std::max(1, static_cast<int>(b.width() * 0.03)), QColor(255, 255, 255, 170),
                         QColor(0, 0, 0, 90));
}

qreal ButtonPainter::ribbonBorder(const QRectF& band)
{
    // For the 64 px service band this gives 5.12; for the 32 px withdraw band it gives 2.56.
    return std::max(2.0, band.height() * 0.08);
}

QVector<PictureText> ButtonPainter::ribbonTexts(const QRectF& band, const QStringList& lines, qreal fontSize)
{
    const qreal border = ribbonBorder(band);
    QPainterPath face;
    const qreal inset = border / 2;
    // The face is the band inset by half the border, the area inside the gold stroke that ribbon
    // draws. It is stored with every text.
    const qreal radius = band.height() * 0.18 - inset;
    face.addRoundedRect(band.adjusted(inset, inset, -inset, -inset), radius, radius);
    // Lines keep clear of the border, with a pixel to spare.
    const qreal room = band.width() - 2 * border - 2;
    QVector<PictureText> texts;
    qreal stacked = 0;
    for (const QString& line : lines) {
        // Only the first character decides the font, and line.at(0) is read, so every line must be
        // non-empty.
        const bool burmese = line.at(0).unicode() >= 0x1000 && line.at(0).unicode() <= 0x109F;
        QFont font = PaintKit::font(burmese ? myanmar : latin, fontSize, QFont::Bold);
        QPainterPath glyphs = PaintKit::centredText(line, font, {});
        if (glyphs.boundingRect().width() > room) {
            font.setPixelSize(static_cast<int>(fontSize * room / glyphs.boundingRect().width()));
            glyphs = PaintKit::centredText(line, font, {});
        }
        stacked += glyphs.boundingRect().height();
        texts.push_back({line, font, glyphs, 0, face});
    }
    // Stacked by their inked shapes: the Burmese face's line height is far taller than its glyphs.
    const qreal gap = texts.size() > 1 ? fontSize * 0.06 : 0;
    // The block's top is set so that its inked height plus its gaps centres on the band's centre.
    qreal top = band.center().y() - (stacked + gap * qreal(texts.size() - 1)) / 2;
    for (PictureText& text : texts) {
        const QRectF ink = text.glyphs.boundingRect();
        // Each glyph path moves so its ink is centred horizontally and its ink top sits at `top`.
        text.glyphs.translate(band.center().x() - ink.center().x(), top - ink.top());
        top += ink.height() + gap;
    }
    return texts;
}

void ButtonPainter::ribbon(QPainter& p, const QRectF& box, const QVector<PictureText>& texts, qreal fold)
{
    // A fold of zero or below selects the default depth.
    if (fold <= 0)
        fold = box.height() * 0.35;
    QPainterPath tails;
    for (const int dir : {-1, 1}) {
        // Each tail reaches 1.4 folds inward under the band and 0.9 folds outward, with a notch
        // 0.4 folds out. It hangs half a fold lower than the band, so it shows below it.
        const qreal x = dir < 0 ? box.left() : box.right();
        tails.moveTo(x - dir * fold * 1.4, box.top() + fold * 0.5);
        tails.lineTo(x + dir * fold * 0.9, box.top() + fold * 0.5);
        tails.lineTo(x + dir * fold * 0.4, box.center().y() + fold * 0.25);
        tails.lineTo(x + dir * fold * 0.9, box.bottom() + fold * 0.5);
        tails.lineTo(x - dir * fold * 1.4, box.bottom() + fold * 0.5);
        tails.closeSubpath();
    }
    QPainterPath band;
    band.addRoundedRect(box, box.height() * 0.18, box.height() * 0.18);
    // One shadow covers the band and both tails, so their overlaps are not darkened twice.
    PaintKit::blurredFill(p, band.united(tails), QColor(0, 0, 0, 160), 6, QPointF(0, 3));
    p.save();
    p.setPen(QPen(QColor(0x3A1800), 1.5));
    p.setBrush(QColor(0x7A0610));
    // The tails are painted before the band, so the band covers their inner ends.
    p.drawPath(tails);
    QLinearGradient red(box.topLeft(), box.bottomLeft());
    red.setColorAt(0, QColor(0xF0402E));
    red.setColorAt(0.5, QColor(0xB8101A));
    red.setColorAt(1, QColor(0x6A0008));
    p.setBrush(red);
    // The gold border uses ribbonBorder, the same width ribbonTexts subtracted when sizing its
    // lines.
    p.setPen(QPen(QBrush(PaintKit::gold(box.topLeft(), box.bottomLeft())), ribbonBorder(box)));
    p.drawPath(band);
    p.restore();
    for (const PictureText& text : texts) {
        // Each label gets a dark blurred shadow one pixel down, then a white to pale gold face.
        PaintKit::blurredFill(p, text.glyphs, QColor(0, 0, 0, 200), 3, QPointF(0, 1), 1.2);
        p.save();
        p.setPen(Qt::NoPen);
        const QRectF ink = text.glyphs.boundingRect();
        QLinearGradient face(ink.topLeft(), ink.bottomLeft());
        face.setColorAt(0, QColor(0xFFFFFF));
        face.setColorAt(1, QColor(0xFFE9A0));
        p.setBrush(face);
        p.drawPath(text.glyphs);
        p.restore();
    }
}

QImage ButtonPainter::backButton()
{
    return square(150, [](QPainter& p) {
        const QPointF c(75, 73);
        orb(p, c, 66, QColor(0xE8281E), QColor(0x5A0008));
        // The mirror reflects x about c.x(), so the right arrow points left. The arrow was centred
        // at c + (4, 2) beforehand, so after the mirror it sits 4 px left of c.
        QTransform mirror;
        mirror.translate(c.x(), 0);
        mirror.scale(-1, 1);
        mirror.translate(-c.x(), 0);
        emblem(p, mirror.map(arrowRight(c + QPointF(4, 2), 74)), QColor(0xFFF6D0), QColor(0xE8A830));
    });
}

QImage ButtonPainter::rightArrow()
{
    return square(160, [](QPainter& p) {
        const QPointF c(80, 79);
        orb(p, c, 72, QColor(0xFFC43A), QColor(0xB04400));
        // The two chevrons sit 32 px apart and overlap, giving a double arrow.
        emblem(p, chevron(c + QPointF(-14, 2), 62), QColor(0xFFFFFF), QColor(0xFFD8A0));
        emblem(p, chevron(c + QPointF(18, 2), 62), QColor(0xFFFFFF), QColor(0xFFD8A0));
    });
}

QVector<PictureText> ButtonPainter::serviceTexts()
{
    return ribbonTexts(
        kServiceRibbon,
        {QString::fromUtf8(asset_texts::serviceHours), QString::fromUtf8(asset_texts::serviceLabel)},
        kServiceTextSize);
}

QImage ButtonPainter::service()
{
    return square(140, [](QPainter& p) {
        const QPointF c(70, 44);
        orb(p, c, 40, QColor(0xFFFFFF), QColor(0xD8C8B0));
        QPainterPath body = agent(c + QPointF(0, 5), 60);
        QPainterPath clip;
        // The 33.5 px clip keeps the body just inside the orb's face (40 * 0.84 = 33.6).
        clip.addEllipse(c, 33.5, 33.5);
        emblem(p, body.intersected(clip), QColor(0xFF7A3A), QColor(0xC8300E));
        emblem(p, headset(c, 60), QColor(0x5A5A6A), QColor(0x1A1A24));
        ribbon(p, kServiceRibbon, serviceTexts(), kServiceFold);
    });
}

QVector<PictureText> ButtonPainter::withdrawTexts()
{
    return ribbonTexts(kWithdrawRibbon, {QString::fromUtf8(asset_texts::withdrawLabel)}, kWithdrawTextSize);
}

QImage ButtonPainter::withdraw()
{
    return square(120, [](QPainter& p) {
        const QPointF c(60, 48);
        orb(p, c, 44, QColor(0xE8321E), QColor(0x5A0008));
        // Coins are painted from the top of the stack (i = 3, 5 px above c) down to the bottom one
        // (16 px below), so each lower coin overlaps the one above it.
        for (int i = 3; i >= 0; --i)
            TreasurePainter::paintCoin(p, c + QPointF(-9, 16 - i * 7), 16, TreasurePainter::Emblem::Stupa,
                                       0.45);
        // The ingot is painted after the coins, so it sits in front of the stack.
        TreasurePainter::paintIngot(p, QRectF(c.x() - 8, c.y() - 4, 36, 27));
        ribbon(p, kWithdrawRibbon, withdrawTexts(), kWithdrawFold);
    });
}

QVector<PictureText> ButtonPainter::bindTexts()
{
    return ribbonTexts(kBindRibbon, {QString::fromUtf8(asset_texts::bindLabel)}, kBindTextSize);
}

QImage ButtonPainter::bind()
{
    return square(160, [](QPainter& p) {
        const QPointF c(80, 66);
        orb(p, c, 60, QColor(0x3AA0FF), QColor(0x082A7A));
        emblem(p, boundPerson(c + QPointF(0, 2), 84), QColor(0xFFFBE0), QColor(0xE8B040));
        ribbon(p, kBindRibbon, bindTexts(), kBindFold);
    });
}

QVector<PictureText> ButtonPainter::vipTexts()
{
    // fromLatin1 yields only characters up to U+00FF, so ribbonTexts always picks the Latin font
    // for this label.
    return ribbonTexts(kVipRibbon, {QString::fromLatin1(asset_texts::vipLabel)}, kVipTextSize);
}

QImage ButtonPainter::vip()
{
    return square(160, [](QPainter& p) {
        const QPointF c(80, 70);
        orb(p, c, 60, QColor(0xB040E0), QColor(0x30045A));
        const QPainterPath mark = crown(c + QPointF(0, -8), 80);
        emblem(p, mark, QColor(0xFFF6C0), QColor(0xE09A20));
        // The three gems are placed across the crown's band area: a larger red one in the middle
        // and smaller green and blue ones to its sides.
        gem(p, c + QPointF(0, -2), 7, QColor(0xE0142A));
        gem(p, c + QPointF(-22, 2), 5, QColor(0x20B060));
        gem(p, c + QPointF(22, 2), 5, QColor(0x2070E0));
        // No fold is passed, so ribbon uses its default depth.
        ribbon(p, kVipRibbon, vipTexts());
    });
}
