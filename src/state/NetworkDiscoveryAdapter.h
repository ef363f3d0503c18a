#pragma once

#include "state/Services.h"

#include <memory>

namespace ombrevalte {
class NetworkDiscoveryManager;
}

// The scan engine as the view model sees it.
class NetworkDiscoveryAdapter : public DiscoveryService {
    Q_OBJECT
public:
    explicit NetworkDiscoveryAdapter(std::unique_ptr<ombrevalte::NetworkDiscoveryManager> manager,
                                     QObject *parent = nullptr);
    ~NetworkDiscoveryAdapter() override;

    QList<DiscoveredHost> hosts() const override;
    ScanPhase phase() const override;
    double progress() const override;
    std::optional<IPv4Interface> interfaceInfo() const override;
    std::optional<QString> gateway() const override;
    std::optional<QDateTime> lastScanDate() const override;
    std::optional<double> lastScanDuration() const override;
    std::optional<QString> errorMessage() const override;
    void startScan() override;
    void stopScan() override;
    quintptr identity() const override { return reinterpret_cast<quintptr>(m_manager.get()); }

    ombrevalte::NetworkDiscoveryManager &manager() const { return *m_manager; }

private:
    std::unique_ptr<ombrevalte::NetworkDiscoveryManager> m_manager;
};
