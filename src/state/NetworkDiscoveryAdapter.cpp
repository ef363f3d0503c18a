#include "state/NetworkDiscoveryAdapter.h"

#include "network/scan/NetworkDiscoveryManager.h"

using ombrevalte::NetworkDiscoveryManager;

NetworkDiscoveryAdapter::NetworkDiscoveryAdapter(std::unique_ptr<NetworkDiscoveryManager> manager,
                                                 QObject *parent)
    : DiscoveryService(parent), m_manager(std::move(manager))
{
    NetworkDiscoveryManager *engine = m_manager.get();
    connect(engine, &NetworkDiscoveryManager::hostsChanged, this, &DiscoveryService::hostsChanged);
    connect(engine, &NetworkDiscoveryManager::phaseChanged, this, &DiscoveryService::phaseChanged);
    connect(engine, &NetworkDiscoveryManager::progressChanged, this, &DiscoveryService::progressChanged);
    connect(engine, &NetworkDiscoveryManager::interfaceInfoChanged, this,
            &DiscoveryService::interfaceInfoChanged);
    connect(engine, &NetworkDiscoveryManager::gatewayChanged, this, &DiscoveryService::gatewayChanged);
    connect(engine, &NetworkDiscoveryManager::lastScanDateChanged, this,
            &DiscoveryService::lastScanDateChanged);
    connect(engine, &NetworkDiscoveryManager::lastScanDurationChanged, this,
            &DiscoveryService::lastScanDurationChanged);
    connect(engine, &NetworkDiscoveryManager::errorMessageChanged, this,
            &DiscoveryService::errorMessageChanged);
}

NetworkDiscoveryAdapter::~NetworkDiscoveryAdapter()
{
    // A scan in flight ends quietly with its engine.
    m_manager->disconnect(this);
}

QList<DiscoveredHost> NetworkDiscoveryAdapter::hosts() const
{
    return m_manager->hosts();
}

ScanPhase NetworkDiscoveryAdapter::phase() const
{
    return m_manager->phase();
}

double NetworkDiscoveryAdapter::progress() const
{
    return m_manager->progress();
}

std::optional<IPv4Interface> NetworkDiscoveryAdapter::interfaceInfo() const
{
    return m_manager->interfaceInfo();
}

std::optional<QString> NetworkDiscoveryAdapter::gateway() const
{
    return m_manager->gateway();
}

std::optional<QDateTime> NetworkDiscoveryAdapter::lastScanDate() const
{
    return m_manager->lastScanDate();
}

std::optional<double> NetworkDiscoveryAdapter::lastScanDuration() const
{
    return m_manager->lastScanDuration();
}

std::optional<QString> NetworkDiscoveryAdapter::errorMessage() const
{
    return m_manager->errorMessage();
}

void NetworkDiscoveryAdapter::startScan()
{
    m_manager->startScan();
}

void NetworkDiscoveryAdapter::stopScan()
{
    m_manager->stopScan();
}
