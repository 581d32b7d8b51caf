/*
 * Draws an amount text whose letters are filled with a picture. The picture comes from embedded
 * bytes or from the image loader. Each load bumps a stream number, so answers for a replaced
 * address are dropped, and a late arrival emits changed() to ask for a repaint. Until a picture is
 * present the letters get a flat waiting colour. After that, renderLetters makes an offscreen
 * image of white glyphs with the picture kept only where they are, and paint reuses it while text,
 * family, density and picture stay the same.
 */
#include "screens/game/canvas/image_fill_text.h"

#include "platform/env.h"
#include "platform/image_loader.h"
#include "screens/game/canvas/amount_text_renderer.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/round/media_urls.h"

#include <QMarginsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// Room at the sides of the letters for glyphs that reach past their advance.
constexpr double kSideShare = 0.1;

// The picture stretched over box, its edge rows and columns stretched on over the margins around
// it, its corner pixels over the corners: glyphs reaching out of the text's box show the
// picture's edge there.
void drawClamped(QPainter& painter, const QRectF& box, const QMarginsF& margins, const QImage& picture)
{
    // The cells form three columns and three rows: margin, box, margin. For example, a 200 x 40
    // picture over a 100 x 30 box with 5-unit side margins puts the whole picture into the box and
    // stretches picture column 0 over the left 5 units and column 199 over the right 5.
    const double xs[] = {box.left() - margins.left(), box.left(), box.right(), box.right() + margins.right()};
    const double ys[] = {box.top() - margins.top(), box.top(), box.bottom(), box.bottom() + margins.bottom()};
    const int w = picture.width();
    const int h = picture.height();
    const std::pair<int, int> columns[] = {{0, 1}, {0, w}, {w - 1, 1}};
    const std::pair<int, int> rows[] = {{0, 1}, {0, h}, {h - 1, 1}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const QRectF target(QPointF(xs[i], ys[j]), QPointF(xs[i + 1], ys[j + 1]));
            // A zero margin gives an empty cell, which is skipped.
            if (target.width() > 0 && target.height() > 0)
                painter.drawImage(target, picture,
                                  QRect(columns[i].first, rows[j].first, columns[i].second, rows[j].second));
        }
    }
}

} // namespace

ImageFillAnimText::ImageFillAnimText(const QString& text, const QString& imageUrl, double fontSize,
                                     const QString& fontFamily, EmbeddedBytes embeddedBytes, QObject* parent)
    : QObject(parent), m_text(text), m_imageUrl(imageUrl), m_fontSize(fontSize), m_fontFamily(fontFamily),
      m_embeddedBytes(std::move(embeddedBytes))
{
    // Loading here means a cached or embedded picture is ready for the first paint.
    loadImage();
}

ImageFillAnimText::~ImageFillAnimText()
{
    disposeImageStream();
}

void ImageFillAnimText::update(const QString& text, const QString& imageUrl, const QString& fontFamily)
{
    m_text = text;
    m_fontFamily = fontFamily;
    // Text and family are always taken, and a new text is re-rendered because the cache key
    // includes it. The picture is reloaded only when the address changes.
    if (imageUrl == m_imageUrl)
        return;
    // Clearing first bumps the stream, so an answer still on its way for the old address is
    // ignored.
    disposeImageStream();
    m_imageUrl = imageUrl;
    loadImage();
}

void ImageFillAnimText::loadImage()
{
    if (m_imageUrl.isEmpty())
        return;
    // Bumped for embedded addresses too, so an earlier network answer cannot overwrite the decoded
    // picture.
    const quint64 stream = ++m_imageStream;
    if (m_imageUrl.startsWith(canvas_texts::kEmbeddedPicturePrefix)) {
        const std::optional<QByteArray> bytes =
            m_embeddedBytes ? m_embeddedBytes(m_imageUrl) : tryDecodeBase64Image(m_imageUrl);
        // Bytes that fail to decode leave a null image. Missing bytes leave the picture as it was.
        if (bytes)
            m_imageInfo = QImage::fromData(*bytes);
        return;
    }
    platform::ImageLoader& loader = platform::Env::get().images();
    const platform::ImageSource source = platform::ImageSource::network(m_imageUrl);
    // A result that is available at once is used without a request. A failed one ends the load,
    // and no request is sent.
    if (const std::optional<platform::ImageResult> now = loader.tryNow(source)) {
        if (now->ok())
            m_imageInfo = now->image;
        return;
    }
    // The context drops the answer once this view is gone; the stream number once it moved on.
    loader.request(source, 0, this, [this, stream](const platform::ImageResult& result) {
        // Null images are rejected as well, so changed() fires only when a usable picture arrived.
        if (stream != m_imageStream || !result.ok() || result.image.isNull())
            return;
        m_imageInfo = result.image;
        Q_EMIT changed();
    });
}

void ImageFillAnimText::disposeImageStream()
{
    ++m_imageStream;
    m_imageInfo = QImage();
    m_rendered = QImage();
    m_renderedFor.clear();
}

QSizeF ImageFillAnimText::size() const
{
    return amountViewSize(amountFont(m_fontSize, m_fontFamily), m_text);
}

void ImageFillAnimText::paint(QPainter& painter, const QPointF& topLeft, double density)
{
    const QFont font = amountFont(m_fontSize, m_fontFamily);
    const double lineHeight = m_fontSize * style::kAmountLineHeight;
    const QPointF lineTop = topLeft + QPointF(0, m_fontSize * style::kAmountPadTopShare);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!hasPicture()) {
        painter.fillPath(amountTextPath(font, m_text, lineTop, lineHeight),
                         QColor::fromRgba(style::kImageFillWaiting));
        painter.restore();
        return;
    }
    // Only the letters: a shadow of the text's box would lay a dark rectangle on the plate under
    // the amount.
    const double d = std::clamp(density, 0.25, style::kMaxTextDensity);
    const QString key =
        QStringLiteral("%1|%2|%3|%4")
            .arg(m_text, m_fontFamily, QString::number(d, 'f', 2), QString::number(m_imageInfo.cacheKey()));
    // Density enters the key rounded to two decimals, so a tiny change in ratio reuses the
    // existing render.
    if (key != m_renderedFor) {
        m_rendered = renderLetters(d, m_renderedRect);
        m_renderedFor = key;
    }
    // m_renderedRect already includes the margins and the top pad offset, so only topLeft is
    // added.
    painter.drawImage(m_renderedRect.translated(topLeft), m_rendered);
    painter.restore();
}

// White letters, then the picture kept only where they are.
QImage ImageFillAnimText::renderLetters(double density, QRectF& rect) const
{
    const QFont font = amountFont(m_fontSize, m_fontFamily);
    const double lineHeight = m_fontSize * style::kAmountLineHeight;
    const double width = size().width();
    const QPainterPath glyphs = amountTextPath(font, m_text, QPointF(0, 0), lineHeight);
    // Burmese digits rise above and fall below the line box: the letters keep all of their ink.
    const QRectF ink = glyphs.boundingRect();
    // For example, font size 40, width 120 and ink from -2 to 125 give side = max(4, 2, 5) = 5 on
    // both sides.
    const double side = std::max({m_fontSize * kSideShare, -ink.left(), ink.right() - width});
    const QMarginsF margins(side, std::max(0.0, -ink.top()), side, std::max(0.0, ink.bottom() - lineHeight));
    const QRectF box(0, 0, width, lineHeight);
    rect = box.marginsAdded(margins).translated(0, m_fontSize * style::kAmountPadTopShare);
    // Each side is at least one pixel. The scale below stretches rect onto these whole pixels.
    QImage letters(std::max(1, int(std::ceil(rect.width() * density))),
                   std::max(1, int(std::ceil(rect.height() * density))), QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    QPainter l(&letters);
    l.setRenderHint(QPainter::Antialiasing);
    l.setRenderHint(QPainter::SmoothPixmapTransform);
    l.scale(letters.width() / rect.width(), letters.height() / rect.height());
    l.translate(margins.left(), margins.top());
    l.fillPath(glyphs, Qt::white);
    // SourceIn keeps the picture only where the white glyphs left alpha, antialiased edges
    // included.
    l.setCompositionMode(QPainter::CompositionMode_SourceIn);
    drawClamped(l, box, margins, m_imageInfo);
    return letters;
}

} // namespace gameplay
