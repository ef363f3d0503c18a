// Runs one real scan with the engine and prints the result as JSON. For the namespace lab only:
// it refuses to run in the machine's own network namespace or on any subnet but the lab's.

#include "network/scan/BlockingWork.h"
#include "network/scan/LinuxNetworkSystem.h"
#include "network/scan/NetworkDiscoveryManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <QTimer>

#include <QDir>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>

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
    const auto chosen = NetworkInterfaceReader::chooseInterface(
        system.ipv4Interfaces(), route ? std::optional(route->interfaceName) : std::nullopt);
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
        interface = {{QStringLiteral("name"), info->name},
                     {QStringLiteral("address"), info->address},
                     {QStringLiteral("prefixLength"), info->prefixLength},
                     {QStringLiteral("totalHostCount"), info->totalHostCount}};
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return {
        {QStringLiteral("phase"), scanPhaseName(manager.phase())},
        {QStringLiteral("progress"), manager.progress()},
        {QStringLiteral("interface"), interface},
        {QStringLiteral("gateway"), optionalText(manager.gateway())},
        {QStringLiteral("duration"),
         manager.lastScanDuration() ? QJsonValue(*manager.lastScanDuration()) : QJsonValue()},
        {QStringLiteral("error"), optionalText(manager.errorMessage())},
        {QStringLiteral("peakRssKb"), qint64(usage.ru_maxrss)},
        {QStringLiteral("hosts"), hosts},
    };
}

qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

int entriesOf(const char *directory)
{
    return int(QDir(QString::fromLatin1(directory))
                   .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                   .size());
}

int openDescriptors()
{
    return entriesOf("/proc/self/fd");
}
int threadCount()
{
    return entriesOf("/proc/self/task");
}

// --repeat N: N scans one after the other in this process, then the manager goes; prints the
// memory, descriptors and threads at start, after the first, the tenth and the last scan, after
// teardown, and once the engine's thread pools have let their idle threads go. Each pool thread
// holds one descriptor (its event dispatcher's), so until then descriptors follow threads.
int repeatScans(QCoreApplication &app, int count)
{
    const qint64 rssAtStart = residentKb();
    const int fdsAtStart = openDescriptors();
    const int threadsAtStart = threadCount();
    auto manager = std::make_unique<NetworkDiscoveryManager>();
    qint64 rssAfterFirst = 0;
    int fdsAfterFirst = 0;
    int threadsAfterFirst = 0;
    int fdsAfterTenth = -1;
    int threadsAfterTenth = -1;
    int completed = 0;
    int done = 0;
    QObject::connect(manager.get(), &NetworkDiscoveryManager::phaseChanged, &app,
                     [&](const ScanPhase &phase) {
                         if (phase.isActive())
                             return;
                         ++done;
                         completed += phase.kind() == ScanPhase::Kind::completed;
                         QTimer::singleShot(0, &app, [&] {
                             if (done == 1) {
                                 rssAfterFirst = residentKb();
                                 fdsAfterFirst = openDescriptors();
                                 threadsAfterFirst = threadCount();
                             }
                             if (done == 10) {
                                 fdsAfterTenth = openDescriptors();
                                 threadsAfterTenth = threadCount();
                             }
                             if (done < count)
                                 manager->startScan();
                             else
                                 app.exit(0);
                         });
                     });
    manager->startScan();
    app.exec();
    const qint64 rssAfterLast = residentKb();
    const int fdsAfterLast = openDescriptors();
    const int threadsAfterLast = threadCount();
    const int hostsFound = int(manager->hosts().size());
    manager.reset();
    // Let queued deletions run.
    for (int turn = 0; turn < 10; ++turn)
        QCoreApplication::processEvents();
    const int fdsAfterTeardown = openDescriptors();
    const int threadsAfterTeardown = threadCount();
    // The pools end a thread once it has been idle for their expiry time.
    const int expiry = std::max(lookupPool()->expiryTimeout(), blockingPool()->expiryTimeout());
    QElapsedTimer idle;
    idle.start();
    while (threadCount() > threadsAtStart && idle.elapsed() < expiry + 3000) {
        QCoreApplication::processEvents();
        QThread::msleep(100);
    }
    const QJsonObject report{
        {QStringLiteral("scans"), done},
        {QStringLiteral("completed"), completed},
        {QStringLiteral("hostsFoundLast"), hostsFound},
        {QStringLiteral("rssKbAtStart"), rssAtStart},
        {QStringLiteral("rssKbAfterFirst"), rssAfterFirst},
        {QStringLiteral("rssKbAfterLast"), rssAfterLast},
        {QStringLiteral("rssKbAfterTeardown"), residentKb()},
        {QStringLiteral("fdsAtStart"), fdsAtStart},
        {QStringLiteral("fdsAfterFirst"), fdsAfterFirst},
        {QStringLiteral("fdsAfterTenth"), fdsAfterTenth},
        {QStringLiteral("fdsAfterLast"), fdsAfterLast},
        {QStringLiteral("fdsAfterTeardown"), fdsAfterTeardown},
        {QStringLiteral("fdsAfterIdle"), openDescriptors()},
        {QStringLiteral("threadsAtStart"), threadsAtStart},
        {QStringLiteral("threadsAfterFirst"), threadsAfterFirst},
        {QStringLiteral("threadsAfterTenth"), threadsAfterTenth},
        {QStringLiteral("threadsAfterLast"), threadsAfterLast},
        {QStringLiteral("threadsAfterTeardown"), threadsAfterTeardown},
        {QStringLiteral("threadsAfterIdle"), threadCount()},
        {QStringLiteral("idleWaitMs"), qint64(idle.elapsed())},
    };
    std::printf("%s\n", QJsonDocument(report).toJson(QJsonDocument::Indented).constData());
    return completed == count ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!inOwnNetworkNamespace() || !isLabSubnet()) {
        std::fprintf(stderr, "ombrevalte_scan_cli: runs only inside the test lab's scanner namespace\n");
        return 2;
    }
    if (const qsizetype at = app.arguments().indexOf(QStringLiteral("--repeat")); at >= 0)
        return repeatScans(app, std::max(1, app.arguments().value(at + 1).toInt()));
    NetworkDiscoveryManager manager;
    // --trace: each phase and progress step with its time, on standard error.
    if (app.arguments().contains(QStringLiteral("--trace"))) {
        auto *clock = new QElapsedTimer;
        clock->start();
        QObject::connect(&manager, &NetworkDiscoveryManager::progressChanged, &app,
                         [clock, &manager](double progress) {
                             std::fprintf(stderr, "%7.3f s  %-10s %.2f\n", clock->elapsed() / 1000.0,
                                          qPrintable(scanPhaseName(manager.phase())), progress);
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
