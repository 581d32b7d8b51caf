#pragma once

#include <QInputDevice>
#include <QPointF>

#include <functional>

class QAbstractScrollArea;

// The app's scroll behaviour: the platform's ordinary scrolling (wheel, visible scroll bars)
// plus dragging the content with any pointer kind of dragDevices().
class DesktopScrollBehavior final {
public:
    DesktopScrollBehavior() = delete;

    // How far a drag pulls past the area's ends (negative before the start, positive after the
    // end, in content pixels) while it does, and released once that drag ends.
    using Overshoot = std::function<void(const QPointF& beyond, bool released)>;

    // The pointer kinds that may drag a scrollable area.
    static QInputDevice::DeviceTypes dragDevices();

    // Lets a press-and-drag of an allowed pointer scroll the area. Widgets inside the area still
    // get the press; once it turns into a drag they get a release outside their bounds, which
    // cancels their click. The helper lives as long as the area; a second call changes nothing.
    // An area that bounces at its ends follows the overshoot.
    static void apply(QAbstractScrollArea* area, Overshoot overshoot = {});

    // The wheel's movement in strip pixels for the horizontal lists: the horizontal amount when
    // there is one, else the vertical; positive toward the strip's end.
    static double wheelDelta(const QPoint& pixelDelta, const QPoint& angleDelta);
};
