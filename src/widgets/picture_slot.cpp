/*
 * Loads one picture for a painted view without being a QObject. Addresses starting with "assets/"
 * become packaged sources, and any other becomes a network source. setSource trims the address and
 * takes tryNow's answer when there is one. Otherwise it requests asynchronously with the owner as
 * context, and guards the callback with a QPointer and a generation counter. A late answer stores
 * the result, repaints the owner and calls the load-ended hook if one is set.
 */
#include "widgets/picture_slot.h"

#include "platform/env.h"
#include "platform/image_loader.h"

namespace {

platform::ImageSource sourceOf(const QString& address)
{
    if (address.startsWith(QLatin1String("assets/")))
        return platform::ImageSource::packaged(address);
    return platform::ImageSource::network(address);
}

} // namespace

void PictureSlot::setSource(const QString& address, QWidget* owner, int decodeWidth)
{
    const QString trimmed = address.trimmed();
    // The same trimmed address that is not Empty is kept as it is, even when decodeWidth differs.
    if (trimmed == m_address && m_state != State::Empty)
        return;
    m_address = trimmed;
    // The old image is dropped at once, so nothing is shown while the new one loads.
    m_image = QImage();
    ++m_generation;
    if (trimmed.isEmpty()) {
        m_state = State::Empty;
        return;
    }
    platform::ImageLoader& loader = platform::Env::get().images();
    const platform::ImageSource source = sourceOf(trimmed);
    if (const std::optional<platform::ImageResult> now = loader.tryNow(source, decodeWidth)) {
        m_state = now->ok() ? State::Ready : State::Failed;
        m_image = now->image;
        return;
    }
    m_state = State::Loading;
    const quint64 generation = m_generation;
    // If the owner has been destroyed by the time the answer comes, the guard is null and the
    // answer is ignored.
    QPointer<QWidget> guard(owner);
    loader.request(source, decodeWidth, owner,
                   [this, generation, guard](const platform::ImageResult& result) {
                       // The slot lives inside its owner, so the owner being alive keeps this valid.
                       if (!guard || generation != m_generation)
                           return;
                       m_state = result.ok() ? State::Ready : State::Failed;
                       m_image = result.image;
                       guard->update();
                       if (m_loadEnded)
                           m_loadEnded();
                   });
}
