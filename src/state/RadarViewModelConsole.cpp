#include "state/RadarViewModel.h"

// The launch options and what they print: the scan table after each scan (--log), the Wi-Fi state and
// visible networks (--wifi-log), and the demonstration or a scan at start (--demo, --select=, --scan).

#include "state/ConsoleText.h"
#include "state/LaunchArguments.h"
#include "state/ScanTable.h"

#include <QList>

#include <memory>

namespace {

// An object's identity as the scan table prints it: a number that tells the objects of this run apart
// in the order they were first printed, never their address (which would tell where the heap lies).
quintptr printedIdentity(quintptr identity)
{
    static QList<quintptr> seen;
    qsizetype index = seen.indexOf(identity);
    if (index < 0) {
        seen.append(identity);
        index = seen.size() - 1;
    }
    return quintptr(index + 1);
}

} // namespace

void RadarViewModel::print(const QString &line) const
{
    if (print_)
        print_(line);
    else
        console::printLine(line);
}

void RadarViewModel::applyLaunchArguments()
{
    if (didApplyLaunchArguments_)
        return;
    didApplyLaunchArguments_ = true;

    if (launch::hasFlag(arguments_, QStringLiteral("--log")) && !logScans_) {
        logScans_ = true;
        connect(discovery_.get(), &DiscoveryService::lastScanDurationChanged, this, [this] {
            const auto duration = discovery_->lastScanDuration();
            if (duration && !isDemo_)
                logScanResults(*duration);
        });
    }

    if (launch::hasFlag(arguments_, QStringLiteral("--wifi-log")) && !logWiFi_) {
        logWiFi_ = true;
        // The joined network is known only once the interface read comes back: the block is printed then.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(wifi_.get(), &WiFiService::interfaceRead, this, [this, once] {
            disconnect(*once);
            print(QStringLiteral("--- Ombrevalte : Wi-Fi ---"));
            print(QStringLiteral("SSID courant : ") +
                  console::safe(wifi_->currentSSID().value_or(QStringLiteral("indisponible"))) +
                  QStringLiteral(" · autorisation Localisation : ") +
                  (wifi_->isLocationAuthorized() ? QStringLiteral("true") : QStringLiteral("false")));
            connect(wifi_.get(), &WiFiService::networksChanged, this, &RadarViewModel::printWiFiNetworks);
            printWiFiNetworks();
        });
        wifi_->refreshCurrentNetwork();
        scheduler_->schedule(std::chrono::milliseconds(launch::wifiScanDelayMs), this, [this] { wifi_->scan(); });
    }

    if (launch::hasFlag(arguments_, QStringLiteral("--demo"))) {
        loadDemo();
        if (const auto address = launch::selectedAddress(arguments_))
            setSelectedDeviceID(*address);
    } else if (launch::hasFlag(arguments_, QStringLiteral("--scan"))) {
        scheduler_->schedule(std::chrono::milliseconds(launch::scanDelayMs), this, [this] { startScan(); });
    }
}

void RadarViewModel::printWiFiNetworks()
{
    const QList<WiFiNetworkEntry> networks = wifi_->networks();
    if (networks.isEmpty())
        return;
    print(QStringLiteral("--- %1 réseaux visibles ---").arg(networks.size()));
    for (const WiFiNetworkEntry &network : networks) {
        print(console::safe(network.ssid) + QStringLiteral(" · ") + QString::number(network.rssi) +
              QStringLiteral(" dBm · ") + console::safe(network.channelLabel) + QStringLiteral(" · ") +
              (network.isSecure ? QStringLiteral("sécurisé") : QStringLiteral("ouvert")));
    }
}

void RadarViewModel::logScanResults(double duration)
{
    QList<scantable::Row> rows;
    for (const DiscoveredHost &host : discovery_->hosts()) {
        scantable::Row row;
        row.ipAddress = host.ipAddress;
        row.macAddress = host.macAddress;
        row.name = host.preferredBonjourName();
        if (!row.name)
            row.name = host.cleanedHostname();
        if (!row.name)
            row.name = host.hostname;
        row.vendor = host.vendor;
        row.openPorts = QList<int>(host.openPorts.cbegin(), host.openPorts.cend());
        row.services = QStringList(host.services.cbegin(), host.services.cend());
        rows << row;
    }
    std::optional<scantable::InterfaceLine> interface;
    if (interfaceInfo_)
        interface = scantable::InterfaceLine{interfaceInfo_->name, interfaceInfo_->address,
                                             interfaceInfo_->prefixLength, gateway_};
    const QStringList lines = scantable::table(printedIdentity(reinterpret_cast<quintptr>(this)),
                                               printedIdentity(discovery_->identity()), interface,
                                               rows, duration);
    for (const QString &line : lines)
        print(line);
}
