/*
 * Shows a message in a WrappedText over a filled background, as a child of the window pinned to
 * its bottom edge. showMessage sets the text, font and colours, restarts a single-shot timer whose
 * timeout calls hideMessage, then places and raises the bar. place takes the height the layout
 * needs at the window's full width, and an event filter on the window reruns it on each resize.
 */
#include "shell/message_bar.h"

#include "config/theme.h"
#include "platform/clock.h"
#include "platform/env.h"
#include "shell/wrapped_text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

MessageBar::MessageBar(QWidget* window)
    : QWidget(window), m_text(new WrappedText(QString(), this)),
      m_timer(platform::Env::get().clock().createTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &platform::Timer::timeout, this, &MessageBar::hideMessage);
    // A single line sits in the middle of the bar's least height.
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMessagePaddingHorizontal, kMessagePaddingVertical, kMessagePaddingHorizontal,
                               kMessagePaddingVertical);
    layout->addWidget(m_text);
    hide();
    // Without this filter the bar would keep its old geometry after the window is resized.
    if (window)
        window->installEventFilter(this);
}

MessageBar::~MessageBar() = default;

MessageBar* MessageBar::of(const QWidget* w)
{
    // Searches the whole top-level window, so any widget in it finds the bar; the first match is
    // returned when there are several.
    return w ? w->window()->findChild<MessageBar*>() : nullptr;
}

void MessageBar::showMessage(const QString& text, const QColor& background, int durationMs,
                             const QColor& textColour, bool bold)
{
    m_text->setText(text);
    m_text->setFont(AppTheme::darkTheme().font(kMessageTextSize, bold ? QFont::Bold : QFont::Normal));
    m_text->setColour(textColour.isValid() ? textColour.rgba() : kMessageText);
    m_background = background.isValid() ? background : QColor::fromRgba(kMessageDefaultBackground);
    m_timer->start(durationMs);
    place();
    show();
    // Raised so the bar stays above siblings added after it.
    raise();
    update();
}

void MessageBar::hideMessage()
{
    m_timer->stop();
    hide();
}

QString MessageBar::text() const
{
    return m_text->text();
}

QColor MessageBar::textColour() const
{
    return m_text->colour();
}

bool MessageBar::isBold() const
{
    return m_text->font().bold();
}

bool MessageBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

void MessageBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

void MessageBar::place()
{
    QWidget* window = parentWidget();
    if (!window)
        return;
    const int width = window->width();
    // Never below kMessageMinHeight, so a one-line message still gets the full minimum bar; longer
    // text grows the bar upwards from the bottom edge.
    const int height = std::max(kMessageMinHeight, layout()->heightForWidth(width));
    setGeometry(0, window->height() - height, width, height);
}
