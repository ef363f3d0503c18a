#pragma once

#include "network/scan/ARPCache.h"
#include "network/scan/CancelToken.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <QDateTime>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace ombrevalte {

class BonjourBrowser;

// The machine's interfaces, routes and hardware addresses. Synchronous and quick.
class NetworkSystem {
public:
    virtual ~NetworkSystem() = default;
    // Every IPv4 address of every interface, in the system's order.
    virtual std::vector<InterfaceAddressEntry> ipv4Interfaces() = 0;
    virtual std::vector<RouteEntry> routes() = 0;
    // Normal form "AA:BB:CC:DD:EE:FF", or none.
    virtual std::optional<QString> hardwareAddress(const QString &interfaceName) = 0;
};

// The neighbour (ARP) table. Reads off the main thread; empty on any failure.
class ArpSource {
public:
    virtual ~ArpSource() = default;
    virtual QCoro::Task<ArpSnapshot> snapshot() = 0;
};

// One-byte UDP datagrams that make hosts answer ARP. Sends off the main thread.
class WakeUpSender {
public:
    virtual ~WakeUpSender() = default;
    virtual QCoro::Task<> wakeUp(QStringList hosts) = 0;
};

// One TCP connection attempt: true exactly when it connects within the time-out.
class PortProbe {
public:
    virtual ~PortProbe() = default;
    virtual QCoro::Task<bool> isPortOpen(QString host, quint16 port, std::chrono::milliseconds timeout) = 0;
};

// Reverse name look-up of one address, bounded by the time-out; the cleaned name or none.
class NameResolver {
public:
    virtual ~NameResolver() = default;
    virtual QCoro::Task<std::optional<QString>> hostname(QString host, std::chrono::milliseconds timeout) = 0;
};

// Wall-clock time and the scan's waits.
class ScanClock {
public:
    virtual ~ScanClock() = default;
    virtual QDateTime now() const = 0;
    // Ends after `duration`, or early once `cancel` is cancelled: then inside `cancel()` itself,
    // so that a scan torn down with its owner leaves no sleep behind.
    virtual QCoro::Task<> sleep(std::chrono::milliseconds duration, CancelToken cancel) = 0;
};

// Every system source the scan engine uses, chosen at construction.
struct ScanServices {
    std::shared_ptr<NetworkSystem> network;
    std::shared_ptr<ArpSource> arp;
    std::shared_ptr<WakeUpSender> wakeUp;
    std::shared_ptr<PortProbe> ports;
    std::shared_ptr<NameResolver> names;
    std::shared_ptr<ScanClock> clock;
    // Owned by the engine's Bonjour discovery, which lives on the main thread.
    std::shared_ptr<BonjourBrowser> bonjour;

    // The real sources of this Linux machine.
    static ScanServices linuxDefaults();
};

} // namespace ombrevalte
