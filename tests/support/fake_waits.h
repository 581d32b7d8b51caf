#pragma once

#include <QPointer>

#include <coroutine>
#include <list>
#include <memory>

class VirtualClock;

namespace platform {
class Timer;
}

// The virtual delays of a fake's calls, which the fake cuts short when it goes: a call still
// waiting then finishes as failed instead of leaving its coroutine, and every caller's frame,
// suspended for good.
class FakeWaits final {
public:
    explicit FakeWaits(VirtualClock& clock) : m_clock(clock) {}
    ~FakeWaits();
    FakeWaits(const FakeWaits&) = delete;
    FakeWaits& operator=(const FakeWaits&) = delete;

    struct Wait;
    class Awaiter {
    public:
        Awaiter(FakeWaits& owner, int ms, QObject* cancelWith = nullptr)
            : m_owner(owner), m_ms(ms), m_cancelWith(cancelWith)
        {
        }
        bool await_ready() const noexcept { return m_owner.m_closed; }
        void await_suspend(std::coroutine_handle<> handle);
        // True once the delay has passed; false when it was cut short.
        bool await_resume() const noexcept { return m_passed; }

    private:
        FakeWaits& m_owner;
        int m_ms;
        QPointer<QObject> m_cancelWith;
        bool m_passed = false;
    };
    // bool passed = co_await waits.sleep(ms);
    Awaiter sleep(int ms) { return Awaiter(*this, ms); }
    // The same, cut short (false) as soon as cancelWith is destroyed.
    Awaiter sleep(int ms, QObject* cancelWith) { return Awaiter(*this, ms, cancelWith); }

private:
    void cutShort(const std::shared_ptr<Wait>& wait);

    VirtualClock& m_clock;
    std::list<std::shared_ptr<Wait>> m_waits;
    bool m_closed = false;
};
