/*
 * Checks that DoubleTapGuard holds back repeat presses once a change has come between them, and
 * lets other presses through. Each data row is a sequence of presses and changes, each press
 * marked with whether it should be held. The test carries one Burst value through the whole row. A
 * change passes the Burst through afterChange, and a press passes it through afterPress with
 * kReach. Each step's held flag is compared with the row, and the step's Burst is kept for the
 * next input.
 */
#include "shell/double_tap_guard.h"

#include <QTest>

namespace {

// A press at ms and a spot, taken or held back; or, with change set, a page, dialog or pop-up
// coming or going at that point of the sequence.
struct Input {
    // When set, the entry is a change and the other fields are ignored.
    bool change = false;
    quint64 ms = 0;
    QPointF at;
    // The held flag that afterPress is expected to report for this press.
    bool held = false;
};

constexpr QPointF kSpot(10, 10);

// A press expected to go through, at kSpot unless another spot is given.
Input taken(quint64 ms, QPointF at = kSpot)
{
    return {false, ms, at, false};
}

// A press expected to be held back, at kSpot unless another spot is given.
Input held(quint64 ms, QPointF at = kSpot)
{
    return {false, ms, at, true};
}

// Its time and spot are unused, because the loop skips afterPress for changes.
const Input kChange{true, 0, {}, false};

// The desktops' double-tap interval and Qt's default double-click distance.
constexpr DoubleTapGuard::Reach kReach{500, 5};

} // namespace

// Lets QList<Input> serve as a QTest data column.
Q_DECLARE_METATYPE(QList<Input>)

class TestDoubleTapGuard final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aBurstActsOnceOnWhatItsFirstPressFound_data()
    {
        QTest::addColumn<QList<Input>>("inputs");
        QTest::newRow("one press") << QList<Input>{kChange, taken(0)};
        QTest::newRow("nothing changed: a quick repeat acts") << QList<Input>{taken(0), taken(300), taken(450)};
        QTest::newRow("a change after the first press holds the second")
            << QList<Input>{taken(0), kChange, held(200)};
        // The press at 500 is 500 ms after the first but only 300 after the one before, so it is
        // still held.
        QTest::newRow("a triple tap: the third is held too") << QList<Input>{taken(0), kChange, held(200), held(500)};
        QTest::newRow("five presses, each within the interval of the one before")
            << QList<Input>{taken(0), kChange, held(150), held(300), held(450), held(600)};
        QTest::newRow("a change after a press taken holds the next")
            << QList<Input>{taken(0), taken(200), kChange, held(400)};
        QTest::newRow("a change before the burst holds nothing") << QList<Input>{kChange, taken(0), taken(200)};
        QTest::newRow("just inside the interval") << QList<Input>{taken(0), kChange, held(499)};
        // 499 is held and 500 is not, so the interval is open at its end; the press at 800 then
        // opens its own burst with no change since.
        QTest::newRow("the interval ends the burst") << QList<Input>{taken(0), kChange, taken(500), taken(800)};
        QTest::newRow("a press going back in time begins a burst") << QList<Input>{taken(100), kChange, taken(50)};
        // The offsets are 5 on each axis, about 7.1 apart in a straight line, yet they still count
        // as the same spot.
        QTest::newRow("within the double-click distance is one spot")
            << QList<Input>{taken(0), kChange, held(200, {15, 5})};
        // An x offset of 6 is one past the reach's distance of 5.
        QTest::newRow("past it, another spot is never held")
            << QList<Input>{taken(0), kChange, taken(200, {16, 10})};
        QTest::newRow("another spot, below") << QList<Input>{taken(0), kChange, taken(200, {10, 410})};
        // The press elsewhere begins a burst of its own, nothing changed since.
        QTest::newRow("a repeat at the other spot acts")
            << QList<Input>{taken(0), kChange, taken(200, {400, 10}), taken(350, {400, 10})};
        QTest::newRow("back at the first spot acts")
            << QList<Input>{taken(0), kChange, taken(200, {400, 10}), taken(350)};
    }
    void aBurstActsOnceOnWhatItsFirstPressFound()
    {
        QFETCH(QList<Input>, inputs);
        // The default Burst must behave as "no press yet", because the first row begins with a
        // change.
        DoubleTapGuard::Burst burst;
        for (qsizetype i = 0; i < inputs.size(); ++i) {
            const Input& input = inputs.at(i);
            if (input.change) {
                burst = DoubleTapGuard::afterChange(burst);
                continue;
            }
            const DoubleTapGuard::Step step = DoubleTapGuard::afterPress(burst, {input.ms, input.at}, kReach);
            QVERIFY2(step.held == input.held, qPrintable(QStringLiteral("input %1").arg(i)));
            // The next input starts from this step's Burst, so the state runs through the whole
            // row.
            burst = step.burst;
        }
    }
};

// Runs without an application object, since only plain values and functions are tested.
QTEST_APPLESS_MAIN(TestDoubleTapGuard)
#include "test_double_tap_guard.moc"
