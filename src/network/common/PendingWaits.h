#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <qcoro/qcorotask.h>

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace ombrevalte {

// The waits of an owner's coroutines. `endAll` (the owner going away) resumes every coroutine
// waiting through here at once, inside that call, with no result: no coroutine frame is left
// suspended for good on a task that may never end, or on a resumption queued for a turn of the
// event loop that may never come. Copies share their waits. Main thread only.
class PendingWaits {
public:
    template <typename T> using Result = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    PendingWaits() : m_state(std::make_shared<State>()) {}

    // The task's result, or none when the waits were ended first. The task itself runs on
    // regardless; its result is then dropped.
    template <typename T> QCoro::Task<std::optional<Result<T>>> until(QCoro::Task<T> task) const
    {
        return untilEnded<T>(m_state, std::move(task));
    }

    void endAll() const
    {
        m_state->ended = true;
        auto enders = std::exchange(m_state->enders, {});
        for (auto &entry : enders)
            entry.second();
    }

    bool isEnded() const { return m_state->ended; }
    int pendingCount() const { return int(m_state->enders.size()); }

private:
    struct State {
        bool ended = false;
        quint64 nextId = 0;
        std::map<quint64, std::function<void()>> enders;
    };

    // One wait: its result, and whether its coroutine has been resumed. A result that arrives
    // resumes the waiter on a later turn of the event loop, unless the waits end first: then it
    // is resumed at once, even when a result is already on its way.
    template <typename R> struct Slot {
        std::optional<R> value;
        bool ended = false;
        bool resumed = false;
        std::coroutine_handle<> waiter;

        static void resume(const std::shared_ptr<Slot> &slot)
        {
            if (slot->resumed || !slot->waiter)
                return;
            slot->resumed = true;
            std::exchange(slot->waiter, nullptr).resume();
        }

        static void deliver(const std::shared_ptr<Slot> &slot, R result)
        {
            if (slot->ended || slot->value)
                return;
            slot->value = std::move(result);
            if (slot->waiter && QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(), [slot] { resume(slot); }, Qt::QueuedConnection);
        }

        static void end(const std::shared_ptr<Slot> &slot)
        {
            if (slot->resumed)
                return;
            slot->ended = true;
            resume(slot);
        }
    };

    template <typename R> struct SlotAwaiter {
        std::shared_ptr<Slot<R>> slot;

        bool await_ready() const { return slot->value.has_value() || slot->ended; }
        void await_suspend(std::coroutine_handle<> handle) { slot->waiter = handle; }
        std::optional<R> await_resume()
        {
            slot->resumed = true;
            if (slot->ended)
                return std::nullopt;
            return std::move(slot->value);
        }
    };

    template <typename T>
    static QCoro::Task<> forward(QCoro::Task<T> task, std::shared_ptr<Slot<Result<T>>> slot)
    {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            Slot<Result<T>>::deliver(slot, std::monostate{});
        } else {
            T value = co_await task;
            Slot<Result<T>>::deliver(slot, std::move(value));
        }
    }

    template <typename T>
    static QCoro::Task<std::optional<Result<T>>> untilEnded(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        if (state->ended)
            co_return std::nullopt;
        auto slot = std::make_shared<Slot<Result<T>>>();
        const quint64 id = state->nextId++;
        state->enders.emplace(id, [slot] { Slot<Result<T>>::end(slot); });
        {
            // Dropped unfinished, the forwarding coroutine frees itself when the task ends.
            auto forwarding = forward<T>(std::move(task), slot);
        }
        // A local, not a temporary inside the co_await (GCC 12 destroys such temporaries twice).
        SlotAwaiter<Result<T>> awaiter{slot};
        std::optional<Result<T>> result = co_await awaiter;
        state->enders.erase(id);
        co_return result;
    }

    std::shared_ptr<State> m_state;
};

} // namespace ombrevalte
