#pragma once

#include "model/BonjourService.h"
#include "model/DiscoveredHost.h"
#include "network/common/PendingWaits.h"
#include "network/scan/CancelToken.h"
#include "network/scan/HostTable.h"
#include "network/scan/IPv4Interface.h"
#include "network/scan/ScanPhase.h"
#include "network/scan/ScanServices.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace ombrevalte {

class BonjourDiscovery;

// The scan engine: runs at most one scan of the local IPv4 network at a time and publishes what
// it finds. Main thread only. Every published property announces each store: `objectWillChange`
// first, then the property's own change signal with the new value.
class NetworkDiscoveryManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<DiscoveredHost> hosts READ hosts NOTIFY hostsChanged)
    Q_PROPERTY(ombrevalte::ScanPhase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(
        std::optional<ombrevalte::IPv4Interface> interfaceInfo READ interfaceInfo NOTIFY interfaceInfoChanged)
    Q_PROPERTY(std::optional<QString> gateway READ gateway NOTIFY gatewayChanged)
    Q_PROPERTY(std::optional<QDateTime> lastScanDate READ lastScanDate NOTIFY lastScanDateChanged)
    Q_PROPERTY(std::optional<double> lastScanDuration READ lastScanDuration NOTIFY lastScanDurationChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    static const QString noInterfaceMessage;
    static const QString noDeviceMessage;
    static const QString stoppedMessage;

    // The real sources of this machine.
    explicit NetworkDiscoveryManager(QObject *parent = nullptr);
    // Chosen sources (fakes in tests). Every member of `services` must be set.
    explicit NetworkDiscoveryManager(ScanServices services, QObject *parent = nullptr);
    ~NetworkDiscoveryManager() override;

    // Starts a scan unless one is running.
    Q_INVOKABLE void startScan();
    // Stops the running scan, if any: phase `cancelled`, "Scan interrompu.".
    Q_INVOKABLE void stopScan();

    const QList<DiscoveredHost> &hosts() const { return m_hosts; }
    const ScanPhase &phase() const { return m_phase; }
    double progress() const { return m_progress; }
    const std::optional<IPv4Interface> &interfaceInfo() const { return m_interfaceInfo; }
    const std::optional<QString> &gateway() const { return m_gateway; }
    const std::optional<QDateTime> &lastScanDate() const { return m_lastScanDate; }
    const std::optional<double> &lastScanDuration() const { return m_lastScanDuration; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }

    bool isScanning() const { return m_phase.isActive(); }
    int scanGeneration() const { return m_scanGeneration; }
    BonjourDiscovery &bonjour() { return *m_bonjour; }

signals:
    void objectWillChange();
    void hostsChanged(const QList<DiscoveredHost> &hosts);
    void phaseChanged(const ombrevalte::ScanPhase &phase);
    void progressChanged(double progress);
    void interfaceInfoChanged(const std::optional<ombrevalte::IPv4Interface> &interfaceInfo);
    void gatewayChanged(const std::optional<QString> &gateway);
    void lastScanDateChanged(const std::optional<QDateTime> &lastScanDate);
    void lastScanDurationChanged(const std::optional<double> &lastScanDuration);
    void errorMessageChanged(const std::optional<QString> &errorMessage);

private:
    QCoro::Task<> performScan(int generation);
    void handleBonjourUpdate(const QList<BonjourService> &services);
    void publish();

    void setPhase(ScanPhase phase);
    void setProgress(double progress);
    void setInterfaceInfo(std::optional<IPv4Interface> interfaceInfo);
    void setGateway(std::optional<QString> gateway);
    void setLastScanDate(std::optional<QDateTime> date);
    void setLastScanDuration(std::optional<double> duration);
    void setErrorMessage(std::optional<QString> message);

    ScanServices m_services;
    std::unique_ptr<BonjourDiscovery> m_bonjour;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

    QList<DiscoveredHost> m_hosts;
    ScanPhase m_phase;
    double m_progress = 0;
    std::optional<IPv4Interface> m_interfaceInfo;
    std::optional<QString> m_gateway;
    std::optional<QDateTime> m_lastScanDate;
    std::optional<double> m_lastScanDuration;
    std::optional<QString> m_errorMessage;

    HostTable m_hostsByIP;
    int m_scanGeneration = 0;
    CancelToken m_cancel; // of the current scan
    PendingWaits m_waits; // of every scan, ended with the manager
    std::optional<QDateTime> m_scanStartedAt;
    std::optional<IPv4Interface> m_currentInterface;
};

} // namespace ombrevalte
