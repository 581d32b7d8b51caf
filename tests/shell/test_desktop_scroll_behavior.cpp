/*
 * Checks that DesktopScrollBehavior, applied to a QScrollArea, lets a held pointer drag the
 * content, cancels the click under a drag, and leaves plain clicks and the wheel working. Mouse
 * events are built by hand and delivered with sendEvent, so a move can carry a held button. The
 * fixture holds a 2000 px tall page in a 400 px high area with a button near the top. Presses
 * therefore start on a child widget rather than on the viewport.
 */
#include "test_env.h"

#include "shell/desktop_scroll_behavior.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// Builds the local position from the global one on every event, because the target moves as the
// content scrolls. Press and release name LeftButton as the changed button, moves name none, and
// buttons gives the held state.
void send(QWidget* target, QEvent::Type type, QPointF global, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Presses on target at from, moves the pointer to to in steps and releases there. Positions are
// fixed on the screen while the content moves under them.
void drag(QWidget* target, QPoint from, QPoint to)
{
    const QPointF start = target->mapToGlobal(QPointF(from));
    const QPointF end = target->mapToGlobal(QPointF(to));
    send(target, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // Five equal steps. For example, from global y 140 to y 20 the pointer passes y 116, 92, 68,
    // 44 and 20.
    for (int step = 1; step <= 5; ++step)
        send(target, QEvent::MouseMove, start + (end - start) * step / 5, Qt::LeftButton);
    send(target, QEvent::MouseButtonRelease, end, Qt::NoButton);
}

} // namespace

class TestDesktopScrollBehavior final : public QObject {
    Q_OBJECT
private:
    // The QScrollArea owns the content widget and the button, so the fixture's lifetime bounds
    // them all.
    struct Fixture {
        QScrollArea area;
        QPushButton* button;
        int clicks = 0;

        Fixture()
        {
            auto* content = new QWidget;
            content->resize(300, 2000);
            button = new QPushButton(QStringLiteral("card"), content);
            button->setGeometry(10, 10, 200, 150);
            QObject::connect(button, &QPushButton::clicked, &area, [this] { ++clicks; });
            area.setWidget(content);
            area.resize(320, 400);
            // The behaviour is applied before the area is shown.
            DesktopScrollBehavior::apply(&area);
            area.show();
        }
        int scrolled() const { return area.verticalScrollBar()->value(); }
    };

private Q_SLOTS:
    void everyPointerKindMayDrag()
    {
        // The drag-enabled device set must include each of the four pointer kinds listed.
        const QInputDevice::DeviceTypes devices = DesktopScrollBehavior::dragDevices();
        for (const auto type : {QInputDevice::DeviceType::Mouse, QInputDevice::DeviceType::TouchScreen,
                                QInputDevice::DeviceType::TouchPad, QInputDevice::DeviceType::Stylus})
            QVERIFY(devices.testFlag(type));
    }

    void mouseDragScrollsAndCancelsTheClickUnderIt()
    {
        Fixture f;
        // The press lands on the button at y 140 and the pointer ends 120 px higher, so the
        // content scrolls by exactly 120. The drag must also swallow the button's click and leave
        // it not pressed.
        drag(f.button, QPoint(50, 140), QPoint(50, 20));
        QCOMPARE(f.scrolled(), 120);
        QCOMPARE(f.clicks, 0);
        QVERIFY(!f.button->isDown());
    }

    void aClickWithoutMovingStillClicks()
    {
        Fixture f;
        // A press and release at one spot is no drag, so the button clicks once and nothing
        // scrolls.
        QTest::mouseClick(f.button, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(f.clicks, 1);
        QCOMPARE(f.scrolled(), 0);
    }

    void wheelStillScrolls()
    {
        Fixture f;
        const QPoint pos(100, 300);
        // An angle delta of -120 is one notch of the wheel toward the content's end, so the scroll
        // value must grow from 0.
        QWheelEvent wheel(QPointF(pos), QPointF(f.area.viewport()->mapToGlobal(pos)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.area.viewport(), &wheel);
        QVERIFY(f.scrolled() > 0);
    }
};

QTEST_MAIN(TestDesktopScrollBehavior)
#include "test_desktop_scroll_behavior.moc"
