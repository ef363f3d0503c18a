#include "state/RadarViewModel.h"

// Starting scans, the rescan after a Wi-Fi network change, and entering and leaving the demonstration.

#include "state/DemoData.h"

void RadarViewModel::startScan()
{
    if (isDemo_)
        exitDemo();
    demoNetworkName_.reset();
    selectedDeviceID_.reset();
    publish();
    discovery_->startScan();
}

void RadarViewModel::scheduleRescanAfterNetworkChange()
{
    if (isDemo_)
        return;
    if (rescanToken_)
        scheduler_->cancel(*rescanToken_);
    rescanToken_ = scheduler_->schedule(rescanDelay, this, [this] {
        rescanToken_.reset();
        if (isDemo_)
            return;
        startScan();
    });
}

void RadarViewModel::loadDemo()
{
    if (discovery_->phase().isActive())
        discovery_->stopScan();
    isDemo_ = true;
    searchText_.clear();
    selectedFamily_.reset();
    selectedDeviceID_.reset();
    errorMessage_.reset();

    // The demonstration never writes preferences: its renames and re-keying stay in a scratch copy.
    nameStore_.detach();
    const QDateTime now = scheduler_->now();
    const DemoData::Snapshot snapshot = DemoData::make(now);
    devices_ = inferDevices(snapshot.hosts, true);
    interfaceInfo_ = snapshot.interface;
    gateway_ = snapshot.gateway;
    demoNetworkName_ = QString::fromUtf8(DemoData::networkName);
    phase_ = ScanPhase::completed();
    progress_ = 1.0;
    lastScanDate_ = now;
    lastScanDuration_ = DemoData::scanDuration;
    emit devicesChanged();
    publish();
}

void RadarViewModel::exitDemo()
{
    if (!isDemo_)
        return;
    isDemo_ = false;
    demoNetworkName_.reset();
    selectedDeviceID_.reset();
    nameStore_.reattach();
    resetFromDiscoveryState();
}
