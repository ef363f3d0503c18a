#pragma once

#include "state/Services.h"

#include <QObject>

#include <chrono>
#include <memory>
#include <optional>

class RadarViewModel;

// The one clock behind every relative time the main window shows ("il y a …", "Scan terminé à
// l'instant"): it ticks every 20 s, and once more 8 s after a scan ends, when "à l'instant" turns
// into a relative time. Views re-read their texts on `tick`. Time comes from the injected scheduler.
class RelativeTimeTicker : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds interval{20000};
    static constexpr std::chrono::milliseconds afterScanDelay{8000};

    RelativeTimeTicker(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler,
                       QObject *parent = nullptr);
    ~RelativeTimeTicker() override;

    QDateTime now() const { return m_scheduler->now(); }

signals:
    void tick();

private:
    void scheduleRegularTick();
    void onViewModelChanged();

    RadarViewModel &m_viewModel;
    std::shared_ptr<Scheduler> m_scheduler;
    std::optional<Scheduler::Token> m_regular;
    std::optional<Scheduler::Token> m_afterScan;
    bool m_wasScanning = false;
};
