/*
 * Adds drag-to-scroll to a scroll area and converts wheel deltas. apply() attaches one
 * DragScroller as the area's child. It filters all application mouse events and records a left
 * press inside the viewport together with the scroll values at that moment. Once the pointer has
 * moved the start-drag distance, it sends the pressed widget a release far outside it and then
 * moves both scroll bars by the pointer's offset from the press. A pull past the bars' range is
 * reported while dragging, and once more as released when the button is let go.
 */
#include "shell/desktop_scroll_behavior.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace {

// Watches the application's mouse events bound for the area's viewport and its children.
class DragScroller final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DragScroller)
public:
    // Parented to the area, so it is destroyed with the area. The filter is application-wide
    // because a press on a child of the viewport goes to that child, not to the viewport.
    DragScroller(QAbstractScrollArea* area, DesktopScrollBehavior::Overshoot overshoot)
        : QObject(area), m_area(area), m_overshoot(std::move(overshoot))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInsideViewport(QObject* watched) const;
    void begin(QWidget* target, const QMouseEvent& event);
    void dragTo(const QPointF& globalPos);
    void cancelTargetClick();

    // A raw pointer; the scroller is the area's child, so the area outlives it.
    QAbstractScrollArea* m_area;
    DesktopScrollBehavior::Overshoot m_overshoot;
    QPointer<QWidget> m_target;
    bool m_overshooting = false;
    QPointF m_pressGlobal;
    // The horizontal and vertical scroll values at the press, as x and y.
    QPoint m_startValues;
    bool m_pressed = false;
    bool m_dragging = false;
    // Set while the synthetic release is sent, so that this filter lets it pass untouched.
    bool m_cancelling = false;
};

bool DragScroller::isInsideViewport(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* viewport = m_area->viewport();
    return widget && (widget == viewport || viewport->isAncestorOf(widget));
}

bool DragScroller::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (m_cancelling ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return false;
    if (!isInsideViewport(watched))
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        // The press is never consumed, so the widget under it still gets it.
        if (mouse->button() == Qt::LeftButton &&
            DesktopScrollBehavior::dragDevices().testFlag(mouse->device()->type()))
            begin(static_cast<QWidget*>(watched), *mouse);
        return false;
    case QEvent::MouseMove:
        if (!m_pressed || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // Example: with a start-drag distance of 10, a move 6 right and 5 down (Manhattan length
        // 11) starts the drag; smaller moves pass through.
        if (!m_dragging && (mouse->globalPosition() - m_pressGlobal).manhattanLength() >=
                               QApplication::startDragDistance()) {
            m_dragging = true;
            cancelTargetClick();
        }
        if (m_dragging)
            dragTo(mouse->globalPosition());
        // Moves are eaten only while dragging, so hovering and small jitters still reach the
        // widgets.
        return m_dragging;
    default: {
        // The release of a drag is consumed so the target gets no second release after the
        // synthetic one.
        if (mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        const bool consumed = m_dragging;
        m_pressed = false;
        m_dragging = false;
        // The overshoot callback hears "released" only if it was told of a pull past an end, and
        // then exactly once, with a null offset.
        if (m_overshooting && m_overshoot) {
            m_overshooting = false;
            m_overshoot(QPointF(), true);
        }
        return consumed;
    }
    }
}

void DragScroller::begin(QWidget* target, const QMouseEvent& event)
{
    m_target = target;
    m_pressGlobal = event.globalPosition();
    m_startValues = QPoint(m_area->horizontalScrollBar()->value(), m_area->verticalScrollBar()->value());
    m_pressed = true;
    m_dragging = false;
}

void DragScroller::dragTo(const QPointF& globalPos)
{
    // The content follows the pointer: dragging 30 px down from a vertical value of 200 asks for
    // 170.
    const QPoint delta = (globalPos - m_pressGlobal).toPoint();
    const QPoint wanted = m_startValues - delta;
    QScrollBar* horizontal = m_area->horizontalScrollBar();
    QScrollBar* vertical = m_area->verticalScrollBar();
    // setValue clamps to the bar's range, so the part past the ends is worked out from wanted, not
    // from the bar.
    horizontal->setValue(wanted.x());
    vertical->setValue(wanted.y());
    if (!m_overshoot)
        return;
    // Example: with a range of 0..500, a wanted y of -40 gives beyond.y -40 and a wanted y of 530
    // gives 30.
    const QPointF beyond(wanted.x() - std::clamp(wanted.x(), horizontal->minimum(), horizontal->maximum()),
                         wanted.y() - std::clamp(wanted.y(), vertical->minimum(), vertical->maximum()));
    // Once overshooting, every move is reported, including the one back to zero, until release
    // clears the flag.
    if (beyond.isNull() && !m_overshooting)
        return;
    m_overshooting = true;
    m_overshoot(beyond, false);
}

void DragScroller::cancelTargetClick()
{
    if (!m_target)
        return;
    // A release far outside the widget's rect ends its press without counting as a click.
    const QPointF outside(-1e5, -1e5);
    QMouseEvent release(QEvent::MouseButtonRelease, outside, m_target->mapToGlobal(outside), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    m_cancelling = true;
    QApplication::sendEvent(m_target, &release);
    m_cancelling = false;
}

} // namespace

QInputDevice::DeviceTypes DesktopScrollBehavior::dragDevices()
{
    return QInputDevice::DeviceType::TouchScreen | QInputDevice::DeviceType::Mouse |
           QInputDevice::DeviceType::TouchPad | QInputDevice::DeviceType::Stylus;
}

void DesktopScrollBehavior::apply(QAbstractScrollArea* area, Overshoot overshoot)
{
    // An existing direct-child scroller means apply already ran, so a second call leaves the area
    // unchanged.
    if (!area || area->findChild<DragScroller*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new DragScroller(area, std::move(overshoot));
}

#include "desktop_scroll_behavior.moc"

double DesktopScrollBehavior::wheelDelta(const QPoint& pixelDelta, const QPoint& angleDelta)
{
    // Qt reports one wheel notch as 120 eighths of a degree. Example: an angle delta y of 120 with
    // no pixel delta gives -100, that is 100 px back toward the strip's start.
    constexpr double kPixelsPerNotch = 100.0;
    // Qt's deltas are positive when the wheel turns away from the user, which moves back.
    if (!pixelDelta.isNull())
        return -(pixelDelta.x() != 0 ? pixelDelta.x() : pixelDelta.y());
    const int angle = angleDelta.x() != 0 ? angleDelta.x() : angleDelta.y();
    return -angle / 120.0 * kPixelsPerNotch;
}
