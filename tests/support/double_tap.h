#pragma once

#include "virtual_clock.h"

#include <QTest>
#include <QWindow>

// A tap through the window afterMs after the press of the click before it, on the events' own
// clock and on the virtual one: at one spot and under the platform's double-click interval, two
// make a double tap, as a player's quick second tap does.
inline void tapAfter(QWindow* window, const QPoint& at, int afterMs, VirtualClock& clock)
{
    // A click moves the events' clock a whole interval on, so that clicks never pair up: bring
    // this press back to afterMs after the one before.
    const int lastPress = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    clock.advance(afterMs);
    QTest::lastMouseTimestamp = lastPress + afterMs - 1;
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}

// Taps at one spot: the first now, each next one its gap after the one before.
inline void tapBurst(QWindow* window, const QPoint& at, const QList<int>& gapsMs, VirtualClock& clock)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    for (const int gap : gapsMs)
        tapAfter(window, at, gap, clock);
}

inline void doubleTap(QWindow* window, const QPoint& at, int gapMs, VirtualClock& clock)
{
    tapBurst(window, at, {gapMs}, clock);
}
