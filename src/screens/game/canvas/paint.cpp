#include "screens/game/canvas/paint.h"

#include "screens/game/game_play_texts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace canvas_paint {

QFont font(double pixelSize, int weight, bool customFont, double letterSpacing)
{
    QFont f;
    if (customFont)
        f.setFamilies({game_play_texts::kCustomFontFamily, f.family()});
    // Pixel sizes are whole; the canvas transform scales them.
    f.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    f.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

void drawText(QPainter& painter, const QRectF& box, int flags, const QString& text, const QColor& colour,
              double shadowOffset, const QColor& shadow)
{
    const int unclipped = flags | Qt::TextDontClip;
    if (shadowOffset != 0 && shadow.isValid()) {
        painter.setPen(shadow);
        painter.drawText(box.translated(0, shadowOffset), unclipped, text);
    }
    painter.setPen(colour);
    painter.drawText(box, unclipped, text);
}

double textWidth(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

namespace {

// The text with what reaches furthest in each kind of character it holds, so that a line keeps
// its height as its words or its amount change. Digits differ in reach (Myanmar ၆ rises above the
// others, ၂ falls below them): every digit of the text's numeral systems. Burmese letters: the
// medial ra with a vowel above, which spans the deepest and the tallest of the texts shown.
QString withFurthestReach(const QString& text)
{
    QString measured = text;
    QList<char16_t> zeros;
    bool burmese = false;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            burmese = burmese || c.script() == QChar::Script_Myanmar;
            continue;
        }
        const auto zero = char16_t(c.unicode() - c.digitValue());
        if (zeros.contains(zero))
            continue;
        zeros.append(zero);
        for (int d = 0; d < 10; ++d)
            measured += QChar(char16_t(zero + d));
    }
    if (burmese)
        measured += QStringLiteral("ပြီ");
    return measured;
}

double lineMiddle(const QFont& font, const QString& text)
{
    // A vertically centred line puts the middle of its ascent and descent on the box's middle.
    const QRectF line = QFontMetricsF(font).boundingRect(text);
    return (line.top() + line.bottom()) / 2;
}

} // namespace

LineFit fitLine(const QFont& font, const QString& text, double nominal)
{
    QPainterPath glyphs;
    glyphs.addText(0, 0, font, withFurthestReach(text));
    const QRectF reach = glyphs.boundingRect();
    const double middle = lineMiddle(font, text);
    if (reach.isEmpty() || 2 * std::max(middle - reach.top(), reach.bottom() - middle) <= nominal)
        return {nominal, std::nullopt};
    return {std::max(nominal, reach.height()), reach.center().y()};
}

QRectF LineFit::textBox(const QFont& font, const QString& text, const QRectF& lineBox) const
{
    if (!reachMiddle)
        return lineBox;
    return lineBox.translated(0, lineMiddle(font, text) - *reachMiddle);
}

void drawButtonBox(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& border,
                   double borderWidth, const QColor& shadow, double shadowOffset)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (shadow.isValid() && shadowOffset != 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadow);
        painter.drawRoundedRect(box.translated(0, shadowOffset), radius, radius);
    }
    painter.setBrush(fill);
    if (border.isValid() && borderWidth > 0)
        painter.setPen(QPen(border, borderWidth));
    else
        painter.setPen(Qt::NoPen);
    const double inset = borderWidth / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.restore();
}

void drawStretched(QPainter& painter, const QRectF& box, const QImage& picture)
{
    if (!picture.isNull())
        painter.drawImage(box, picture);
}

void drawCovering(QPainter& painter, const QRectF& box, const QImage& picture)
{
    if (picture.isNull() || box.isEmpty())
        return;
    const double scale = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF source(box.width() / scale, box.height() / scale);
    const QRectF sourceRect((picture.width() - source.width()) / 2, (picture.height() - source.height()) / 2,
                            source.width(), source.height());
    painter.drawImage(box, picture, sourceRect);
}

void drawContained(QPainter& painter, const QRectF& box, const QImage& picture)
{
    if (picture.isNull() || box.isEmpty())
        return;
    const double scale = std::min(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF size(picture.width() * scale, picture.height() * scale);
    painter.drawImage(QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2,
                             size.width(), size.height()),
                      picture);
}

} // namespace canvas_paint
