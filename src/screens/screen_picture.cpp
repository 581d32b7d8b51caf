/*
 * Holds the one picture a screen shows and supplies cover and logo geometry for painting. show()
 * clears the old image and bumps a generation counter. It takes the image at once when the loader
 * already has it, and otherwise requests it, dropping any answer whose generation is no longer
 * current.
 */
#include "screens/screen_picture.h"

#include "platform/env.h"
#include "platform/image_loader.h"

#include <QPainter>
#include <QWidget>

void ScreenPicture::show(const QString& address)
{
    if (address == m_address)
        return;
    m_address = address;
    m_image = QImage();
    // Suppose the address changes from A to B: A's callback holds 1 while m_generation is 2, so
    // A's late answer is ignored.
    const quint64 generation = ++m_generation;
    if (address.isEmpty() || !m_owner)
        return;
    // NetworkOnly treats every address as a network one; ByPrefix does so only for addresses
    // beginning with "http".
    const bool network = m_lookup == Lookup::NetworkOnly || address.startsWith(QLatin1String("http"));
    const platform::ImageSource source =
        network ? platform::ImageSource::network(address) : platform::ImageSource::packaged(address);
    platform::ImageLoader& loader = platform::Env::get().images();
    if (const auto now = loader.tryNow(source)) {
        if (now->ok())
            m_image = now->image;
        return;
    }
    // The owner outlives this holder (it is one of its members), so the callback may use it.
    loader.request(source, 0, m_owner, [this, generation](const platform::ImageResult& result) {
        if (generation != m_generation || !result.ok())
            return;
        m_image = result.image;
        if (m_owner)
            m_owner->update();
    });
}

namespace screen_paint {

void drawCover(QPainter& painter, const QRectF& area, const QImage& image)
{
    if (image.isNull() || area.isEmpty())
        return;
    const QSizeF scaled = QSizeF(image.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
    // For example, a 200×100 image in a 100×100 area stays 200×100 when expanded, so the source is
    // 100×100 and its centring takes the image's middle square.
    const QSizeF sourceSize(image.width() * area.width() / scaled.width(),
                            image.height() * area.height() / scaled.height());
    QRectF source(QPointF(0, 0), sourceSize);
    source.moveCenter(QRectF(image.rect()).center());
    painter.drawImage(area, image, source);
}

QRectF logoRect(const QImage& image, double width, double screenWidth, double top)
{
    if (image.isNull() || image.width() == 0)
        return {};
    const double height = width * image.height() / image.width();
    return {(screenWidth - width) / 2.0, top, width, height};
}

} // namespace screen_paint
