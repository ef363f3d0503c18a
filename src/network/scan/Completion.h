#pragma once

#include "network/scan/ResumeGate.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <mutex>
#include <optional>

namespace ombrevalte {

// A one-shot result that a coroutine on the main thread awaits. Any thread may report; only the
// first report counts (a `ResumeGate`), and the waiting coroutine is always resumed from the
// main event loop, never from inside `report`.
template <typename T> class Completion {
    struct State {
        ResumeGate gate;
        std::mutex mutex;
        std::optional<T> value;
        std::coroutine_handle<> waiter;
    };

public:
    Completion() : m_state(std::make_shared<State>()) {}

    bool report(T value) const
    {
        if (!m_state->gate.claim())
            return false;
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->value = std::move(value);
            waiter = std::exchange(m_state->waiter, nullptr);
        }
        // Without an application (a worker finishing during shutdown) nobody waits any more.
        if (waiter && QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
        return true;
    }

    // Like `report`, but resumes the waiting coroutine inside this call. Main thread only, and
    // only where the caller is ready for the waiter to run on its stack (cancellation, teardown).
    bool reportNow(T value) const
    {
        if (!m_state->gate.claim())
            return false;
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->value = std::move(value);
            waiter = std::exchange(m_state->waiter, nullptr);
        }
        if (waiter)
            waiter.resume();
        return true;
    }

    bool isReported() const { return m_state->gate.isUsed(); }

    struct Awaiter {
        std::shared_ptr<State> state;

        bool await_ready() const
        {
            std::lock_guard lock(state->mutex);
            return state->value.has_value();
        }
        bool await_suspend(std::coroutine_handle<> handle)
        {
            std::lock_guard lock(state->mutex);
            if (state->value.has_value())
                return false;
            state->waiter = handle;
            return true;
        }
        T await_resume() { return std::move(*state->value); }
    };

    // Awaited once, by one coroutine.
    Awaiter wait() const { return Awaiter{m_state}; }

private:
    std::shared_ptr<State> m_state;
};

} // namespace ombrevalte
