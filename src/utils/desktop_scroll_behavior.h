#pragma once

#include <QInputDevice>

class QAbstractScrollArea;

// The app's scroll behaviour: the platform's ordinary scrolling (wheel, visible scroll bars)
// plus dragging the content with any pointer kind of dragDevices().
class DesktopScrollBehavior final {
public:
    DesktopScrollBehavior() = delete;

    // The pointer kinds that may drag a scrollable area.
    static QInputDevice::DeviceTypes dragDevices();

    // Lets a press-and-drag of an allowed pointer scroll the area. Widgets inside the area still
    // get the press; once it turns into a drag they get a release outside their bounds, which
    // cancels their click. The helper lives as long as the area.
    static void apply(QAbstractScrollArea* area);
};
