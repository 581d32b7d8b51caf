/*
 * Paints an overlay's coloured amount and the summary's bet line, keeping for each text its glyph
 * path, its outline as a filled path and a low-density image of its blurred shadows. Each paint
 * builds a key, and renderedFor finds or makes the entry in the most-recent-first m_entries list.
 * The paint then fills the vector paths at the painter's current scale, with the shadow image
 * scaled up between them. Only the shadows are raster, at style::kShadowDensity, so cached entries
 * do not depend on the scale they are painted at.
 */
#include "screens/game/canvas/amount_text_renderer.h"

#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "widgets/soft_shadow.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// Room beyond the view for a shadow: three sigmas of the larger blur rounded up, the largest
// offset on either axis, the stroke width and one spare unit. shadowPicture passes each shadow as
// both arguments with no stroke.
double marginFor(const AmountShadow& a, const AmountShadow& b, double stroke)
{
    const double sigma = soft_shadow::sigmaOf(std::max(a.blur, b.blur));
    const double offset = std::max(
        {std::abs(a.offset.x()), std::abs(a.offset.y()), std::abs(b.offset.x()), std::abs(b.offset.y())});
    return std::ceil(3 * sigma) + offset + stroke + 1;
}

// The blurred shadows of a path drawn in a view (its top-left corner at the origin), at the
// shadows' own low density; rect says where the picture goes relative to the view's corner.
QImage shadowPicture(const QPainterPath& path, const QSizeF& view, const QList<AmountShadow>& shadows,
                     QRectF& rect)
{
    // Takes the widest margin any shadow needs, so every shadow fits in the one shared image.
    double margin = 0;
    for (const AmountShadow& shadow : shadows)
        margin = std::max(margin, marginFor(shadow, shadow, 0));
    rect = QRectF(-margin, -margin, view.width() + 2 * margin, view.height() + 2 * margin);
    const double k = style::kShadowDensity;
    // With k = 0.5, a 100 by 40 view and margin 12, rect is 124 by 64 units and the image 62 by 32
    // pixels. Sizes round up and stay at least 1.
    QImage image(std::max(1, int(std::ceil(rect.width() * k))),
                 std::max(1, int(std::ceil(rect.height() * k))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Drawn in the picture's own pixels, so that the blur works on as few of them as it can.
    const QTransform toPixels = QTransform::fromTranslate(margin, margin) * QTransform::fromScale(k, k);
    // The translation is applied before the scale, so a path point at the view's origin lands at
    // (margin·k, margin·k), which is (6, 6) in the example above.
    const QPainterPath scaled = toPixels.map(path);
    QPainter p(&image);
    for (const AmountShadow& shadow : shadows)
        soft_shadow::drawPathShadow(p, scaled, shadow.colour, shadow.blur * k, shadow.offset * k);
    return image;
}

} // namespace

// The given family comes first with the default family after it. The pixel size is rounded and
// kept at least 1, so 0.4 gives 1.
QFont amountFont(double pixelSize, const QString& family, int weight)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({family, font.family()});
    font.setPixelSize(std::max(1, int(std::lround(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

QPainterPath amountTextPath(const QFont& font, const QString& text, const QPointF& lineTopLeft,
                            double lineHeight)
{
    const QFontMetricsF metrics(font);
    const double own = metrics.ascent() + metrics.descent();
    // Puts the baseline at the ascent's share of the line height. Ascent 20, descent 5 and line
    // height 35 put it at 28, with 8 units of leading above the glyphs and 2 below. A font with no
    // height uses its plain ascent.
    const double baseline = own > 0 ? lineHeight * metrics.ascent() / own : metrics.ascent();
    QPainterPath path;
    path.addText(lineTopLeft.x(), lineTopLeft.y() + baseline, font, text);
    return path;
}

QSizeF amountViewSize(const QFont& font, const QString& text)
{
    // The height is the whole-pixel font size times the padding and line-height shares that
    // paintAmount also uses.
    const double size = font.pixelSize();
    return {QFontMetricsF(font).horizontalAdvance(text),
            size * (style::kAmountPadTopShare + style::kAmountLineHeight + style::kAmountPadBottomShare)};
}

AmountStyle AmountStyle::of(const QString& type, const QColor& fill)
{
    AmountStyle s;
    s.fill = fill;
    // Only the scatter type gets the scatter outline and shadows; every other type, empty
    // included, gets the defaults.
    if (type == canvas_texts::kScatterType) {
        s.outline = QColor::fromRgba(style::kScatterOutline);
        s.outlineWidth = style::kScatterAmountOutline;
        s.drop = {QColor::fromRgba(style::kAmountDrop), QPointF(0, style::kScatterDropOffset),
                  style::kScatterDropBlur};
        s.glow = {QColor::fromRgba(style::kScatterGlow), QPointF(), style::kScatterGlowBlur};
    } else {
        s.outline = QColor::fromRgba(style::kAmountOutlineColour);
        s.outlineWidth = style::kAmountOutline;
        s.drop = {QColor::fromRgba(style::kAmountDrop), QPointF(0, style::kAmountDropOffset),
                  style::kAmountDropBlur};
        s.glow = {QColor::fromRgba(style::kAmountGlow), QPointF(), style::kAmountGlowBlur};
    }
    return s;
}

QSizeF AmountTextRenderer::amountSize(const QString& text, const QString& family)
{
    // Uses the same font as paintAmount, so the laid-out and painted sizes agree.
    return amountViewSize(amountFont(style::kAmountSize, family), text);
}

void AmountTextRenderer::paintAmount(QPainter& painter, const QPointF& topLeft, const QString& text,
                                     const AmountStyle& amount, const QString& family)
{
    // No scale or density is in the key: the paths are drawn at whatever scale the painter has,
    // and the shadows are always at kShadowDensity.
    const QString key = QStringLiteral("amount|%1|%2|%3|%4")
                            .arg(text, family, QString::number(amount.fill.rgba(), 16),
                                 QString::number(amount.outline.rgba(), 16));
    // The reference points into the cache and is valid only until the next renderedFor call, which
    // may move or drop entries.
    const Rendered& rendered = renderedFor(key, [&] {
        const QFont font = amountFont(style::kAmountSize, family);
        Rendered r;
        r.path = amountTextPath(font, text, QPointF(0, style::kAmountSize * style::kAmountPadTopShare),
                                style::kAmountSize * style::kAmountLineHeight);
        // The outline is built once as the area that a flat-capped, mitred pen of the outline
        // width covers along the glyph edges. It is then filled like any other path.
        QPainterPathStroker stroker(
            QPen(amount.outline, amount.outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        r.outline = stroker.createStroke(r.path);
        r.shadows =
            shadowPicture(r.path, amountViewSize(font, text), {amount.drop, amount.glow}, r.shadowRect);
        return r;
    });
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Order matters: the outline first, then the shadows over it, then the fill, which covers the
    // outline's inner half inside the glyphs.
    painter.fillPath(rendered.outline, amount.outline);
    // shadowRect is in view units, so the low-density image is scaled up into it, and smooth
    // scaling keeps its edges soft.
    painter.drawImage(rendered.shadowRect, rendered.shadows);
    painter.fillPath(rendered.path, amount.fill);
    painter.restore();
}

QSizeF AmountTextRenderer::betLineSize(const QString& text, const QString& family)
{
    const QFontMetricsF metrics(amountFont(style::kBetLineSize, family, QFont::ExtraBold));
    return {metrics.horizontalAdvance(text), metrics.ascent() + metrics.descent()};
}

void AmountTextRenderer::paintBetLine(QPainter& painter, const QPointF& topLeft, const QString& text,
                                      const QString& family)
{
    const QString key = QStringLiteral("bet|%1|%2").arg(text, family);
    const Rendered& rendered = renderedFor(key, [&] {
        const QFont font = amountFont(style::kBetLineSize, family, QFont::ExtraBold);
        const QFontMetricsF metrics(font);
        const AmountShadow shadow{Qt::black, QPointF(), style::kBetLineShadowBlur};
        Rendered r;
        r.path = amountTextPath(font, text, QPointF(0, 0), metrics.ascent() + metrics.descent());
        r.shadows = shadowPicture(r.path, betLineSize(text, family), {shadow}, r.shadowRect);
        return r;
    });
    // The colour is fixed and made at each paint, so it is neither in the cached entry nor in the
    // key.
    QColor colour(Qt::white);
    colour.setAlphaF(style::kBetLineOpacity);
    painter.save();
    painter.translate(topLeft);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rendered.shadowRect, rendered.shadows);
    painter.fillPath(rendered.path, colour);
    painter.restore();
}

// A most-recently-used cache: a hit moves to the front. A miss renders, stamps the key, bumps
// m_renders, goes to the front and pushes entries past kAmountCacheSize off the back. It always
// returns the first entry, so kAmountCacheSize must be at least 1.
const AmountTextRenderer::Rendered& AmountTextRenderer::renderedFor(const QString& key,
                                                                    const std::function<Rendered()>& render)
{
    const auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Rendered& r) { return r.key == key; });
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

} // namespace gameplay
