#pragma once

#include <mutex>

namespace ombrevalte {

// Lets only the first of an operation's answer and its time-out report. Thread-safe.
class ResumeGate {
public:
    // True exactly once: for the first caller.
    bool claim()
    {
        std::lock_guard lock(m_lock);
        if (m_used)
            return false;
        m_used = true;
        return true;
    }

    bool isUsed() const
    {
        std::lock_guard lock(m_lock);
        return m_used;
    }

private:
    mutable std::mutex m_lock;
    bool m_used = false;
};

} // namespace ombrevalte
