#pragma once

#include "model/DiscoveredHost.h"

// Small fluent builder so that tables of hosts read as the evidence they carry.
class HostBuilder {
public:
    explicit HostBuilder(const char *address = "192.168.1.23")
    {
        m_host.ipAddress = QString::fromLatin1(address);
    }

    HostBuilder &hostname(const QString &name)
    {
        m_host.hostname = name;
        return *this;
    }
    HostBuilder &bonjour(const QStringList &names)
    {
        m_host.bonjourNames = names;
        return *this;
    }
    HostBuilder &services(const QStringList &types)
    {
        m_host.services = QSet<QString>(types.cbegin(), types.cend());
        return *this;
    }
    HostBuilder &ports(std::initializer_list<int> ports)
    {
        m_host.openPorts = QSet<int>(ports);
        return *this;
    }
    HostBuilder &vendor(const QString &maker)
    {
        m_host.vendor = maker;
        return *this;
    }
    HostBuilder &gateway()
    {
        m_host.isGateway = true;
        return *this;
    }
    HostBuilder &localHost()
    {
        m_host.isLocalHost = true;
        return *this;
    }

    operator DiscoveredHost() const { return m_host; }
    DiscoveredHost build() const { return m_host; }

private:
    DiscoveredHost m_host;
};
