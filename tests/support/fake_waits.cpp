/*
 * Each awaited sleep queues a shared Wait and starts a single-shot timer on the virtual clock. The
 * Wait is resumed by whichever of three paths comes first: that timer, the destruction of
 * cancelWith, or the owner's destructor. Only the timer path sets passed to true. Each path first
 * takes the Wait out of m_waits, so the later paths find nothing left to resume.
 */
#include "fake_waits.h"

#include "virtual_clock.h"

#include <algorithm>

struct FakeWaits::Wait {
    std::coroutine_handle<> handle;
    bool* passed = nullptr;
    QPointer<platform::Timer> timer;
};

void FakeWaits::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    auto wait = std::make_shared<Wait>();
    wait->handle = handle;
    // The Awaiter lives in the suspended coroutine's frame until it resumes, so this pointer stays
    // valid for every resume path.
    wait->passed = &m_passed;
    FakeWaits& owner = m_owner;
    owner.m_waits.push_back(wait);
    wait->timer = owner.m_clock.singleShot(&owner.m_clock, m_ms, [&owner, wait] {
        owner.m_waits.remove(wait);
        *wait->passed = true;
        wait->handle.resume();
    });
    if (m_cancelWith)
        QObject::connect(m_cancelWith, &QObject::destroyed, wait->timer,
                         [&owner, wait] { owner.cutShort(wait); });
}

void FakeWaits::cutShort(const std::shared_ptr<Wait>& wait)
{
    // A wait the timer or destructor already resumed is gone from the list; resuming it again is
    // skipped here.
    if (std::find(m_waits.begin(), m_waits.end(), wait) == m_waits.end())
        return;
    m_waits.remove(wait);
    wait->timer->stop();
    wait->timer->deleteLater();
    wait->handle.resume();
}

FakeWaits::~FakeWaits()
{
    m_closed = true;
    // Resumed calls may start new ones; those finish at once (await_ready).
    while (!m_waits.empty()) {
        const std::shared_ptr<Wait> wait = m_waits.front();
        m_waits.pop_front();
        // passed stays false here, so await_resume reports the call as cut short.
        delete wait->timer.data();
        wait->handle.resume();
    }
}
