/*
 * Supplies the Clock's shared timer helpers, built only on the abstract Timer, and the production
 * clock, whose timers wrap a QTimer. Coroutine sleeps borrow one-shot timers from an idle pool and
 * return them on firing. singleShot timers delete themselves after running fn, and periodic ones
 * run until stopped or their parent dies. RealClock counts now() from its construction.
 */
#include "platform/clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform {

namespace {

class RealTimer final : public Timer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RealTimer)
public:
    explicit RealTimer(QObject* parent) : Timer(parent)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, &Timer::timeout);
    }
    // A negative interval is clamped to 0, so start(-5) fires on the next event-loop pass, as
    // start(0) would.
    void start(int ms) override { m_timer.start(std::max(0, ms)); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }
    void setSingleShot(bool singleShot) override { m_timer.setSingleShot(singleShot); }
    bool isSingleShot() const override { return m_timer.isSingleShot(); }
    int interval() const override { return m_timer.interval(); }

private:
    QTimer m_timer;
};

} // namespace

void SleepAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    m_clock.resumeAfter(m_ms, handle);
}

void Clock::resumeAfter(int ms, std::coroutine_handle<> handle)
{
    Timer* timer = nullptr;
    if (m_idleSleepTimers.empty()) {
        timer = createTimer(this);
        timer->setSingleShot(true);
    } else {
        timer = m_idleSleepTimers.back();
        m_idleSleepTimers.pop_back();
    }
    // Back among the idle ones before the coroutine runs on, which may sleep again at once.
    connect(
        timer, &Timer::timeout, this,
        [this, timer, handle] {
            m_idleSleepTimers.push_back(timer);
            handle.resume();
        },
        Qt::SingleShotConnection);
    // The connection is single-shot, so a reused timer resumes only this sleep's handle and never
    // an earlier one.
    timer->start(ms);
}

Timer* Clock::singleShot(QObject* context, int ms, std::function<void()> fn)
{
    Timer* timer = createTimer(context ? context : this);
    timer->setSingleShot(true);
    // The timer is the connection's context, so fn never runs after the timer is gone. deleteLater
    // defers the deletion, so the timer can schedule its own removal from inside its timeout.
    connect(timer, &Timer::timeout, timer, [timer, fn = std::move(fn)] {
        timer->deleteLater();
        fn();
    });
    timer->start(ms);
    return timer;
}

Timer* Clock::periodic(QObject* context, int ms, std::function<void()> fn)
{
    Timer* timer = createTimer(context ? context : this);
    timer->setSingleShot(false);
    connect(timer, &Timer::timeout, timer, std::move(fn));
    timer->start(ms);
    return timer;
}

struct RealClock::Private {
    QElapsedTimer elapsed;
};

RealClock::RealClock(QObject* parent) : Clock(parent), m_d(new Private)
{
    m_d->elapsed.start();
}

RealClock::~RealClock()
{
    delete m_d;
}

qint64 RealClock::now() const
{
    return m_d->elapsed.elapsed();
}

Timer* RealClock::createTimer(QObject* parent)
{
    // A null parent makes the clock the owner, so the timer still has one.
    return new RealTimer(parent ? parent : this);
}

} // namespace platform

#include "clock.moc"
