#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <optional>

namespace platform {

class Clock;
class Timer;

// An easing curve given as a CSS-like cubic Bézier through (0,0), (x1,y1), (x2,y2), (1,1).
class Curve {
public:
    constexpr Curve() = default;
    constexpr Curve(double x1, double y1, double x2, double y2) : m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_linear(false) {}

    static constexpr Curve linear() { return Curve(); }
    static constexpr Curve ease() { return {0.25, 0.1, 0.25, 1.0}; }
    static constexpr Curve easeIn() { return {0.42, 0.0, 1.0, 1.0}; }
    static constexpr Curve easeOut() { return {0.0, 0.0, 0.58, 1.0}; }
    static constexpr Curve easeInOut() { return {0.42, 0.0, 0.58, 1.0}; }
    static constexpr Curve fastOutSlowIn() { return {0.4, 0.0, 0.2, 1.0}; }
    static constexpr Curve easeOutBack() { return {0.175, 0.885, 0.32, 1.275}; }
    static constexpr Curve easeInCubic() { return {0.55, 0.055, 0.675, 0.19}; }
    static constexpr Curve easeOutCubic() { return {0.215, 0.61, 0.355, 1.0}; }
    static constexpr Curve easeInOutCubic() { return {0.645, 0.045, 0.355, 1.0}; }

    // Maps progress t in [0, 1] to the eased value.
    double transform(double t) const;

private:
    double m_x1 = 0, m_y1 = 0, m_x2 = 1, m_y2 = 1;
    bool m_linear = true;
};

// An animation controller: a value from 0 to 1 driven by the Clock.
// Completion is awaitable and also completes when the controller is stopped or destroyed.
// It ticks every frame only while something listens to valueChanged; otherwise value() is read
// from the clock and the controller wakes only at the end of each run.
class AnimController final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AnimController)
public:
    enum class Status { Dismissed, Forward, Reverse, Completed };
    static constexpr int kFrameMs = 16;

    AnimController(Clock& clock, int durationMs, QObject* parent = nullptr);
    ~AnimController() override;

    void setDuration(int ms) { m_durationMs = ms; }
    int duration() const { return m_durationMs; }
    // Reverse runs take this duration when set (>= 0), else the forward one.
    void setReverseDuration(int ms) { m_reverseDurationMs = ms; }

    double value() const;
    void setValue(double v);
    Status status() const { return m_status; }
    bool isAnimating() const;

    void forward(std::optional<double> from = std::nullopt);
    void reverse(std::optional<double> from = std::nullopt);
    // Runs again and again from 0 to 1 (and back when reverse is true) until stopped.
    void repeat(bool reverse = false);
    void stop();
    void reset();

    // co_await controller.done(): resumes when the current run completes, stops, or the controller dies.
    class DoneAwaiter {
    public:
        explicit DoneAwaiter(AnimController* c) : m_controller(c) {}
        bool await_ready() const noexcept { return !m_controller || !m_controller->isAnimating(); }
        void await_suspend(std::coroutine_handle<> handle);
        void await_resume() const noexcept {}

    private:
        QPointer<AnimController> m_controller;
    };
    DoneAwaiter done() { return DoneAwaiter(this); }

Q_SIGNALS:
    void valueChanged(double value);
    void statusChanged(Status status);
    void finished();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    void run(double from, double to, int ms);
    void tick();
    bool wantsFrames() const;
    // The value the running run has reached by now.
    double valueNow() const;
    // The next tick: the next frame while listened to, else the run's end.
    void scheduleTick();
    void settle(double value, Status status);
    void releaseWaiters();

    Clock& m_clock;
    int m_durationMs;
    int m_reverseDurationMs = -1;
    double m_value = 0.0;
    Status m_status = Status::Dismissed;
    QPointer<Timer> m_ticker;
    qint64 m_startedAt = 0;
    double m_from = 0.0;
    double m_to = 1.0;
    int m_runMs = 0;
    bool m_repeat = false;
    bool m_repeatReverse = false;
    QList<std::coroutine_handle<>> m_waiters;
};

} // namespace platform
