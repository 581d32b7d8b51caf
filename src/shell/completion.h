#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <coroutine>
#include <functional>
#include <memory>

class DialogHost;
class Navigator;
struct CompletionState;

// The end of a page or dialog, with its result (invalid when it ended without one).
// Copies share one state. Waiters and callbacks always run from the event loop, never inside
// the navigation or dialog call that ended it.
class Completion final {
public:
    Completion();

    bool isDone() const;
    QVariant result() const;

    // Runs fn(result) once done, unless context is destroyed first.
    void then(QObject* context, std::function<void(const QVariant&)> fn) const;

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<CompletionState> state) : m_state(std::move(state)) {}
        bool await_ready() const noexcept;
        void await_suspend(std::coroutine_handle<> handle);
        QVariant await_resume() const;

    private:
        std::shared_ptr<CompletionState> m_state;
    };
    // QVariant result = co_await completion;
    Awaiter operator co_await() const { return Awaiter(m_state); }

private:
    friend class DialogHost;
    friend class Navigator;
    // The first call wins; later ones are ignored.
    void complete(const QVariant& result) const;

    std::shared_ptr<CompletionState> m_state;
};
