#include "state/RadarViewModel.h"

// Starting scans, the rescan after a Wi-Fi network change, and entering and leaving the demonstration.

#include "state/DemoData.h"

void RadarViewModel::startScan()
{
    if (m_isDemo)
        exitDemo();
    m_demoNetworkName.reset();
    m_selectedDeviceID.reset();
    publish();
    m_discovery->startScan();
}

void RadarViewModel::scheduleRescanAfterNetworkChange()
{
    if (m_isDemo)
        return;
    if (m_rescanToken)
        m_scheduler->cancel(*m_rescanToken);
    m_rescanToken = m_scheduler->schedule(rescanDelay, this, [this] {
        m_rescanToken.reset();
        if (m_isDemo)
            return;
        startScan();
    });
}

void RadarViewModel::loadDemo()
{
    if (m_discovery->phase().isActive())
        m_discovery->stopScan();
    m_isDemo = true;
    m_searchText.clear();
    m_selectedFamily.reset();
    m_selectedDeviceID.reset();
    m_errorMessage.reset();

    // The demonstration never writes preferences: its renames and re-keying stay in a scratch copy.
    m_nameStore.detach();
    const QDateTime now = m_scheduler->now();
    const DemoData::Snapshot snapshot = DemoData::make(now);
    m_devices = inferDevices(snapshot.hosts, true);
    m_interfaceInfo = snapshot.interface;
    m_gateway = snapshot.gateway;
    m_demoNetworkName = QString::fromUtf8(DemoData::networkName);
    m_phase = ScanPhase::completed();
    m_progress = 1.0;
    m_lastScanDate = now;
    m_lastScanDuration = DemoData::scanDuration;
    emit devicesChanged();
    publish();
}

void RadarViewModel::exitDemo()
{
    if (!m_isDemo)
        return;
    m_isDemo = false;
    m_demoNetworkName.reset();
    m_selectedDeviceID.reset();
    m_nameStore.reattach();
    resetFromDiscoveryState();
}
