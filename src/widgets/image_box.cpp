/*
 * Draws the picture an owned ImageSlot reports, fitted by two FittedPicture painters, and puts a
 * caller-built fallback widget in its place when a load fails or showFallback is called. setSource
 * and showEmpty hand their work to the slot, whose changed signal drives onSlotChanged. That
 * handler moves the old picture into m_fadingFrom, updates m_shown, and places or drops the
 * fallback. When a fade controller exists, the slot's arrived signal drives it, and paintEvent
 * draws the old picture under the new one at the eased opacity. appearanceChanged is emitted after
 * each visible change.
 */
#include "widgets/image_box.h"

#include "widgets/image_slot.h"

#include "platform/anim_controller.h"
#include "platform/env.h"

#include <QPainter>

ImageBox::ImageBox(QWidget* parent) : QWidget(parent), m_slot(new ImageSlot(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    connect(m_slot, &ImageSlot::changed, this, &ImageBox::onSlotChanged);
    connect(m_slot, &ImageSlot::arrived, this, &ImageBox::onArrived);
}

ImageBox::~ImageBox() = default;

void ImageBox::setSource(const platform::ImageSource& source, int decodeWidth)
{
    // A new source cancels an earlier showFallback, so a later Empty state may drop the fallback
    // view again.
    m_forcedFallback = false;
    m_slot->setSource(source, decodeWidth);
    // ImageSlot::setSource emits changed itself when tryNow answers, so the state is already Ready
    // here. If no fade is running, opacity jumps to full and the old picture is no longer drawn
    // underneath.
    if (m_fade && m_slot->state() == ImageSlot::State::Ready && !m_fade->isAnimating()) {
        // A picture the loader had at hand shows at once.
        m_fade->setValue(1.0);
        m_fadingFrom = QImage();
    }
}

void ImageBox::showEmpty()
{
    m_forcedFallback = false;
    m_slot->clear();
}

void ImageBox::showFallback(const QString& error)
{
    // Set before clear, because clear emits changed, and the Empty handler must not drop the
    // fallback that is about to be placed.
    m_forcedFallback = true;
    m_slot->clear();
    placeFallback(error);
}

void ImageBox::setFit(BoxFit fit)
{
    m_fit = fit;
    update();
    Q_EMIT appearanceChanged();
}

void ImageBox::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
    Q_EMIT appearanceChanged();
}

void ImageBox::setBoxSize(std::optional<double> width, std::optional<double> height)
{
    m_width = width;
    m_height = height;
    // Only the size hint depends on the box size, so no repaint is asked for.
    updateGeometry();
}

void ImageBox::setFadeIn(int ms)
{
    // Zero or less removes the controller; pictureOpacity then gives 1.0 for any shown picture.
    if (ms <= 0) {
        delete m_fade;
        m_fade = nullptr;
        return;
    }
    if (!m_fade) {
        m_fade = new platform::AnimController(platform::Env::get().clock(), ms, this);
        // Starts at full so that a picture shown before any fetch is not drawn transparent.
        m_fade->setValue(1.0);
        connect(m_fade, &platform::AnimController::valueChanged, this, [this] {
            update();
            Q_EMIT appearanceChanged();
        });
        // Once the fade ends, the old picture is no longer drawn, so its reference is released.
        connect(m_fade, &platform::AnimController::finished, this, [this] { m_fadingFrom = QImage(); });
    }
    m_fade->setDuration(ms);
}

double ImageBox::pictureOpacity() const
{
    if (m_shown.isNull())
        return 0.0;
    // The controller's raw value is mapped through the ease-in curve before it is used as opacity.
    return m_fade ? platform::Curve::easeIn().transform(m_fade->value()) : 1.0;
}

QSize ImageBox::sizeHint() const
{
    if (m_fallbackView)
        return m_fallbackView->sizeHint();
    // A failed load without a fallback is an empty box.
    if (m_slot->state() == ImageSlot::State::Failed)
        return QSize(0, 0);
    // With no picture yet, an unset side counts as 0, so a box with neither side set reports 0x0.
    const QSizeF picture = m_shown.size();
    double w = m_width.value_or(0.0);
    double h = m_height.value_or(0.0);
    if (!picture.isEmpty()) {
        if (!m_width && !m_height) {
            w = picture.width();
            h = picture.height();
        } else if (!m_width) {
            w = h * picture.width() / picture.height();
        } else if (!m_height) {
            h = w * picture.height() / picture.width();
        }
    }
    return QSizeF(w, h).toSize();
}

void ImageBox::paintEvent(QPaintEvent*)
{
    if (m_shown.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double opacity = pictureOpacity();
    // The outgoing picture is drawn at full opacity underneath, and only while the fade is
    // unfinished.
    if (opacity < 1.0 && !m_fadingFrom.isNull())
        m_fromPainter.paint(painter, m_fadingFrom, rect(), m_fit, m_alignment);
    painter.setOpacity(opacity);
    m_painter.paint(painter, m_shown, rect(), m_fit, m_alignment);
}

void ImageBox::resizeEvent(QResizeEvent*)
{
    if (m_fallbackView)
        m_fallbackView->setGeometry(rect());
}

void ImageBox::onSlotChanged()
{
    switch (m_slot->state()) {
    case ImageSlot::State::Empty:
        m_shown = QImage();
        if (!m_forcedFallback)
            dropFallback();
        break;
    case ImageSlot::State::Loading:
        // The previous picture stays until the next one is in.
        break;
    case ImageSlot::State::Ready:
        dropFallback();
        // The same image data (same cacheKey) is not swapped, so a repeated Ready never
        // cross-fades a picture into itself.
        if (m_slot->image().cacheKey() != m_shown.cacheKey()) {
            m_fadingFrom = m_shown;
            m_shown = m_slot->image();
        }
        break;
    case ImageSlot::State::Failed:
        // Both pictures are cleared so nothing is painted behind the fallback.
        m_shown = QImage();
        m_fadingFrom = QImage();
        placeFallback(m_slot->error());
        break;
    }
    updateGeometry();
    update();
    Q_EMIT appearanceChanged();
}

void ImageBox::onArrived()
{
    if (m_fade)
        m_fade->forward(0.0);
}

void ImageBox::placeFallback(const QString& error)
{
    // Any earlier view is deleted first. Without a factory, m_fallbackView stays null and the box
    // paints nothing.
    dropFallback();
    if (m_fallback)
        m_fallbackView = m_fallback(this, error);
    if (m_fallbackView) {
        m_fallbackView->setGeometry(rect());
        m_fallbackView->show();
    }
    updateGeometry();
    Q_EMIT appearanceChanged();
}

void ImageBox::dropFallback()
{
    // m_fallbackView is a QPointer, so it reads null after the delete; deleting null does nothing.
    delete m_fallbackView.data();
}
