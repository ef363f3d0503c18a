#pragma once

#include "network/scan/Completion.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace ombrevalte {

// The waits of an owner's coroutines. `endAll` (the owner going away) resumes every coroutine
// waiting through here at once, inside that call, with no result: no coroutine frame is left
// suspended for good on a task that may never end. Copies share their waits. Main thread only.
class PendingWaits
{
public:
    template<typename T>
    using Result = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    PendingWaits() : m_state(std::make_shared<State>()) {}

    // The task's result, or none when the waits were ended first. The task itself runs on
    // regardless; its result is then dropped.
    template<typename T>
    QCoro::Task<std::optional<Result<T>>> until(QCoro::Task<T> task) const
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
    struct State
    {
        bool ended = false;
        quint64 nextId = 0;
        std::map<quint64, std::function<void()>> enders;
    };

    template<typename T>
    static QCoro::Task<> forward(QCoro::Task<T> task, Completion<std::optional<Result<T>>> done)
    {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            done.report(std::monostate{});
        } else {
            T value = co_await task;
            done.report(std::move(value));
        }
    }

    template<typename T>
    static QCoro::Task<std::optional<Result<T>>> untilEnded(std::shared_ptr<State> state, QCoro::Task<T> task)
    {
        if (state->ended)
            co_return std::nullopt;
        Completion<std::optional<Result<T>>> done;
        const quint64 id = state->nextId++;
        state->enders.emplace(id, [done] { done.reportNow(std::nullopt); });
        {
            // Dropped unfinished, the forwarding coroutine frees itself when the task ends.
            auto forwarding = forward<T>(std::move(task), done);
        }
        std::optional<Result<T>> result = co_await done.wait();
        state->enders.erase(id);
        co_return result;
    }

    std::shared_ptr<State> m_state;
};

} // namespace ombrevalte
