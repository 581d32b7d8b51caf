/*
 * Tracks the load of one image source for a view. It answers at once when the loader's tryNow has
 * a result, and otherwise issues an asynchronous request. A generation counter, bumped by every
 * setSource and clear, makes late answers for abandoned requests do nothing. changed fires on
 * every state move; arrived fires only for a successful asynchronous load.
 */
#include "widgets/image_slot.h"

#include "platform/env.h"

ImageSlot::ImageSlot(QObject* parent) : QObject(parent) {}

ImageSlot::~ImageSlot() = default;

void ImageSlot::setSource(const platform::ImageSource& source, int decodeWidth)
{
    // The check is skipped while Empty, so clear followed by the same source loads again.
    if (m_state != State::Empty && source == m_source && decodeWidth == m_decodeWidth)
        return;
    m_source = source;
    m_decodeWidth = decodeWidth;
    const quint64 generation = ++m_generation;
    platform::ImageLoader& loader = platform::Env::get().images();
    if (std::optional<platform::ImageResult> now = loader.tryNow(source, decodeWidth)) {
        take(*now);
        Q_EMIT changed();
        return;
    }
    // m_image is left as it was, so the previous picture stays visible while Loading.
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    loader.request(source, decodeWidth, this, [this, generation](const platform::ImageResult& result) {
        // An answer for an address the slot has left since is dropped.
        if (generation != m_generation)
            return;
        take(result);
        Q_EMIT changed();
        if (result.ok())
            Q_EMIT arrived();
    });
}

void ImageSlot::clear()
{
    // Bumping the generation makes any pending answer be ignored once it comes back.
    ++m_generation;
    m_source = {};
    m_decodeWidth = -1;
    m_state = State::Empty;
    m_image = QImage();
    m_error.clear();
    Q_EMIT changed();
}

void ImageSlot::take(const platform::ImageResult& result)
{
    m_state = result.ok() ? State::Ready : State::Failed;
    m_image = result.image;
    m_error = result.error;
}
