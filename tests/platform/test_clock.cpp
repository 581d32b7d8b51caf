/*
 * Checks the hand-driven clock that TestEnv provides: single-shot timers, periodic timers and
 * coroutine sleeps fire only while advance() moves time, in due-time order, and are dropped with
 * their context object. Each test builds its own TestEnv, so the tests share no timers and no real
 * time passes. AnimController and Curve run on the same clock. An animation's value and status are
 * sampled after each advance, and its done() awaitable must resume on completion, on stop() and on
 * destruction, with flush() run before each count is read.
 */
#include "event_counter.h"
#include "test_env.h"

#include "platform/anim_controller.h"

#include <QTest>

class TestClock final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firesTimersInTimeOrder()
    {
        TestEnv env;
        QStringList fired;
        QObject owner;
        // Arming order here is b (300), a (100), periodic p (150), then c (300), so equal due
        // times can be told apart by the order they were armed in.
        env.clock().singleShot(&owner, 300, [&] { fired << QStringLiteral("b@%1").arg(env.clock().now()); });
        env.clock().singleShot(&owner, 100, [&] { fired << QStringLiteral("a@%1").arg(env.clock().now()); });
        env.clock().periodic(&owner, 150, [&] { fired << QStringLiteral("p@%1").arg(env.clock().now()); });
        // Equal due times fire in the order they were armed; the periodic one re-arms at 150.
        env.clock().singleShot(&owner, 300, [&] { fired << QStringLiteral("c@%1").arg(env.clock().now()); });
        // Tracing 450 ms: a fires at 100 and p at 150, which re-arms p for 300. At 300, b and c
        // were armed at the start, so they fire before p's re-arm. p then fires again at 450, and
        // its next run at 600 lies past the advance.
        env.clock().advance(450);
        QCOMPARE(fired, QStringList({"a@100", "p@150", "b@300", "c@300", "p@300", "p@450"}));
        QCOMPARE(env.clock().now(), 450);
    }

    void timerDiesWithItsContext()
    {
        TestEnv env;
        int fired = 0;
        auto* owner = new QObject;
        env.clock().periodic(owner, 10, [&] { ++fired; });
        // 35 ms fires the 10 ms timer at 10, 20 and 30. Deleting its owner must remove the timer,
        // so the next 100 ms add nothing and no timer is left counted.
        env.clock().advance(35);
        delete owner;
        env.clock().advance(100);
        QCOMPARE(fired, 3);
        QCOMPARE(env.clock().activeTimerCount(), 0);
    }

    void timerStartedInsideACallbackRunsInTheSameAdvance()
    {
        TestEnv env;
        QList<qint64> at;
        QObject owner;
        env.clock().singleShot(&owner, 100, [&] {
            at << env.clock().now();
            // Armed at now() = 100, this timer is due at 150, inside the same 200 ms advance.
            // advance() must therefore see timers added by callbacks while it runs, not only those
            // armed before it began.
            env.clock().singleShot(&owner, 50, [&] { at << env.clock().now(); });
        });
        env.clock().advance(200);
        QCOMPARE(at, QList<qint64>({100, 150}));
    }

    void sleepResumesAfterItsDelay()
    {
        TestEnv env;
        qint64 resumedAt = -1;
        auto task = [&]() -> QCoro::Task<> {
            co_await env.clock().sleep(18000);
            resumedAt = env.clock().now();
        };
        // The task runs up to its first co_await, so the sleep is armed before the first advance.
        auto running = task();
        // One millisecond short of the delay the task is still suspended. The final millisecond
        // resumes it with now() at exactly 18000.
        env.clock().advance(17999);
        QCOMPARE(resumedAt, -1);
        env.clock().advance(1);
        QCOMPARE(resumedAt, 18000);
    }

    // A round polls its reels every 10 ms: sleeps, one after another and side by side, wake on
    // time without posting anything to the event loop (no deferred deletes, no queued calls).
    void sleepsPostNoEvents()
    {
        TestEnv env;
        const EventCounter deletes(QEvent::DeferredDelete);
        const EventCounter calls(QEvent::MetaCall);
        QList<qint64> polls;
        qint64 otherAt = -1;
        auto poller = [&]() -> QCoro::Task<> {
            // Each sleep is armed only when the previous one woke, so the polls land at 10, 20,
            // ... 300, and the 35 ms sleeper wakes between the third and fourth polls.
            for (int i = 0; i < 30; ++i) {
                co_await env.clock().sleep(10);
                polls << env.clock().now();
            }
        };
        auto other = [&]() -> QCoro::Task<> {
            co_await env.clock().sleep(35);
            otherAt = env.clock().now();
        };
        auto polling = poller();
        auto sleeping = other();
        env.clock().advance(300);
        QCOMPARE(polls.size(), 30);
        QCOMPARE(polls.first(), 10);
        QCOMPARE(polls.at(3), 40);
        QCOMPARE(polls.last(), 300);
        QCOMPARE(otherAt, 35);
        // Every sleep has been consumed by 300 ms, so no timer may remain armed.
        QCOMPARE(env.clock().activeTimerCount(), 0);
        QCOMPARE(deletes.count(), 0);
        QCOMPARE(calls.count(), 0);
    }

    void animControllerRunsForwardAndReverseWithTheirDurations()
    {
        TestEnv env;
        platform::AnimController anim(env.clock(), 1000);
        // Reverse gets its own 200 ms duration, separate from the 1000 ms given to the
        // constructor.
        anim.setReverseDuration(200);
        anim.forward();
        env.clock().advance(496);
        QVERIFY(qAbs(anim.value() - 0.5) < 0.02);
        // 600 ms more runs past the 1000 ms end, and the value must stop at exactly 1.0 rather
        // than overshoot.
        env.clock().advance(600);
        QCOMPARE(anim.value(), 1.0);
        QCOMPARE(anim.status(), platform::AnimController::Status::Completed);
        anim.reverse();
        // 208 ms covers the 200 ms reverse duration, far short of the 1000 ms forward one, so
        // reaching 0.0 shows that reverse uses its own duration.
        env.clock().advance(208);
        QCOMPARE(anim.value(), 0.0);
        QCOMPARE(anim.status(), platform::AnimController::Status::Dismissed);
    }

    void animCompletionIsAwaitableAndCompletesOnStopAndDestruction()
    {
        TestEnv env;
        int completed = 0;
        auto waitFor = [&](platform::AnimController* anim) -> QCoro::Task<> {
            co_await anim->done();
            ++completed;
        };
        platform::AnimController finishing(env.clock(), 100);
        finishing.forward();
        auto a = waitFor(&finishing);
        auto* stopped = new platform::AnimController(env.clock(), 1000);
        stopped->forward();
        auto b = waitFor(stopped);
        auto* destroyed = new platform::AnimController(env.clock(), 1000);
        destroyed->forward();
        auto c = waitFor(destroyed);

        // 120 ms ends only the 100 ms animation. The two 1000 ms animations are still running, so
        // exactly one waiter has resumed.
        env.clock().advance(120);
        QCOMPARE(completed, 1);
        // stop() ends the animation early, and its awaiting coroutine must still resume; flush()
        // is run before the count is checked.
        stopped->stop();
        env.clock().flush();
        QCOMPARE(completed, 2);
        // Destroying a running controller must also resume its waiter rather than leave it
        // suspended.
        delete destroyed;
        env.clock().flush();
        QCOMPARE(completed, 3);
        // The stopped controller is freed only after its waiter has already resumed.
        delete stopped;
    }

    void curvesFollowTheirBezier_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("linear");
        QTest::addColumn<double>("easeIn");
        QTest::newRow("start") << 0.0 << 0.0 << 0.0;
        // Linear maps t to itself. easeIn lags below it at the midpoint and meets it at both ends.
        QTest::newRow("half") << 0.5 << 0.5 << 0.3153;
        QTest::newRow("end") << 1.0 << 1.0 << 1.0;
    }
    void curvesFollowTheirBezier()
    {
        QFETCH(double, t);
        QFETCH(double, linear);
        QFETCH(double, easeIn);
        QVERIFY(qAbs(platform::Curve::linear().transform(t) - linear) < 1e-4);
        // The easeIn expectation is given to four digits, so its tolerance is looser than the one
        // for linear.
        QVERIFY(qAbs(platform::Curve::easeIn().transform(t) - easeIn) < 1e-3);
    }
};

// The test needs no GUI, so Qt Test's GUI-less main creates only a core application; the moc
// include is required because a Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
