// Runs one real scan with the engine and prints the result as JSON. For the namespace lab only:
// it refuses to run in the machine's own network namespace or on any subnet but the lab's.

#include "network/scan/LinuxNetworkSystem.h"
#include "network/scan/NetworkDiscoveryManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace ombrevalte;

namespace {

bool inOwnNetworkNamespace()
{
    const QString mine = QFileInfo(QStringLiteral("/proc/self/ns/net")).symLinkTarget();
    const QString initial = QFileInfo(QStringLiteral("/proc/1/ns/net")).symLinkTarget();
    return mine.isEmpty() || initial.isEmpty() || mine != initial;
}

bool isLabSubnet()
{
    LinuxNetworkSystem system;
    const auto routes = system.routes();
    const auto route = NetworkInterfaceReader::defaultRoute(routes);
    const auto chosen = NetworkInterfaceReader::chooseInterface(system.ipv4Interfaces(),
                                                                route ? std::optional(route->interfaceName) : std::nullopt);
    return chosen && chosen->networkAddress.startsWith(QLatin1String("10.77."));
}

QJsonValue optionalText(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue();
}

QJsonObject toJson(const NetworkDiscoveryManager &manager)
{
    QJsonArray hosts;
    for (const DiscoveredHost &host : manager.hosts()) {
        QList<int> ports = host.openPorts.values();
        std::sort(ports.begin(), ports.end());
        QJsonArray portArray;
        for (int port : ports)
            portArray.append(port);
        QStringList services = host.services.values();
        services.sort();
        hosts.append(QJsonObject{
            {QStringLiteral("ip"), host.ipAddress},
            {QStringLiteral("macAddress"), optionalText(host.macAddress)},
            {QStringLiteral("vendor"), optionalText(host.vendor)},
            {QStringLiteral("hostname"), optionalText(host.hostname)},
            {QStringLiteral("bonjourNames"), QJsonArray::fromStringList(host.bonjourNames)},
            {QStringLiteral("services"), QJsonArray::fromStringList(services)},
            {QStringLiteral("openPorts"), portArray},
            {QStringLiteral("isGateway"), host.isGateway},
            {QStringLiteral("isLocalHost"), host.isLocalHost},
        });
    }
    QJsonObject interface;
    if (const auto &info = manager.interfaceInfo()) {
        interface = {{QStringLiteral("name"), info->name}, {QStringLiteral("address"), info->address},
                     {QStringLiteral("prefixLength"), info->prefixLength}, {QStringLiteral("totalHostCount"), info->totalHostCount}};
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {
        {QStringLiteral("phase"), scanPhaseName(manager.phase())},
        {QStringLiteral("progress"), manager.progress()},
        {QStringLiteral("interface"), interface},
        {QStringLiteral("gateway"), optionalText(manager.gateway())},
        {QStringLiteral("duration"), manager.lastScanDuration() ? QJsonValue(*manager.lastScanDuration()) : QJsonValue()},
        {QStringLiteral("error"), optionalText(manager.errorMessage())},
        {QStringLiteral("peakRssKb"), qint64(usage.ru_maxrss)},
        {QStringLiteral("hosts"), hosts},
    };
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!inOwnNetworkNamespace() || !isLabSubnet()) {
        std::fprintf(stderr, "ombrevalte_scan_cli: runs only inside the test lab's scanner namespace\n");
        return 2;
    }
    NetworkDiscoveryManager manager;
    // --trace: each phase and progress step with its time, on standard error.
    if (app.arguments().contains(QStringLiteral("--trace"))) {
        auto *clock = new QElapsedTimer;
        clock->start();
        QObject::connect(&manager, &NetworkDiscoveryManager::progressChanged, &app, [clock, &manager](double progress) {
            std::fprintf(stderr, "%7.3f s  %-10s %.2f\n", clock->elapsed() / 1000.0, qPrintable(scanPhaseName(manager.phase())), progress);
        });
    }
    QObject::connect(&manager, &NetworkDiscoveryManager::phaseChanged, &app, [&](const ScanPhase &phase) {
        if (phase.isActive())
            return;
        // Let late Bonjour updates queued before completion land, then print.
        QTimer::singleShot(0, &app, [&] {
            std::printf("%s\n", QJsonDocument(toJson(manager)).toJson(QJsonDocument::Indented).constData());
            app.exit(manager.phase().kind() == ScanPhase::Kind::completed ? 0 : 1);
        });
    });
    QTimer::singleShot(60000, &app, [&] {
        std::fprintf(stderr, "ombrevalte_scan_cli: the scan did not end within 60 s\n");
        app.exit(3);
    });
    manager.startScan();
    return app.exec();
}
