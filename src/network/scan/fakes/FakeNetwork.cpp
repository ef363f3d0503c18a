#include "network/scan/fakes/FakeNetwork.h"

#include "network/scan/Ipv4.h"

namespace ombrevalte {

std::shared_ptr<FakeNetwork> FakeNetwork::homeLan()
{
    auto lan = std::make_shared<FakeNetwork>();
    lan->interfaces = {
        {QStringLiteral("lo"), true, true, QStringLiteral("127.0.0.1"), QStringLiteral("255.0.0.0")},
        {QStringLiteral("eth0"), true, false, QStringLiteral("192.168.1.23"),
         QStringLiteral("255.255.255.0")},
    };
    lan->routeTable = {{QStringLiteral("eth0"), 0, *parseIPv4(QStringLiteral("192.168.1.1")), 0, 0x3, 100}};
    lan->ownHardwareAddresses.insert(QStringLiteral("eth0"), QStringLiteral("3C:22:FB:00:00:17"));
    return lan;
}

std::optional<QString> FakeNetwork::hardwareAddress(const QString &interfaceName)
{
    const auto it = ownHardwareAddresses.constFind(interfaceName);
    if (it == ownHardwareAddresses.cend())
        return std::nullopt;
    return *it;
}

const FakeHost *FakeNetwork::find(const QString &ip) const
{
    for (const auto &host : hosts) {
        if (host.ip == ip)
            return &host;
    }
    return nullptr;
}

QCoro::Task<ArpSnapshot> FakeNetwork::snapshot()
{
    ++arpReads;
    ArpSnapshot table = extraArpEntries;
    for (const auto &host : hosts) {
        if (!host.mac.isEmpty() && m_wakeUps.value(host.ip) >= host.wakeUpsBeforeArp)
            table.insert(host.ip, host.mac);
    }
    co_return table;
}

QCoro::Task<> FakeNetwork::wakeUp(QStringList addresses)
{
    wakeUpCalls.append(addresses);
    for (const auto &address : addresses)
        m_wakeUps[address] += 1;
    co_return;
}

QCoro::Task<bool> FakeNetwork::isPortOpen(QString host, quint16 port, std::chrono::milliseconds)
{
    ++portAttempts;
    if (port == 22)
        probedHosts.append(host);
    if (m_holdPorts) {
        Completion<std::monostate> release;
        m_heldPorts.push_back(release);
        co_await release.wait();
    }
    const FakeHost *found = find(host);
    co_return found && found->openPorts.contains(port);
}

QCoro::Task<std::optional<QString>> FakeNetwork::hostname(QString host, std::chrono::milliseconds)
{
    lookedUp.append(host);
    if (m_holdLookups) {
        Completion<std::monostate> release;
        m_heldLookups.push_back(release);
        co_await release.wait();
    }
    const FakeHost *found = find(host);
    co_return found ? found->name : std::nullopt;
}

void FakeNetwork::releasePortProbes()
{
    for (auto &held : std::exchange(m_heldPorts, {}))
        held.report(std::monostate{});
}

void FakeNetwork::releaseLookups()
{
    for (auto &held : std::exchange(m_heldLookups, {}))
        held.report(std::monostate{});
}

ScanServices fakeServices(std::shared_ptr<FakeNetwork> lan, std::shared_ptr<ScanClock> clock,
                          std::shared_ptr<BonjourBrowser> bonjour)
{
    ScanServices services;
    services.network = lan;
    services.arp = lan;
    services.wakeUp = lan;
    services.ports = lan;
    services.names = lan;
    services.clock = std::move(clock);
    services.bonjour = std::move(bonjour);
    return services;
}

} // namespace ombrevalte
