/*
 * Watches every application event to hold back repeated taps when the screen changed between them.
 * Pop-up widgets being shown or hidden, and noteChange() called from outside, mark the current
 * burst as changed. Mouse events are judged only at the window level, through the static
 * afterPress rule. Once a press is held, the moves, double-clicks and releases of that gesture are
 * swallowed until no button is down.
 */
#include "shell/double_tap_guard.h"

#include "shell/shell_style.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>

DoubleTapGuard::DoubleTapGuard(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

DoubleTapGuard::~DoubleTapGuard() = default;

void DoubleTapGuard::noteChange()
{
    m_burst = afterChange(m_burst);
}

DoubleTapGuard::Step DoubleTapGuard::afterPress(const Burst& burst, const Press& press, const Reach& reach)
{
    const std::optional<Press>& last = burst.last;
    // Example: with a 400 ms interval and a distance of 5, a press 300 ms and 3 px after the last
    // one joins the burst; one at 400 ms starts a new burst. The ms >= check keeps an earlier
    // timestamp from wrapping the unsigned gap.
    const bool sameBurst = last && press.ms >= last->ms && press.ms - last->ms < quint64(reach.intervalMs) &&
                           std::abs(press.at.x() - last->at.x()) <= reach.distance &&
                           std::abs(press.at.y() - last->at.y()) <= reach.distance;
    if (!sameBurst)
        return {Burst{press, false}, false};
    // The changed mark carries over, so every later press of the burst is held as well.
    return {Burst{press, burst.changed}, burst.changed};
}

DoubleTapGuard::Burst DoubleTapGuard::afterChange(Burst burst)
{
    burst.changed = true;
    return burst;
}

bool DoubleTapGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->windowType() == Qt::Popup)
            noteChange();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    // A window sees each press once, before any widget, and a gesture held there leaves no
    // widget with a press it never got.
    if (!qobject_cast<QWindow*>(watched))
        return false;
    const auto* mouse = static_cast<const QMouseEvent*>(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        // A second button pressed during a held gesture is held with the rest of it.
        if (m_holding)
            return true;
        const QStyleHints* hints = QGuiApplication::styleHints();
        // The interval is never shorter than kDoubleTapMs.
        const Reach reach{std::max(kDoubleTapMs, hints->mouseDoubleClickInterval()),
                          double(hints->mouseDoubleClickDistance())};
        const Step step = afterPress(m_burst, {mouse->timestamp(), mouse->globalPosition()}, reach);
        m_burst = step.burst;
        m_holding = step.held;
        return m_holding;
    }
    case QEvent::MouseButtonRelease:
        if (!m_holding)
            return false;
        // Holding ends only once no button is down, and that last release is still swallowed.
        m_holding = mouse->buttons() != Qt::NoButton;
        return true;
    default:
        return m_holding;
    }
}
