#include "network/scan/fakes/FakeClock.h"

#include "network/scan/Completion.h"

#include <QTimer>

namespace ombrevalte {

struct FakeClock::Pending {
    QDateTime deadline;
    Completion<std::monostate> done;
};

FakeClock::FakeClock(QDateTime start, bool automatic) : m_now(std::move(start)), m_automatic(automatic) {}

QCoro::Task<> FakeClock::sleep(std::chrono::milliseconds duration, CancelToken cancel)
{
    m_sleeps.push_back(duration);
    auto pending = std::make_shared<Pending>();
    pending->deadline = m_now.addMSecs(duration.count());
    cancel.onCancel([done = pending->done] { done.reportNow(std::monostate{}); });
    if (m_automatic) {
        // Ends after a real millisecond, so that queued work (Bonjour answers) runs meanwhile.
        m_now = pending->deadline;
        QTimer::singleShot(1, QCoreApplication::instance(),
                           [done = pending->done] { done.report(std::monostate{}); });
    } else {
        m_pending.push_back(pending);
    }
    co_await pending->done.wait();
}

void FakeClock::advance(std::chrono::milliseconds step)
{
    m_now = m_now.addMSecs(step.count());
    std::erase_if(m_pending, [this](const std::shared_ptr<Pending> &pending) {
        if (pending->deadline > m_now && !pending->done.isReported())
            return false;
        pending->done.report(std::monostate{});
        return true;
    });
}

int FakeClock::pendingSleeps() const
{
    return int(std::count_if(m_pending.begin(), m_pending.end(),
                             [](const auto &pending) { return !pending->done.isReported(); }));
}

} // namespace ombrevalte
