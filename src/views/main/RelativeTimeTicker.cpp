#include "views/main/RelativeTimeTicker.h"

#include "state/RadarViewModel.h"

RelativeTimeTicker::RelativeTimeTicker(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler,
                                       QObject *parent)
    : QObject(parent), m_viewModel(viewModel), m_scheduler(std::move(scheduler)),
      m_wasScanning(viewModel.isScanActive())
{
    connect(&m_viewModel, &RadarViewModel::changed, this, &RelativeTimeTicker::onViewModelChanged);
    scheduleRegularTick();
}

RelativeTimeTicker::~RelativeTimeTicker()
{
    if (m_regular)
        m_scheduler->cancel(*m_regular);
    if (m_afterScan)
        m_scheduler->cancel(*m_afterScan);
}

void RelativeTimeTicker::scheduleRegularTick()
{
    m_regular = m_scheduler->schedule(interval, this, [this] {
        m_regular.reset();
        scheduleRegularTick();
        emit tick();
    });
}

void RelativeTimeTicker::onViewModelChanged()
{
    const bool scanning = m_viewModel.isScanActive();
    if (m_wasScanning && !scanning) {
        if (m_afterScan)
            m_scheduler->cancel(*m_afterScan);
        m_afterScan = m_scheduler->schedule(afterScanDelay, this, [this] {
            m_afterScan.reset();
            emit tick();
        });
    }
    m_wasScanning = scanning;
}
