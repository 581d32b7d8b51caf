#include "shell/toast.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "shell/shell_style.h"

#include <QEvent>

Toast::Toast(const QString& text, const QColor& color, const QFont& font, QWidget* window) : QLabel(window)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setWordWrap(true);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setFont(font);
    QPalette p = palette();
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    window->installEventFilter(this);
}

Toast* Toast::showIn(QWidget* context, const QString& text, const QColor& color, const QFont& font,
                     int durationMs)
{
    if (!context)
        return nullptr;
    auto* toast = new Toast(text, color, font, context->window());
    toast->place();
    toast->show();
    toast->raise();
    platform::Env::get().clock().singleShot(toast, durationMs, [toast] { toast->deleteLater(); });
    return toast;
}

bool Toast::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return false;
}

void Toast::place()
{
    const QWidget* window = parentWidget();
    const int width = window->width();
    setGeometry(0, window->height() / 2 - kToastTopAboveCentre, width, heightForWidth(width));
}
