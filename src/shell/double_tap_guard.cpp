#include "shell/double_tap_guard.h"

#include "shell/shell_style.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <algorithm>

DoubleTapGuard::DoubleTapGuard(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

DoubleTapGuard::~DoubleTapGuard() = default;

void DoubleTapGuard::noteChange()
{
    m_changedSincePress = true;
}

bool DoubleTapGuard::holdsBack(std::optional<quint64> previousMs, quint64 pressMs, bool changedBetween,
                               int intervalMs)
{
    return previousMs && changedBetween && pressMs >= *previousMs &&
           pressMs - *previousMs < static_cast<quint64>(intervalMs);
}

bool DoubleTapGuard::takePress(quint64 timestamp)
{
    const int intervalMs = std::max(kDoubleTapMs, QGuiApplication::styleHints()->mouseDoubleClickInterval());
    const bool held = holdsBack(m_lastPressMs, timestamp, m_changedSincePress, intervalMs);
    m_lastPressMs = timestamp;
    m_changedSincePress = false;
    return held;
}

bool DoubleTapGuard::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Show:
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
    case QEvent::MouseButtonPress:
        if (m_holding)
            return true;
        m_holding = takePress(mouse->timestamp());
        return m_holding;
    case QEvent::MouseButtonRelease:
        if (!m_holding)
            return false;
        m_holding = mouse->buttons() != Qt::NoButton;
        return true;
    default:
        return m_holding;
    }
}
