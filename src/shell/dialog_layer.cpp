/*
 * One modal layer. It reparents the content into itself, paints a barrier fill over its whole rect
 * and centres the content on every resize. When openingMs is above zero, an animation controller
 * drives both the barrier's painted opacity and an opacity effect on the content; the effect is
 * removed once the animation ends. Mouse presses and keys that reach the layer are always
 * accepted, and a barrier tap or Escape emits dismissRequested when the options allow it.
 */
#include "shell/dialog_layer.h"

#include "shell/page.h"
#include "shell/shell_style.h"

#include "platform/anim_controller.h"
#include "platform/env.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

DialogLayer::DialogLayer(QWidget* content, const DialogOptions& options, Page* owner, QWidget* parent)
    : QWidget(parent), m_content(content), m_options(options),
      m_barrier(options.barrierColor.isValid() ? options.barrierColor : QColor::fromRgba(kDefaultBarrier)),
      m_owner(owner), m_hadOwner(owner != nullptr)
{
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    content->show();
    // With no opening time, no animation or effect is created and openingValue reports 1.
    if (options.openingMs <= 0)
        return;
    m_opening = new platform::AnimController(platform::Env::get().clock(), options.openingMs, this);
    m_contentFade = new QGraphicsOpacityEffect(content);
    content->setGraphicsEffect(m_contentFade);
    connect(m_opening, &platform::AnimController::valueChanged, this, &DialogLayer::onOpeningStep);
    connect(m_opening, &platform::AnimController::finished, this, &DialogLayer::onOpeningStep);
    // Started from 0 and stepped once by hand, so the first paint is already faded out.
    m_opening->forward(0.0);
    onOpeningStep();
}

DialogLayer::~DialogLayer() = default;

double DialogLayer::openingValue() const
{
    return m_opening ? platform::Curve::easeOut().transform(m_opening->value()) : 1.0;
}

bool DialogLayer::isOpening() const
{
    return m_opening && m_opening->isAnimating();
}

void DialogLayer::onOpeningStep()
{
    if (!isOpening()) {
        // The content draws straight to the window again once it is fully in.
        if (m_content && m_contentFade)
            m_content->setGraphicsEffect(nullptr);
    } else if (m_contentFade) {
        m_contentFade->setOpacity(openingValue());
    }
    update();
}

void DialogLayer::paintEvent(QPaintEvent*)
{
    // A fully transparent barrier paints nothing, yet presses on it are still caught.
    if (m_barrier.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setOpacity(openingValue());
    painter.fillRect(rect(), m_barrier);
}

void DialogLayer::resizeEvent(QResizeEvent*)
{
    centreContent();
}

void DialogLayer::centreContent()
{
    if (!m_content)
        return;
    QSize wanted;
    // Example: 400x300 content in a 360x640 layer is cut to 360x300 and placed at (0,170).
    if (m_options.size)
        wanted = m_options.size(size());
    else
        wanted = m_content->testAttribute(Qt::WA_Resized) ? m_content->size() : m_content->sizeHint();
    // Kept within the layer; expandedTo turns a negative size from the options callback into zero.
    wanted = wanted.boundedTo(size()).expandedTo(QSize(0, 0));
    QRect area(QPoint(0, 0), wanted);
    area.moveCenter(rect().center());
    m_content->setGeometry(area);
}

bool DialogLayer::onBarrier(const QPointF& pos) const
{
    return !m_content || !m_content->geometry().contains(pos.toPoint());
}

void DialogLayer::mousePressEvent(QMouseEvent* event)
{
    // The barrier closes the dialog only once it has opened.
    m_barrierPressed = !isOpening() && onBarrier(event->position());
    event->accept();
}

void DialogLayer::mouseReleaseEvent(QMouseEvent* event)
{
    // A tap needs both the press and the release on the barrier; a press on the content released
    // outside does nothing.
    const bool tapped = m_barrierPressed && onBarrier(event->position());
    m_barrierPressed = false;
    event->accept();
    if (tapped && m_options.barrierDismissible)
        Q_EMIT dismissRequested();
}

void DialogLayer::keyPressEvent(QKeyEvent* event)
{
    // Keys the content leaves unhandled stop here, so none reaches the pages below.
    event->accept();
    if (event->key() == Qt::Key_Escape && m_options.barrierDismissible)
        Q_EMIT dismissRequested();
}
