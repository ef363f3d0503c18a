#include "views/main/RelativeTimeTicker.h"

#include "state/RadarViewModel.h"

RelativeTimeTicker::RelativeTimeTicker(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QObject *parent)
    : QObject(parent), viewModel_(viewModel), scheduler_(std::move(scheduler)), wasScanning_(viewModel.isScanActive())
{
    connect(&viewModel_, &RadarViewModel::changed, this, &RelativeTimeTicker::onViewModelChanged);
    scheduleRegularTick();
}

RelativeTimeTicker::~RelativeTimeTicker()
{
    if (regular_)
        scheduler_->cancel(*regular_);
    if (afterScan_)
        scheduler_->cancel(*afterScan_);
}

void RelativeTimeTicker::scheduleRegularTick()
{
    regular_ = scheduler_->schedule(interval, this, [this] {
        regular_.reset();
        scheduleRegularTick();
        emit tick();
    });
}

void RelativeTimeTicker::onViewModelChanged()
{
    const bool scanning = viewModel_.isScanActive();
    if (wasScanning_ && !scanning) {
        if (afterScan_)
            scheduler_->cancel(*afterScan_);
        afterScan_ = scheduler_->schedule(afterScanDelay, this, [this] {
            afterScan_.reset();
            emit tick();
        });
    }
    wasScanning_ = scanning;
}
