#include "screens/game/canvas/image_fill_text.h"

#include "platform/env.h"
#include "platform/image_loader.h"
#include "screens/game/canvas/amount_text_renderer.h"
#include "screens/game/canvas/style.h"
#include "screens/game/canvas/texts.h"
#include "screens/game/round/media_urls.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace gameplay {

namespace style = canvas_style;

namespace {

// Room at the sides of the letters for glyphs that reach past their advance; the picture is
// clamped (its edge columns stretched) over it.
constexpr double kSideShare = 0.1;

void drawClamped(QPainter& painter, const QRectF& box, double side, const QImage& picture)
{
    painter.drawImage(box, picture);
    const QRect left(0, 0, 1, picture.height());
    const QRect right(picture.width() - 1, 0, 1, picture.height());
    painter.drawImage(QRectF(box.left() - side, box.top(), side, box.height()), picture, left);
    painter.drawImage(QRectF(box.right(), box.top(), side, box.height()), picture, right);
}

} // namespace

ImageFillAnimText::ImageFillAnimText(const QString& text, const QString& imageUrl, double fontSize,
                                     const QString& fontFamily, EmbeddedBytes embeddedBytes, QObject* parent)
    : QObject(parent), m_text(text), m_imageUrl(imageUrl), m_fontSize(fontSize), m_fontFamily(fontFamily),
      m_embeddedBytes(std::move(embeddedBytes))
{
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
    if (imageUrl == m_imageUrl)
        return;
    disposeImageStream();
    m_imageUrl = imageUrl;
    loadImage();
}

void ImageFillAnimText::loadImage()
{
    if (m_imageUrl.isEmpty())
        return;
    const quint64 stream = ++m_imageStream;
    if (m_imageUrl.startsWith(canvas_texts::kEmbeddedPicturePrefix)) {
        const std::optional<QByteArray> bytes =
            m_embeddedBytes ? m_embeddedBytes(m_imageUrl) : tryDecodeBase64Image(m_imageUrl);
        if (bytes)
            m_imageInfo = QImage::fromData(*bytes);
        return;
    }
    platform::ImageLoader& loader = platform::Env::get().images();
    const platform::ImageSource source = platform::ImageSource::network(m_imageUrl);
    if (const std::optional<platform::ImageResult> now = loader.tryNow(source)) {
        if (now->ok())
            m_imageInfo = now->image;
        return;
    }
    // The context drops the answer once this view is gone; the stream number once it moved on.
    loader.request(source, 0, this, [this, stream](const platform::ImageResult& result) {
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
        painter.fillPath(amountTextPath(font, m_text, lineTop, lineHeight), QColor::fromRgba(style::kImageFillWaiting));
        painter.restore();
        return;
    }
    const QSizeF view = size();
    if (view.width() != m_shadowWidth) {
        QPainterPath box;
        box.addRect(QRectF(0, m_fontSize * style::kAmountPadTopShare, view.width(), lineHeight));
        const AmountShadow shadow{QColor::fromRgba(style::kImageFillShadow),
                                  QPointF(style::kImageFillShadowOffset, style::kImageFillShadowOffset),
                                  style::kImageFillShadowBlur};
        m_shadow = shadowPicture(box, view, {shadow}, m_shadowRect, 1.0);
        m_shadowWidth = view.width();
    }
    painter.drawImage(m_shadowRect.translated(topLeft), m_shadow);
    const double d = std::clamp(density, 0.25, style::kMaxTextDensity);
    const QString key = QStringLiteral("%1|%2|%3|%4")
                            .arg(m_text, m_fontFamily, QString::number(d, 'f', 2),
                                 QString::number(m_imageInfo.cacheKey()));
    if (key != m_renderedFor) {
        m_rendered = renderLetters(d, m_renderedRect);
        m_renderedFor = key;
    }
    painter.drawImage(m_renderedRect.translated(topLeft), m_rendered);
    painter.restore();
}

// White letters, then the picture kept only where they are.
QImage ImageFillAnimText::renderLetters(double density, QRectF& rect) const
{
    const QFont font = amountFont(m_fontSize, m_fontFamily);
    const double lineHeight = m_fontSize * style::kAmountLineHeight;
    const double side = m_fontSize * kSideShare;
    const double width = size().width();
    rect = QRectF(-side, m_fontSize * style::kAmountPadTopShare, width + 2 * side, lineHeight);
    QImage letters(std::max(1, int(std::ceil(rect.width() * density))),
                   std::max(1, int(std::ceil(rect.height() * density))), QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    QPainter l(&letters);
    l.setRenderHint(QPainter::Antialiasing);
    l.setRenderHint(QPainter::SmoothPixmapTransform);
    l.scale(letters.width() / rect.width(), letters.height() / rect.height());
    l.translate(side, 0);
    l.fillPath(amountTextPath(font, m_text, QPointF(0, 0), lineHeight), Qt::white);
    l.setCompositionMode(QPainter::CompositionMode_SourceIn);
    drawClamped(l, QRectF(0, 0, width, lineHeight), side, m_imageInfo);
    return letters;
}

} // namespace gameplay
