#include "state/NetworkDiscoveryAdapter.h"

#include "network/scan/NetworkDiscoveryManager.h"

using ombrevalte::NetworkDiscoveryManager;

NetworkDiscoveryAdapter::NetworkDiscoveryAdapter(std::unique_ptr<NetworkDiscoveryManager> manager, QObject *parent)
    : DiscoveryService(parent), manager_(std::move(manager))
{
    NetworkDiscoveryManager *engine = manager_.get();
    connect(engine, &NetworkDiscoveryManager::hostsChanged, this, &DiscoveryService::hostsChanged);
    connect(engine, &NetworkDiscoveryManager::phaseChanged, this, &DiscoveryService::phaseChanged);
    connect(engine, &NetworkDiscoveryManager::progressChanged, this, &DiscoveryService::progressChanged);
    connect(engine, &NetworkDiscoveryManager::interfaceInfoChanged, this, &DiscoveryService::interfaceInfoChanged);
    connect(engine, &NetworkDiscoveryManager::gatewayChanged, this, &DiscoveryService::gatewayChanged);
    connect(engine, &NetworkDiscoveryManager::lastScanDateChanged, this, &DiscoveryService::lastScanDateChanged);
    connect(engine, &NetworkDiscoveryManager::lastScanDurationChanged, this,
            &DiscoveryService::lastScanDurationChanged);
    connect(engine, &NetworkDiscoveryManager::errorMessageChanged, this, &DiscoveryService::errorMessageChanged);
}

NetworkDiscoveryAdapter::~NetworkDiscoveryAdapter()
{
    // A scan in flight ends quietly with its engine.
    manager_->disconnect(this);
}

QList<DiscoveredHost> NetworkDiscoveryAdapter::hosts() const
{
    return manager_->hosts();
}

ScanPhase NetworkDiscoveryAdapter::phase() const
{
    return manager_->phase();
}

double NetworkDiscoveryAdapter::progress() const
{
    return manager_->progress();
}

std::optional<IPv4Interface> NetworkDiscoveryAdapter::interfaceInfo() const
{
    return manager_->interfaceInfo();
}

std::optional<QString> NetworkDiscoveryAdapter::gateway() const
{
    return manager_->gateway();
}

std::optional<QDateTime> NetworkDiscoveryAdapter::lastScanDate() const
{
    return manager_->lastScanDate();
}

std::optional<double> NetworkDiscoveryAdapter::lastScanDuration() const
{
    return manager_->lastScanDuration();
}

std::optional<QString> NetworkDiscoveryAdapter::errorMessage() const
{
    return manager_->errorMessage();
}

void NetworkDiscoveryAdapter::startScan()
{
    manager_->startScan();
}

void NetworkDiscoveryAdapter::stopScan()
{
    manager_->stopScan();
}
