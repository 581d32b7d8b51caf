#pragma once

#include "platform/clock.h"

#include <QList>
#include <QPointer>

#include <functional>

class VirtualTimer;

// A clock that only moves when told: advance() fires due timers in time order and delivers
// posted events between them, so long waits are tested in microseconds.
class VirtualClock final : public platform::Clock {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VirtualClock)
public:
    explicit VirtualClock(QObject* parent = nullptr);
    ~VirtualClock() override;

    qint64 now() const override { return m_now; }
    platform::Timer* createTimer(QObject* parent) override;

    // Moves time forward by ms, firing every timer that falls due on the way.
    void advance(qint64 ms);
    // Delivers posted events (queued calls, deferred deletes) without moving time.
    void flush();
    // Advances until done() holds or maxMs have passed; false on time-out. Jumps from timer to timer.
    bool runUntil(const std::function<bool()>& done, qint64 maxMs = 600'000);
    // Milliseconds until the next active timer, or -1 when none is active.
    qint64 nextDueIn() const;
    int activeTimerCount() const;

private:
    friend class VirtualTimer;
    VirtualTimer* nextDue(qint64 limit) const;
    void forget(VirtualTimer* timer);

    qint64 m_now = 0;
    quint64 m_sequence = 0;
    QList<VirtualTimer*> m_timers;
};

class VirtualTimer final : public platform::Timer {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VirtualTimer)
public:
    VirtualTimer(VirtualClock& clock, QObject* parent);
    ~VirtualTimer() override;

    void start(int ms) override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    void setSingleShot(bool singleShot) override { m_singleShot = singleShot; }
    bool isSingleShot() const override { return m_singleShot; }
    int interval() const override { return m_interval; }

private:
    friend class VirtualClock;
    QPointer<VirtualClock> m_clock;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_active = false;
    qint64 m_due = 0;
    quint64 m_sequence = 0;
};
