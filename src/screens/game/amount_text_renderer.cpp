/*
 * Paints an overlay's coloured amount and a summary's bet line as cached raster pictures. Each
 * paint call builds a key from the text, font family, density and colours. rendered looks that key
 * up in m_entries, a most-recent-first list, and only on a miss runs the given lambda, which lays
 * the glyphs out as a path and rasterises the outline, the shadows and the fill into one image
 * through renderViewPicture. draw then places that image at the caller's top-left corner.
 * amountSize and betLineSize use the same fonts and sizes as the paint methods, so callers can lay
 * out before painting.
 */
#include "screens/game/amount_text_renderer.h"

#include "screens/game/canvas_style.h"
#include "screens/game/canvas_texts.h"
#include "widgets/soft_shadow.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// Densities are kept to two decimals, so that a window resize does not keep every step.
QString densityCode(double density)
{
    // For example, 1.499 and 1.501 both give "1.50", so they share one cached picture.
    return QString::number(density, 'f', 2);
}

// A density of 0.1 becomes 0.25, and one above style::kMaxTextDensity becomes that maximum;
// std::clamp needs kMaxTextDensity to be at least 0.25.
double boundedDensity(double density)
{
    return std::clamp(density, 0.25, style::kMaxTextDensity);
}

// Room the picture needs beyond the view on every side, so that neither shadow nor the stroke is
// cut off: three sigmas of the larger blur rounded up, the largest offset on either axis, the
// stroke width and one spare unit. If sigmaOf gives 2.3, an offset of (0, 3) and a stroke of 2
// make ceil(6.9) + 3 + 2 + 1 = 13.
double marginFor(const AmountShadow& a, const AmountShadow& b, double stroke)
{
    const double sigma = soft_shadow::sigmaOf(std::max(a.blur, b.blur));
    const double offset = std::max({std::abs(a.offset.x()), std::abs(a.offset.y()), std::abs(b.offset.x()),
                                    std::abs(b.offset.y())});
    return std::ceil(3 * sigma) + offset + stroke + 1;
}

} // namespace

// Draws paint into a transparent image covering the view plus margin on each side, at density
// pixels per unit, and returns in rect where that image goes in view units, its corner at
// (-margin, -margin). Pixel sizes round up and stay at least 1, and the painter scales by the
// rounded pixel count over the rect, so the drawing fills the image exactly. For a 100 by 40 view,
// margin 13 and density 1.5, rect is 126 by 66 units and the image 189 by 99 pixels.
QImage renderViewPicture(const QSizeF& view, double margin, double density, const std::function<void(QPainter&)>& paint,
                         QRectF& rect)
{
    rect = QRectF(-margin, -margin, view.width() + 2 * margin, view.height() + 2 * margin);
    const QSize pixels(std::max(1, int(std::ceil(rect.width() * density))),
                       std::max(1, int(std::ceil(rect.height() * density))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(pixels.width() / rect.width(), pixels.height() / rect.height());
    // Applied after the scale, so the shift is in units: the view's top-left corner lands margin
    // units inside the image.
    p.translate(margin, margin);
    paint(p);
    return image;
}

// The given family is tried first with the default family behind it, and an empty family leaves
// the default. The pixel size is rounded to a whole pixel and kept at least 1, so 0.4 gives 1 and
// 13.5 gives 14.
QFont amountFont(double pixelSize, const QString& family, int weight)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QPainterPath amountTextPath(const QFont& font, const QString& text, const QPointF& lineTopLeft, double lineHeight)
{
    const QFontMetricsF metrics(font);
    const double own = metrics.ascent() + metrics.descent();
    // Puts the baseline at the ascent's share of the line height, so the extra leading is split in
    // the ascent-to-descent ratio. Ascent 20, descent 5 and line height 35 give a baseline at 28,
    // with 8 units above the glyphs and 2 below. A font with no height falls back to its plain
    // ascent.
    const double baseline = own > 0 ? lineHeight * metrics.ascent() / own : metrics.ascent();
    QPainterPath path;
    path.addText(lineTopLeft.x(), lineTopLeft.y() + baseline, font, text);
    return path;
}

QSizeF amountViewSize(const QFont& font, const QString& text)
{
    // The height is the font's whole-pixel size times the same padding and line-height shares
    // paintAmount uses to place the path.
    const double size = font.pixelSize();
    return {QFontMetricsF(font).horizontalAdvance(text),
            size * (style::kAmountPadTopShare + style::kAmountLineHeight + style::kAmountPadBottomShare)};
}

// Any type other than the scatter type, an empty one included, gets the default outline, width and
// shadows. In both cases the drop is offset straight down and the glow has no offset.
AmountStyle AmountStyle::of(const QString& type, const QColor& fill)
{
    AmountStyle s;
    s.fill = fill;
    if (type == canvas_texts::kScatterType) {
        s.outline = QColor::fromRgba(style::kScatterOutline);
        s.outlineWidth = style::kScatterAmountOutline;
        s.drop = {QColor::fromRgba(style::kAmountDrop), QPointF(0, style::kScatterDropOffset), style::kScatterDropBlur};
        s.glow = {QColor::fromRgba(style::kScatterGlow), QPointF(), style::kScatterGlowBlur};
    } else {
        s.outline = QColor::fromRgba(style::kAmountOutlineColour);
        s.outlineWidth = style::kAmountOutline;
        s.drop = {QColor::fromRgba(style::kAmountDrop), QPointF(0, style::kAmountDropOffset), style::kAmountDropBlur};
        s.glow = {QColor::fromRgba(style::kAmountGlow), QPointF(), style::kAmountGlowBlur};
    }
    return s;
}

// Uses the same font as paintAmount, so the laid-out size matches the painted view.
QSizeF AmountTextRenderer::amountSize(const QString& text, const QString& family)
{
    return amountViewSize(amountFont(style::kAmountSize, family), text);
}

void AmountTextRenderer::paintAmount(QPainter& painter, const QPointF& topLeft, const QString& text,
                                     const AmountStyle& amount, const QString& family, double density)
{
    // The clamped density goes into both the key and the picture, so every density past a bound
    // reuses that bound's picture.
    const double d = boundedDensity(density);
    // Two paints that agree on text, family, density and both colours draw the same cached image
    // without rendering again.
    const QString key = QStringLiteral("amount|%1|%2|%3|%4|%5")
                            .arg(text, family, densityCode(d), QString::number(amount.fill.rgba(), 16),
                                 QString::number(amount.outline.rgba(), 16));
    // The reference points into the cache and is valid only until the next lookup, which may move
    // or drop entries, so it is drawn before any further call.
    const Rendered& picture = rendered(key, [&] {
        const QFont font = amountFont(style::kAmountSize, family);
        const QPainterPath path = amountTextPath(font, text, QPointF(0, style::kAmountSize * style::kAmountPadTopShare),
                                                 style::kAmountSize * style::kAmountLineHeight);
        Rendered r;
        // Layers are painted in order, each over the last: the centred stroke, the drop shadow,
        // the glow, then the fill. The fill goes last so it covers whatever the earlier layers
        // left inside the glyphs, including the stroke's inner half.
        r.image = renderViewPicture(amountViewSize(font, text), marginFor(amount.drop, amount.glow, amount.outlineWidth), d,
                             [&](QPainter& p) {
                                 p.strokePath(path, QPen(amount.outline, amount.outlineWidth, Qt::SolidLine,
                                                         Qt::FlatCap, Qt::MiterJoin));
                                 soft_shadow::drawPathShadow(p, path, amount.drop.colour, amount.drop.blur,
                                                             amount.drop.offset);
                                 soft_shadow::drawPathShadow(p, path, amount.glow.colour, amount.glow.blur,
                                                             amount.glow.offset);
                                 p.fillPath(path, amount.fill);
                             },
                             r.rect);
        return r;
    });
    draw(painter, topLeft, picture);
}

QSizeF AmountTextRenderer::betLineSize(const QString& text, const QString& family)
{
    // The height is the font's own ascent plus descent with no padding, using the same extra-bold
    // font paintBetLine draws with.
    const QFontMetricsF metrics(amountFont(style::kBetLineSize, family, QFont::ExtraBold));
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

void AmountTextRenderer::paintBetLine(QPainter& painter, const QPointF& topLeft, const QString& text,
                                      const QString& family, double density)
{
    const double d = boundedDensity(density);
    // The bet line's colour and shadow are fixed, so text, family and density are enough to tell
    // its pictures apart.
    const QString key = QStringLiteral("bet|%1|%2|%3").arg(text, family, densityCode(d));
    const Rendered& picture = rendered(key, [&] {
        const QFont font = amountFont(style::kBetLineSize, family, QFont::ExtraBold);
        const QFontMetricsF metrics(font);
        const QPainterPath path =
            amountTextPath(font, text, QPointF(0, 0), metrics.ascent() + metrics.descent());
        QColor colour(Qt::white);
        colour.setAlphaF(style::kBetLineOpacity);
        const AmountShadow shadow{Qt::black, QPointF(), style::kBetLineShadowBlur};
        Rendered r;
        // The margin covers one shadow and no stroke, since the bet line has no outline. The
        // shadow is painted first so the white fill lies over it.
        r.image = renderViewPicture(betLineSize(text, family), marginFor(shadow, shadow, 0), d,
                             [&](QPainter& p) {
                                 soft_shadow::drawPathShadow(p, path, shadow.colour, shadow.blur);
                                 p.fillPath(path, colour);
                             },
                             r.rect);
        return r;
    });
    draw(painter, topLeft, picture);
}

// A most-recently-used cache: a hit is moved to the front and returned. A miss runs render, stamps
// the key, counts in m_renders, goes to the front and pushes entries beyond kAmountCacheSize off
// the back. It always returns the first entry, so kAmountCacheSize must be at least 1.
const AmountTextRenderer::Rendered& AmountTextRenderer::rendered(const QString& key,
                                                                 const std::function<Rendered()>& render)
{
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Rendered& r) { return r.key == key; });
    if (it != m_entries.end()) {
        if (it != m_entries.begin())
            m_entries.move(std::distance(m_entries.begin(), it), 0);
        return m_entries.first();
    }
    Rendered fresh = render();
    fresh.key = key;
    ++m_renders;
    m_entries.prepend(std::move(fresh));
    while (m_entries.size() > style::kAmountCacheSize)
        m_entries.removeLast();
    return m_entries.first();
}

// Draws the image into the picture's rect moved to topLeft, which scales its density pixels back
// to units and lets the margin reach above and left of topLeft. save and restore keep the caller's
// render hints.
void AmountTextRenderer::draw(QPainter& painter, const QPointF& topLeft, const Rendered& picture) const
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(picture.rect.translated(topLeft), picture.image);
    painter.restore();
}

} // namespace gameplay
