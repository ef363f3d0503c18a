#pragma once

#include "network/scan/Completion.h"
#include "network/scan/ScanServices.h"

#include <QMap>
#include <QSet>

#include <memory>
#include <variant>

namespace ombrevalte {

// A host of the fake LAN.
struct FakeHost {
    QString ip;
    QString mac; // empty: never in the ARP table
    QSet<int> openPorts;
    std::optional<QString> name; // reverse name, as the resolver answers it
    int wakeUpsBeforeArp = 1;    // wake-ups that must reach it before its ARP entry shows
};

// One in-process LAN standing in for the interfaces, routes, ARP table, wake-up, port probes and
// reverse look-ups. Sources answer at once, unless held; every call is recorded.
class FakeNetwork final : public NetworkSystem,
                          public ArpSource,
                          public WakeUpSender,
                          public PortProbe,
                          public NameResolver {
public:
    // A home LAN: "eth0" 192.168.1.23/24 (own address 3C:22:FB:00:00:17), default route via 192.168.1.1.
    static std::shared_ptr<FakeNetwork> homeLan();

    std::vector<InterfaceAddressEntry> interfaces;
    std::vector<RouteEntry> routeTable;
    QMap<QString, QString> ownHardwareAddresses; // interface name -> address
    QList<FakeHost> hosts;
    ArpSnapshot extraArpEntries; // always present, whatever the wake-ups

    // NetworkSystem
    std::vector<InterfaceAddressEntry> ipv4Interfaces() override { return interfaces; }
    std::vector<RouteEntry> routes() override { return routeTable; }
    std::optional<QString> hardwareAddress(const QString &interfaceName) override;

    // ArpSource, WakeUpSender
    QCoro::Task<ArpSnapshot> snapshot() override;
    QCoro::Task<> wakeUp(QStringList addresses) override;

    // PortProbe, NameResolver
    QCoro::Task<bool> isPortOpen(QString host, quint16 port, std::chrono::milliseconds timeout) override;
    QCoro::Task<std::optional<QString>> hostname(QString host, std::chrono::milliseconds timeout) override;

    // Held probes or look-ups wait until released.
    void holdPortProbes(bool hold) { m_holdPorts = hold; }
    void releasePortProbes();
    void holdLookups(bool hold) { m_holdLookups = hold; }
    void releaseLookups();

    // Call records.
    QList<QStringList> wakeUpCalls;
    int arpReads = 0;
    QStringList probedHosts; // one entry per attempt on port 22 (the first port)
    int portAttempts = 0;
    QStringList lookedUp;

private:
    const FakeHost *find(const QString &ip) const;

    QMap<QString, int> m_wakeUps;
    bool m_holdPorts = false;
    bool m_holdLookups = false;
    std::vector<Completion<std::monostate>> m_heldPorts;
    std::vector<Completion<std::monostate>> m_heldLookups;
};

// The services of a fake LAN with the given clock and Bonjour browser.
ScanServices fakeServices(std::shared_ptr<FakeNetwork> lan, std::shared_ptr<ScanClock> clock,
                          std::shared_ptr<BonjourBrowser> bonjour);

} // namespace ombrevalte
