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
    if (m_print)
        m_print(line);
    else
        console::printLine(line);
}

void RadarViewModel::applyLaunchArguments()
{
    if (m_didApplyLaunchArguments)
        return;
    m_didApplyLaunchArguments = true;

    if (launch::hasFlag(m_arguments, QStringLiteral("--log")) && !m_logScans) {
        m_logScans = true;
        connect(m_discovery.get(), &DiscoveryService::lastScanDurationChanged, this, [this] {
            const auto duration = m_discovery->lastScanDuration();
            if (duration && !m_isDemo)
                logScanResults(*duration);
        });
    }

    if (launch::hasFlag(m_arguments, QStringLiteral("--wifi-log")) && !m_logWiFi) {
        m_logWiFi = true;
        // The joined network is known only once the interface read comes back: the block is printed then.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(m_wifi.get(), &WiFiService::interfaceRead, this, [this, once] {
            disconnect(*once);
            print(QStringLiteral("--- Ombrevalte : Wi-Fi ---"));
            print(QStringLiteral("SSID courant : ") +
                  console::safe(m_wifi->currentSSID().value_or(QStringLiteral("indisponible"))) +
                  QStringLiteral(" · autorisation Localisation : ") +
                  (m_wifi->isLocationAuthorized() ? QStringLiteral("true") : QStringLiteral("false")));
            connect(m_wifi.get(), &WiFiService::networksChanged, this, &RadarViewModel::printWiFiNetworks);
            printWiFiNetworks();
        });
        m_wifi->refreshCurrentNetwork();
        m_scheduler->schedule(std::chrono::milliseconds(launch::wifiScanDelayMs), this,
                              [this] { m_wifi->scan(); });
    }

    if (launch::hasFlag(m_arguments, QStringLiteral("--demo"))) {
        loadDemo();
        if (const auto address = launch::selectedAddress(m_arguments))
            setSelectedDeviceID(*address);
    } else if (launch::hasFlag(m_arguments, QStringLiteral("--scan"))) {
        m_scheduler->schedule(std::chrono::milliseconds(launch::scanDelayMs), this, [this] { startScan(); });
    }
}

void RadarViewModel::printWiFiNetworks()
{
    const QList<WiFiNetworkEntry> networks = m_wifi->networks();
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
    for (const DiscoveredHost &host : m_discovery->hosts()) {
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
    if (m_interfaceInfo)
        interface = scantable::InterfaceLine{m_interfaceInfo->name, m_interfaceInfo->address,
                                             m_interfaceInfo->prefixLength, m_gateway};
    const QStringList lines =
        scantable::table(printedIdentity(reinterpret_cast<quintptr>(this)),
                         printedIdentity(m_discovery->identity()), interface, rows, duration);
    for (const QString &line : lines)
        print(line);
}
