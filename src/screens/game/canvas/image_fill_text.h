#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace gameplay {

// An overlay amount with a picture showing through its letters, for games whose text colour
// setting names a picture. Plain gold until the picture has arrived, and for good when it cannot
// be loaded. Network pictures come through the shared picture loader (and its disk cache);
// "data:image" values through the screen's cache of embedded pictures.
//
// A painted view: the owner paints it where the overlay puts it and repaints on changed().
class ImageFillAnimText final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageFillAnimText)
public:
    // The decoded bytes of an embedded "data:image" value, or nothing.
    using EmbeddedBytes = std::function<std::optional<QByteArray>(const QString&)>;

    ImageFillAnimText(const QString& text, const QString& imageUrl, double fontSize,
                      const QString& fontFamily, EmbeddedBytes embeddedBytes = {}, QObject* parent = nullptr);
    ~ImageFillAnimText() override;

    // The view given new values: another address drops the picture and its load (the text is gold
    // until the new one arrives); the same address keeps the picture.
    void update(const QString& text, const QString& imageUrl, const QString& fontFamily);

    const QString& text() const { return m_text; }
    const QString& imageUrl() const { return m_imageUrl; }
    double fontSize() const { return m_fontSize; }
    const QString& fontFamily() const { return m_fontFamily; }
    bool hasPicture() const { return !m_imageInfo.isNull(); }

    // The text's advance by its line box, padded 0.05 of the font size above and 0.15 below.
    QSizeF size() const;
    // The view with its top-left corner at topLeft, in the painter's units; density is device
    // pixels per unit at full size (the picture-filled text is rendered at it and kept).
    void paint(QPainter& painter, const QPointF& topLeft, double density);

Q_SIGNALS:
    // The picture arrived: the owner repaints.
    void changed();

private:
    void loadImage();
    void disposeImageStream();
    QImage renderLetters(double density, QRectF& rect) const;

    QString m_text;
    QString m_imageUrl;
    double m_fontSize;
    QString m_fontFamily;
    EmbeddedBytes m_embeddedBytes;
    // Numbers the load being listened to; an answer of an older one is dropped.
    quint64 m_imageStream = 0;
    QImage m_imageInfo;
    // The picture-filled letters as last rendered, and what they were rendered for.
    QImage m_rendered;
    QRectF m_renderedRect;
    QString m_renderedFor;
};

} // namespace gameplay
