#pragma once

#include "network/scan/ScanServices.h"

#include <QTimeZone>

#include <chrono>
#include <vector>

namespace ombrevalte {

// Virtual time. In automatic mode every sleep moves the time forward by its duration and ends
// after one real millisecond; in manual mode sleeps wait for `advance`.
class FakeClock final : public ScanClock {
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 1, 15), QTime(10, 0), QTimeZone::utc()),
                       bool automatic = true);

    QDateTime now() const override { return m_now; }
    QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken cancel) override;

    void setAutomatic(bool automatic) { m_automatic = automatic; }
    // Moves time forward and ends the sleeps whose deadline has come.
    void advance(std::chrono::milliseconds step);

    // Every sleep requested, in order.
    const std::vector<std::chrono::milliseconds> &sleeps() const { return m_sleeps; }
    int pendingSleeps() const;

private:
    struct Pending;
    QDateTime m_now;
    bool m_automatic;
    std::vector<std::chrono::milliseconds> m_sleeps;
    std::vector<std::shared_ptr<Pending>> m_pending;
};

} // namespace ombrevalte
