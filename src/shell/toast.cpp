/*
 * Shows a short text across the window for a while, then removes it. showIn creates the toast as a
 * child of the context's top-level window, places and raises it, and has the platform clock call
 * deleteLater after the duration. The toast filters its window's events and re-places itself on
 * every resize, so it keeps the full width at the height its wrapped text needs.
 */
#include "shell/toast.h"

#include "platform/clock.h"
#include "platform/env.h"
#include "shell/shell_style.h"
#include "shell/wrapped_text.h"

#include <QEvent>

#include <algorithm>

namespace {

// Just above the middle; a toast too tall for the lower half rises until its last line is
// inside the window, but never above its top.
int toastTop(int windowHeight, int height)
{
    // For a 720 px window: a 100 px toast sits at 340; a 500 px one rises to 220 so it ends at the
    // bottom edge; an 800 px one is held at 0.
    return std::max(0, std::min(windowHeight / 2 - kToastTopAboveCentre, windowHeight - height));
}

} // namespace

Toast::Toast(const QString& text, const QColor& color, const QFont& font, QWidget* window)
    : QWidget(window), m_text(new WrappedText(text, this))
{
    m_text->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_text->setFont(font);
    m_text->setColour(color.rgba());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_text->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The filter is what keeps the toast's place in step with the window's size after it is shown.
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
    // Returning false lets the window handle its own resize as well.
    return false;
}

void Toast::place()
{
    const QWidget* window = parentWidget();
    const int width = window->width();
    const int height = m_text->heightForWidth(width);
    setGeometry(0, toastTop(window->height(), height), width, height);
    m_text->setGeometry(0, 0, width, height);
}
