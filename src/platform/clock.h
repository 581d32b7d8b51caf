#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <vector>

namespace platform {

// A timer owned by a context object; it dies with its parent like a QTimer.
class Timer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Timer() override = default;

    virtual void start(int ms) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual bool isSingleShot() const = 0;
    virtual int interval() const = 0;

Q_SIGNALS:
    void timeout();
};

class Clock;

// co_await clock.sleep(ms): resumes on the event loop once ms have passed on that clock.
class SleepAwaiter {
public:
    SleepAwaiter(Clock& clock, int ms) : m_clock(clock), m_ms(ms) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    Clock& m_clock;
    int m_ms;
};

// Every duration, delay and deadline of the app goes through this clock, so tests can run it virtually.
class Clock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Clock() override = default;

    // Monotonic milliseconds since an arbitrary origin.
    virtual qint64 now() const = 0;

    // A stopped timer owned by parent (or by the clock when parent is null).
    virtual Timer* createTimer(QObject* parent) = 0;

    // Runs fn once after ms, unless context is destroyed first. The returned timer may be stopped.
    Timer* singleShot(QObject* context, int ms, std::function<void()> fn);
    // Runs fn every ms until the returned timer is stopped or context is destroyed.
    Timer* periodic(QObject* context, int ms, std::function<void()> fn);

    SleepAwaiter sleep(int ms) { return SleepAwaiter(*this, ms); }

private:
    friend class SleepAwaiter;
    void resumeAfter(int ms, std::coroutine_handle<> handle);

    // Sleeps' timers, stopped, kept for the next sleep: a one-shot timer made per sleep is
    // deleted later, one posted event per wake-up, and a round polls every 10 ms.
    std::vector<Timer*> m_idleSleepTimers;
};

// The production clock: QTimer with Qt::PreciseTimer and a monotonic QElapsedTimer.
class RealClock final : public Clock {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RealClock)
public:
    explicit RealClock(QObject* parent = nullptr);
    ~RealClock() override;

    qint64 now() const override;
    Timer* createTimer(QObject* parent) override;

private:
    struct Private;
    Private* m_d;
};

} // namespace platform
