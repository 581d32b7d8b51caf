#include "shell/message_bar.h"

#include "config/theme.h"
#include "platform/clock.h"
#include "platform/env.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

MessageBar::MessageBar(QWidget* window)
    : QWidget(window), m_label(new QLabel(this)), m_timer(platform::Env::get().clock().createTimer(this))
{
    m_timer->setSingleShot(true);
    connect(m_timer, &platform::Timer::timeout, this, &MessageBar::hideMessage);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kMessagePaddingHorizontal, kMessagePaddingVertical, kMessagePaddingHorizontal,
                               kMessagePaddingVertical);
    layout->addWidget(m_label);
    hide();
    if (window)
        window->installEventFilter(this);
}

MessageBar::~MessageBar() = default;

MessageBar* MessageBar::of(const QWidget* w)
{
    return w ? w->window()->findChild<MessageBar*>() : nullptr;
}

void MessageBar::showMessage(const QString& text, const QColor& background, int durationMs,
                             const QColor& textColour, bool bold)
{
    m_label->setText(text);
    m_label->setFont(AppTheme::darkTheme().font(kMessageTextSize, bold ? QFont::Bold : QFont::Normal));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, textColour.isValid() ? textColour : QColor::fromRgba(kMessageText));
    m_label->setPalette(palette);
    m_background = background.isValid() ? background : QColor::fromRgba(kMessageDefaultBackground);
    m_timer->start(durationMs);
    place();
    show();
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
    return m_label->text();
}

QColor MessageBar::textColour() const
{
    return m_label->palette().color(QPalette::WindowText);
}

bool MessageBar::isBold() const
{
    return m_label->font().bold();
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
    const int height = std::max(kMessageMinHeight, layout()->heightForWidth(width));
    setGeometry(0, window->height() - height, width, height);
}
