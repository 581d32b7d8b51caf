/*
 * Completion's copies share one CompletionState through a shared pointer, so a completion made on
 * any copy is seen by all of them. complete() stores the first result and posts each registered
 * callback to its context and each suspended coroutine to the application object, so none runs
 * inside the call that completed it. A then() made after completion posts its callback at once. A
 * co_await on a finished completion does not suspend.
 */
#include "shell/completion.h"

#include <QCoreApplication>

struct CompletionState {
    bool done = false;
    QVariant result;
    QList<std::coroutine_handle<>> waiters;
    QList<std::pair<QPointer<QObject>, std::function<void(const QVariant&)>>> callbacks;
};

namespace {
void post(QObject* context, std::function<void()> fn)
{
    // A queued invocation runs fn later from the context's event loop, never inside this call.
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}
} // namespace

Completion::Completion() : m_state(std::make_shared<CompletionState>()) {}

bool Completion::isDone() const
{
    return m_state->done;
}

QVariant Completion::result() const
{
    return m_state->result;
}

void Completion::then(QObject* context, std::function<void(const QVariant&)> fn) const
{
    if (!context || !fn)
        return;
    if (m_state->done) {
        post(context, [fn = std::move(fn), result = m_state->result] { fn(result); });
        return;
    }
    m_state->callbacks.append({QPointer<QObject>(context), std::move(fn)});
}

void Completion::complete(const QVariant& result) const
{
    if (m_state->done)
        return;
    m_state->done = true;
    m_state->result = result;
    // Taking the lists out empties the state, so each callback and each waiter is posted exactly
    // once.
    const auto callbacks = std::exchange(m_state->callbacks, {});
    for (const auto& [context, fn] : callbacks) {
        // A posted call to a destroyed context is dropped by Qt; a context gone already is skipped here.
        if (context)
            post(context.data(), [fn, result] { fn(result); });
    }
    const auto waiters = std::exchange(m_state->waiters, {});
    for (const auto handle : waiters)
        post(QCoreApplication::instance(), [handle] { handle.resume(); });
}

bool Completion::Awaiter::await_ready() const noexcept
{
    return m_state->done;
}

// Resumed only by complete(), through a queued call; a completion that never ends leaves the
// coroutine suspended.
void Completion::Awaiter::await_suspend(std::coroutine_handle<> handle)
{
    m_state->waiters.append(handle);
}

QVariant Completion::Awaiter::await_resume() const
{
    return m_state->result;
}
