#pragma once

#include "network/scan/ScanServices.h"

namespace ombrevalte {

// getifaddrs, /proc/net/route and /sys/class/net/IF/address.
class LinuxNetworkSystem final : public NetworkSystem {
public:
    explicit LinuxNetworkSystem(QString routeTablePath = QStringLiteral("/proc/net/route"),
                                QString sysClassNetPath = QStringLiteral("/sys/class/net"));

    std::vector<InterfaceAddressEntry> ipv4Interfaces() override;
    std::vector<RouteEntry> routes() override;
    std::optional<QString> hardwareAddress(const QString &interfaceName) override;

private:
    QString m_routeTablePath;
    QString m_sysClassNetPath;
};

// Reads a small system text file, at most `maxBytes`; empty when unreadable.
QByteArray readSmallFile(const QString &path, qint64 maxBytes);

} // namespace ombrevalte
