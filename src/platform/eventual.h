#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// A value that arrives once, awaited by at most one coroutine; the waiting one resumes inside
// set(). Held through a shared_ptr by the awaiting side and by whoever sets it.
template <typename T> struct Eventual {
    std::optional<T> value;
    std::coroutine_handle<> waiting;

    void set(T v)
    {
        if (value)
            return;
        value = std::move(v);
        if (auto handle = std::exchange(waiting, {}))
            handle.resume();
    }

    struct Awaiter {
        std::shared_ptr<Eventual> state;
        bool await_ready() const noexcept { return state->value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { state->waiting = handle; }
        void await_resume() const noexcept {}
    };
};

} // namespace platform
