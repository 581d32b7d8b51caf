/*
 * Solves easing curves and drives a value between 0 and 1 over time read from a Clock. forward,
 * reverse and repeat all go through run, which records the endpoints, start and length and
 * schedules one lazily made timer. tick then advances the value, starts the next repeat leg, or
 * settles and emits finished. Without a valueChanged listener the timer fires only at the run's
 * end and value() is computed from the clock. Coroutines awaiting done() are resumed through the
 * event loop.
 */
#include "platform/anim_controller.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>
#include <cmath>

namespace platform {

double Curve::transform(double t) const
{
    t = std::clamp(t, 0.0, 1.0);
    // Linear curves and the exact ends need no solving; the clamp keeps t inside the curve's
    // domain.
    if (m_linear || t == 0.0 || t == 1.0)
        return t;
    // Solve x(s) = t for the Bézier parameter s by Newton's method with a bisection fallback.
    const auto bezier = [](double a, double b, double s) {
        const double inv = 1.0 - s;
        return 3 * inv * inv * s * a + 3 * inv * s * s * b + s * s * s;
    };
    const auto slope = [](double a, double b, double s) {
        const double inv = 1.0 - s;
        // This derivative of the coordinate with respect to s is the divisor of each Newton step.
        return 3 * inv * inv * a + 6 * inv * s * (b - a) + 3 * s * s * (1.0 - b);
    };
    double s = t;
    for (int i = 0; i < 8; ++i) {
        const double x = bezier(m_x1, m_x2, s) - t;
        const double d = slope(m_x1, m_x2, s);
        if (std::abs(x) < 1e-7)
            return bezier(m_y1, m_y2, s);
        // A near-flat slope would make the Newton step overshoot, so bisection takes over.
        if (std::abs(d) < 1e-6)
            break;
        s -= x / d;
    }
    // Bisection assumes x(s) rises with s; 40 halvings narrow the interval to about 1e-12.
    double lo = 0.0, hi = 1.0;
    s = t;
    for (int i = 0; i < 40; ++i) {
        const double x = bezier(m_x1, m_x2, s);
        if (std::abs(x - t) < 1e-7)
            break;
        (x < t ? lo : hi) = s;
        s = (lo + hi) / 2.0;
    }
    return bezier(m_y1, m_y2, s);
}

AnimController::AnimController(Clock& clock, int durationMs, QObject* parent)
    : QObject(parent), m_clock(clock), m_durationMs(durationMs)
{
}

AnimController::~AnimController()
{
    if (m_ticker)
        delete m_ticker.data();
    // Waiters are still resumed, so a coroutine awaiting done() does not hang when the controller
    // dies.
    releaseWaiters();
}

bool AnimController::isAnimating() const
{
    return m_ticker && m_ticker->isActive();
}

double AnimController::value() const
{
    // Without a listener, m_value stays at the run's start until the final tick, so the live
    // position is computed instead.
    return isAnimating() && !wantsFrames() ? valueNow() : m_value;
}

bool AnimController::wantsFrames() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&AnimController::valueChanged));
}

double AnimController::valueNow() const
{
    // Example: a 300 ms run started at 1000 and read at 1150 gives progress 0.5. m_runMs is
    // positive while running, because run returns early otherwise.
    const double progress = std::min(1.0, static_cast<double>(m_clock.now() - m_startedAt) / m_runMs);
    return m_from + (m_to - m_from) * progress;
}

void AnimController::scheduleTick()
{
    if (wantsFrames()) {
        // Restarting a running frame timer would push the next tick back, so it restarts only when
        // stopped or set to the end-of-run interval.
        if (!m_ticker->isActive() || m_ticker->interval() != kFrameMs)
            m_ticker->start(kFrameMs);
        return;
    }
    const qint64 left = m_runMs - (m_clock.now() - m_startedAt);
    // If the timer fires before the end, tick schedules again for what is left.
    m_ticker->start(static_cast<int>(std::max<qint64>(1, left)));
}

void AnimController::connectNotify(const QMetaMethod& signal)
{
    // A listener that comes while a run goes on gets its frames from now.
    if (signal == QMetaMethod::fromSignal(&AnimController::valueChanged) && isAnimating()) {
        // Catches m_value up to the clock before frame ticks begin.
        m_value = valueNow();
        scheduleTick();
    }
}

void AnimController::setValue(double v)
{
    if (m_ticker)
        m_ticker->stop();
    m_repeat = false;
    v = std::clamp(v, 0.0, 1.0);
    // Values strictly between 0 and 1 keep the current status.
    const Status status = v <= 0.0 ? Status::Dismissed : (v >= 1.0 ? Status::Completed : m_status);
    settle(v, status);
    releaseWaiters();
}

void AnimController::forward(std::optional<double> from)
{
    m_repeat = false;
    if (from)
        m_value = std::clamp(*from, 0.0, 1.0);
    run(m_value, 1.0, m_durationMs);
}

void AnimController::reverse(std::optional<double> from)
{
    m_repeat = false;
    if (from)
        m_value = std::clamp(*from, 0.0, 1.0);
    run(m_value, 0.0, m_reverseDurationMs >= 0 ? m_reverseDurationMs : m_durationMs);
}

void AnimController::repeat(bool reverse)
{
    m_repeat = true;
    m_repeatReverse = reverse;
    // With a zero duration, run settles at 1 at once and, since m_repeat is set, neither releases
    // waiters nor emits finished.
    run(0.0, 1.0, m_durationMs);
    m_repeat = true;
}

void AnimController::stop()
{
    m_repeat = false;
    if (m_ticker)
        m_ticker->stop();
    releaseWaiters();
}

void AnimController::reset()
{
    stop();
    // stop leaves the value in place; settle then moves it to 0, emitting only the signals whose
    // values change.
    settle(0.0, Status::Dismissed);
}

void AnimController::run(double from, double to, int ms)
{
    m_from = from;
    m_to = to;
    m_startedAt = m_clock.now();
    const double span = std::abs(to - from);
    // Time scales with distance: from 0.25 to 1 with ms 400 gives lround(400 × 0.75) = 300 ms. A
    // negative ms counts as 0.
    m_runMs = static_cast<int>(std::lround(std::max(0, ms) * span));
    const Status status = to >= from ? Status::Forward : Status::Reverse;
    if (m_runMs <= 0) {
        // A zero-length run finishes on the spot without a timer; only a target of 1 counts as
        // Completed.
        settle(to, to >= 1.0 ? Status::Completed : Status::Dismissed);
        if (!m_repeat) {
            releaseWaiters();
            Q_EMIT finished();
        }
        return;
    }
    if (m_status != status) {
        m_status = status;
        Q_EMIT statusChanged(m_status);
    }
    if (!m_ticker) {
        m_ticker = m_clock.createTimer(this);
        m_ticker->setSingleShot(false);
        connect(m_ticker, &Timer::timeout, this, &AnimController::tick);
    }
    // Stopping first means the first tick of the new run is timed from now.
    m_ticker->stop();
    scheduleTick();
}

void AnimController::tick()
{
    const qint64 elapsed = m_clock.now() - m_startedAt;
    const double progress = std::min(1.0, static_cast<double>(elapsed) / m_runMs);
    const double v = m_from + (m_to - m_from) * progress;
    if (progress < 1.0) {
        if (v != m_value) {
            m_value = v;
            Q_EMIT valueChanged(m_value);
        }
        scheduleTick();
        return;
    }
    if (m_repeat) {
        // In reverse repeats, a leg that reached 1 turns back to 0. Any other leg restarts from 0,
        // and each leg keeps the first run's m_runMs.
        const bool back = m_repeatReverse && m_to >= 1.0;
        m_value = m_to;
        Q_EMIT valueChanged(m_value);
        const double from = back ? 1.0 : 0.0;
        const double to = back ? 0.0 : 1.0;
        m_from = from;
        m_to = to;
        m_startedAt = m_clock.now();
        // The jump back to the leg's start is not emitted; the next tick reports the new position.
        m_value = from;
        scheduleTick();
        return;
    }
    m_ticker->stop();
    settle(m_to, m_to >= 1.0 ? Status::Completed : Status::Dismissed);
    releaseWaiters();
    Q_EMIT finished();
}

void AnimController::settle(double value, Status status)
{
    if (value != m_value) {
        m_value = value;
        Q_EMIT valueChanged(m_value);
    }
    if (status != m_status) {
        m_status = status;
        Q_EMIT statusChanged(m_status);
    }
}

void AnimController::releaseWaiters()
{
    if (m_waiters.isEmpty())
        return;
    // The list is emptied before resuming, so anything that awaits again belongs to a later
    // release.
    const auto waiters = std::exchange(m_waiters, {});
    // Resumed from the event loop so a waiter never runs inside our own call stack.
    for (const auto handle : waiters)
        QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}

void AnimController::DoneAwaiter::await_suspend(std::coroutine_handle<> handle)
{
    // This is reached only when await_ready saw a live, running controller.
    m_controller->m_waiters.append(handle);
}

} // namespace platform
