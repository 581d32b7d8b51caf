/*
 * Implements a clock that moves only when told to. Each timer created through it joins the clock's
 * list, and start() only records a due time and a sequence number taken from the clock. advance()
 * and runUntil() repeatedly pick the earliest active timer, move the current time to it, rearm or
 * deactivate it, and emit its timeout. After each firing they drain the global thread pool and
 * posted events before looking again. The clock and its timers clear their links to each other on
 * destruction, so either may be destroyed first.
 */
#include "virtual_clock.h"

#include "generous_wait.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThreadPool>

#include <algorithm>
#include <limits>

VirtualClock::VirtualClock(QObject* parent) : platform::Clock(parent) {}

VirtualClock::~VirtualClock()
{
    for (VirtualTimer* timer : std::as_const(m_timers))
        timer->m_clock = nullptr;
}

platform::Timer* VirtualClock::createTimer(QObject* parent)
{
    return new VirtualTimer(*this, parent ? parent : this);
}

void VirtualClock::flush()
{
    // Eight rounds let events posted while handling earlier events, or by finished worker tasks,
    // be delivered as well.
    for (int round = 0; round < 8; ++round) {
        // Work handed to worker threads finishes before time moves on, so results arrive in
        // virtual-time order whatever the machine's load.
        QThreadPool::globalInstance()->waitForDone(kGenerousWaitMs);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// Picks the active timer with the smallest due time not past limit. Equal due times go to the
// lower sequence, that is, the timer started or rearmed first.
VirtualTimer* VirtualClock::nextDue(qint64 limit) const
{
    VirtualTimer* best = nullptr;
    for (VirtualTimer* timer : m_timers) {
        if (!timer->m_active || timer->m_due > limit)
            continue;
        if (!best || timer->m_due < best->m_due ||
            (timer->m_due == best->m_due && timer->m_sequence < best->m_sequence))
            best = timer;
    }
    return best;
}

void VirtualClock::advance(qint64 ms)
{
    // A negative ms counts as zero, so time never runs backwards.
    const qint64 target = m_now + std::max<qint64>(0, ms);
    flush();
    while (VirtualTimer* timer = nextDue(target)) {
        m_now = std::max(m_now, timer->m_due);
        if (timer->m_singleShot) {
            timer->m_active = false;
        } else {
            // A repeating timer with interval 0 is rearmed 1 ms on so the loop ends: started at
            // 100 with advance(3), it fires at 100, 101, 102 and 103.
            timer->m_due = m_now + std::max(1, timer->m_interval);
            timer->m_sequence = ++m_sequence;
        }
        // The rearm happens before the emit, so a slot that calls stop() or start() overrides it.
        Q_EMIT timer->timeout();
        flush();
    }
    // Time ends exactly at the target even when no timer lands on it.
    m_now = target;
    flush();
}

// Jumps straight from one due time to the next instead of stepping. A timer beyond the limit moves
// time only to the limit, then done() decides the result.
bool VirtualClock::runUntil(const std::function<bool()>& done, qint64 maxMs)
{
    const qint64 limit = m_now + maxMs;
    flush();
    while (!done()) {
        const qint64 wait = nextDueIn();
        if (wait < 0)
            return false; // nothing left that could make progress
        if (m_now + wait > limit) {
            advance(limit - m_now);
            return done();
        }
        advance(wait);
    }
    return true;
}

qint64 VirtualClock::nextDueIn() const
{
    VirtualTimer* timer = nextDue(std::numeric_limits<qint64>::max());
    return timer ? std::max<qint64>(0, timer->m_due - m_now) : -1;
}

int VirtualClock::activeTimerCount() const
{
    return static_cast<int>(std::count_if(m_timers.begin(), m_timers.end(),
                                          [](const VirtualTimer* t) { return t->m_active; }));
}

void VirtualClock::forget(VirtualTimer* timer)
{
    m_timers.removeAll(timer);
}

VirtualTimer::VirtualTimer(VirtualClock& clock, QObject* parent) : platform::Timer(parent), m_clock(&clock)
{
    clock.m_timers.append(this);
}

VirtualTimer::~VirtualTimer()
{
    if (m_clock)
        m_clock->forget(this);
}

// Restarting gives the timer a fresh sequence, so it fires after timers already due at the same
// moment. A timer whose clock is gone ignores start().
void VirtualTimer::start(int ms)
{
    if (!m_clock)
        return;
    m_interval = std::max(0, ms);
    m_due = m_clock->m_now + m_interval;
    m_sequence = ++m_clock->m_sequence;
    m_active = true;
}
