#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace ombrevalte {

// Shared cancellation flag of one scan; waits subscribe to end early. Main thread only.
class CancelToken {
public:
    CancelToken() : m_state(std::make_shared<State>()) {}

    bool isCancelled() const { return m_state->cancelled; }

    void cancel() const
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        auto callbacks = std::move(m_state->callbacks);
        m_state->callbacks.clear();
        for (auto &callback : callbacks)
            callback();
    }

    // Runs `callback` on cancellation, or at once when already cancelled.
    void onCancel(std::function<void()> callback) const
    {
        if (m_state->cancelled)
            callback();
        else
            m_state->callbacks.push_back(std::move(callback));
    }

private:
    struct State {
        bool cancelled = false;
        std::vector<std::function<void()>> callbacks;
    };
    std::shared_ptr<State> m_state;
};

} // namespace ombrevalte
