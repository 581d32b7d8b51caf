#pragma once

#include "virtual_clock.h"

#include <QTest>
#include <QWindow>

// Two taps through the window at one spot, gapMs apart on the events' own clock and on the
// virtual one: under the platform's double-click interval they make a double tap, as a player's
// quick second tap does.
inline void doubleTap(QWindow* window, const QPoint& at, int gapMs, VirtualClock& clock)
{
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
    // A click moves the events' clock a whole interval on, so that clicks never pair up: bring
    // the second press back to gapMs after the first.
    const int firstPress = QTest::lastMouseTimestamp - QTest::mouseDoubleClickInterval;
    clock.advance(gapMs);
    QTest::lastMouseTimestamp = firstPress + gapMs - 1;
    QTest::mouseClick(window, Qt::LeftButton, {}, at);
}
