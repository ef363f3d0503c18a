#include "network/scan/NetworkDiscoveryManager.h"

#include "network/scan/BonjourDiscovery.h"
#include "network/scan/Completion.h"
#include "network/scan/LANProbe.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <QMetaObject>

namespace ombrevalte {

using namespace std::chrono_literals;

const QString NetworkDiscoveryManager::noInterfaceMessage = QStringLiteral(
    "Aucune interface IPv4 privée active. Connectez cet ordinateur à un réseau Wi-Fi ou Ethernet local.");
const QString NetworkDiscoveryManager::noDeviceMessage = QStringLiteral(
    "Aucun appareil détecté. Vérifiez le Wi-Fi, le sous-réseau ou les réglages « Réseau local » du système.");
const QString NetworkDiscoveryManager::stoppedMessage = QStringLiteral("Scan interrompu.");

namespace {

constexpr std::chrono::milliseconds wakeUpSettle{900};
constexpr std::chrono::milliseconds retrySettle{450};
constexpr std::chrono::milliseconds bonjourGrace{1400};
constexpr qsizetype portBatchSize = 16;

// Lets the event loop run once before going on; ends at once on cancellation.
QCoro::Task<> yieldOnce(CancelToken cancel)
{
    Completion<std::monostate> turn;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [turn] { turn.report(std::monostate{}); }, Qt::QueuedConnection);
    cancel.onCancel([turn] { turn.reportNow(std::monostate{}); });
    co_await turn.wait();
}

QStringList addressesOf(const QList<DiscoveredHost> &hosts)
{
    QStringList addresses;
    addresses.reserve(hosts.size());
    for (const auto &host : hosts)
        addresses.append(host.ipAddress);
    return addresses;
}

} // namespace

NetworkDiscoveryManager::NetworkDiscoveryManager(QObject *parent)
    : NetworkDiscoveryManager(ScanServices::linuxDefaults(), parent)
{}

NetworkDiscoveryManager::NetworkDiscoveryManager(ScanServices services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_bonjour(std::make_unique<BonjourDiscovery>(m_services.bonjour))
{
    m_bonjour->onUpdate = [this](QList<BonjourService> resolved) {
        // Handled as a separate turn of the main loop, never inside the browser's callback; what
        // a stopped scan still hands over never reaches the next one.
        QMetaObject::invokeMethod(
            this,
            [this, resolved, generation = m_scanGeneration] {
                if (generation == m_scanGeneration)
                    handleBonjourUpdate(resolved);
            },
            Qt::QueuedConnection);
    };
}

NetworkDiscoveryManager::~NetworkDiscoveryManager()
{
    *m_alive = false;
    // The scan coroutine ends here, inside this call; then the cancellable waits below it end.
    m_waits.endAll();
    m_cancel.cancel();
    m_bonjour->onUpdate = nullptr;
    m_bonjour->stop();
}

void NetworkDiscoveryManager::startScan()
{
    if (m_phase.isActive())
        return;
    const int generation = ++m_scanGeneration;
    m_cancel = CancelToken();
    setErrorMessage(std::nullopt);
    m_hostsByIP.clear();
    emit objectWillChange();
    m_hosts.clear();
    emit hostsChanged(m_hosts);
    setPhase(ScanPhase::preparing());
    setProgress(0.02);
    m_scanStartedAt = m_services.clock->now();
    // The pipeline starts on a later turn of the main loop, never inside this call: the caller
    // sees `preparing`, and a stop before that turn leaves the interface and Bonjour untouched.
    // A manager destroyed meanwhile drops the call.
    QMetaObject::invokeMethod(
        this, [this, generation] { performScan(generation); }, Qt::QueuedConnection);
}

void NetworkDiscoveryManager::stopScan()
{
    if (!m_phase.isActive())
        return;
    ++m_scanGeneration;
    m_cancel.cancel();
    m_bonjour->stop();
    setPhase(ScanPhase::cancelled());
    setProgress(0);
    setErrorMessage(stoppedMessage);
}

QCoro::Task<> NetworkDiscoveryManager::performScan(int generation)
{
    // Everything the scan needs stays alive in this frame even if the manager goes away; the
    // manager itself is touched only after `current()` or `alive` says it still exists. Every
    // wait goes through `waits`, which the manager's destructor ends, so this frame never
    // outlives the manager for long.
    const std::shared_ptr<bool> alive = m_alive;
    const ScanServices services = m_services;
    const CancelToken cancel = m_cancel;
    const PendingWaits waits = m_waits;
    const auto current = [&] { return *alive && m_scanGeneration == generation; };
    const auto currentAndRunning = [&] { return current() && !cancel.isCancelled(); };
    const auto now = [&] { return services.clock->now(); };

    if (!current())
        co_return;

    const std::vector<RouteEntry> routes = services.network->routes();
    const auto defaultRoute = NetworkInterfaceReader::defaultRoute(routes);
    const auto interface = NetworkInterfaceReader::chooseInterface(
        services.network->ipv4Interfaces(),
        defaultRoute ? std::optional(defaultRoute->interfaceName) : std::nullopt);
    if (!interface) {
        m_bonjour->stop();
        setPhase(ScanPhase::failed(noInterfaceMessage));
        setErrorMessage(noInterfaceMessage);
        setProgress(0);
        co_return;
    }

    m_currentInterface = interface;
    m_hostsByIP.setCurrentInterface(interface);
    setInterfaceInfo(interface);
    const std::optional<QString> gateway = NetworkInterfaceReader::defaultGateway(routes, interface->name);
    setGateway(gateway);
    if (const auto own = services.network->hardwareAddress(interface->name))
        m_hostsByIP.mergeOwnAddress(interface->address, *own, now());
    const QStringList subnet = NetworkInterfaceReader::hosts(*interface);
    // Probes, look-ups and wake-ups go only to the scanned subnet and the gateway, whatever
    // addresses other devices announce.
    QSet<QString> reachable(subnet.cbegin(), subnet.cend());
    if (gateway)
        reachable.insert(*gateway);
    const auto withinReach = [&reachable](const QStringList &addresses) {
        QStringList kept;
        for (const QString &address : addresses) {
            if (reachable.contains(address))
                kept.append(address);
        }
        return kept;
    };

    setProgress(0.08);
    setPhase(ScanPhase::probing());
    m_bonjour->start();
    {
        auto turn = waits.until(yieldOnce(cancel));
        if (!co_await turn)
            co_return;
    }

    {
        auto waking = waits.until(services.wakeUp->wakeUp(subnet));
        if (!co_await waking || !currentAndRunning())
            co_return;
    }
    {
        auto settling = waits.until(services.clock->sleep(wakeUpSettle, cancel));
        if (!co_await settling || !currentAndRunning())
            co_return;
    }

    {
        auto reading = waits.until(services.arp->snapshot());
        const std::optional<ArpSnapshot> first = co_await reading;
        if (!first || !current())
            co_return;
        m_hostsByIP.applyARP(*first, *interface, gateway, now());
        if (gateway)
            m_hostsByIP.ensureGateway(*gateway, now());
        publish();
        setProgress(0.34);
    }
    if (cancel.isCancelled())
        co_return;

    setPhase(ScanPhase::enriching());
    QMap<QString, QSet<int>> openPorts;
    const QStringList found = withinReach(addressesOf(m_hosts));
    for (qsizetype start = 0; start < found.size(); start += portBatchSize) {
        if (cancel.isCancelled())
            break;
        auto probing = waits.until(
            LANProbe::scanPorts(services.ports, found.mid(start, portBatchSize), LANProbe::commonPortList()));
        const std::optional<QMap<QString, QSet<int>>> batch = co_await probing;
        if (!batch)
            co_return;
        openPorts.insert(*batch);
    }
    if (!currentAndRunning())
        co_return;
    for (auto entry = openPorts.cbegin(); entry != openPorts.cend(); ++entry) {
        if (!entry.value().isEmpty())
            m_hostsByIP.mergePorts(entry.key(), entry.value(), now());
    }
    publish();
    setProgress(0.62);
    if (cancel.isCancelled())
        co_return;

    setPhase(ScanPhase::finishing());
    {
        auto resolving = waits.until(LANProbe::resolveHostnames(
            services.names, withinReach(addressesOf(m_hosts)), LANProbe::nameTimeout));
        const std::optional<QMap<QString, QString>> names = co_await resolving;
        if (!names || !currentAndRunning())
            co_return;
        for (auto entry = names->cbegin(); entry != names->cend(); ++entry)
            m_hostsByIP.mergeName(entry.key(), entry.value(), now());
    }

    {
        auto reading = waits.until(services.arp->snapshot());
        const std::optional<ArpSnapshot> second = co_await reading;
        if (!second || !current())
            co_return;
        m_hostsByIP.applyARP(*second, *interface, gateway, now());
        publish();
        setProgress(0.88);
    }

    QStringList retry;
    for (const auto &host : std::as_const(m_hosts)) {
        if (!host.macAddress && !host.isLocalHost)
            retry.append(host.ipAddress);
    }
    retry = withinReach(retry);
    if (!retry.isEmpty()) {
        {
            auto waking = waits.until(services.wakeUp->wakeUp(retry));
            if (!co_await waking)
                co_return;
        }
        {
            auto settling = waits.until(services.clock->sleep(retrySettle, cancel));
            if (!co_await settling || !current())
                co_return;
        }
        auto reading = waits.until(services.arp->snapshot());
        const std::optional<ArpSnapshot> third = co_await reading;
        if (!third || !current())
            co_return;
        m_hostsByIP.applyARP(*third, *interface, gateway, now());
        publish();
    }

    {
        auto grace = waits.until(services.clock->sleep(bonjourGrace, cancel));
        if (!co_await grace || !current())
            co_return;
    }

    m_bonjour->stop();
    publish();
    setPhase(ScanPhase::completed());
    setProgress(1.0);
    const QDateTime finishedAt = now();
    setLastScanDate(finishedAt);
    setLastScanDuration(m_scanStartedAt
                            ? std::optional<double>(m_scanStartedAt->msecsTo(services.clock->now()) / 1000.0)
                            : std::nullopt);
    setErrorMessage(m_hosts.isEmpty() ? std::optional<QString>(noDeviceMessage) : std::nullopt);
}

void NetworkDiscoveryManager::handleBonjourUpdate(const QList<BonjourService> &services)
{
    if (!m_phase.isActive() && m_phase.kind() != ScanPhase::Kind::completed)
        return;
    if (services.isEmpty())
        return;
    // Only the services new since the previous update arrive here.
    m_hostsByIP.mergeBonjour(services, m_services.clock->now());
    publish();
}

void NetworkDiscoveryManager::publish()
{
    QList<DiscoveredHost> sorted = m_hostsByIP.sorted();
    emit objectWillChange();
    m_hosts = std::move(sorted);
    emit hostsChanged(m_hosts);
}

void NetworkDiscoveryManager::setPhase(ScanPhase phase)
{
    emit objectWillChange();
    m_phase = std::move(phase);
    emit phaseChanged(m_phase);
}

void NetworkDiscoveryManager::setProgress(double progress)
{
    emit objectWillChange();
    m_progress = progress;
    emit progressChanged(m_progress);
}

void NetworkDiscoveryManager::setInterfaceInfo(std::optional<IPv4Interface> interfaceInfo)
{
    emit objectWillChange();
    m_interfaceInfo = std::move(interfaceInfo);
    emit interfaceInfoChanged(m_interfaceInfo);
}

void NetworkDiscoveryManager::setGateway(std::optional<QString> gateway)
{
    emit objectWillChange();
    m_gateway = std::move(gateway);
    emit gatewayChanged(m_gateway);
}

void NetworkDiscoveryManager::setLastScanDate(std::optional<QDateTime> date)
{
    emit objectWillChange();
    m_lastScanDate = std::move(date);
    emit lastScanDateChanged(m_lastScanDate);
}

void NetworkDiscoveryManager::setLastScanDuration(std::optional<double> duration)
{
    emit objectWillChange();
    m_lastScanDuration = duration;
    emit lastScanDurationChanged(m_lastScanDuration);
}

void NetworkDiscoveryManager::setErrorMessage(std::optional<QString> message)
{
    emit objectWillChange();
    m_errorMessage = std::move(message);
    emit errorMessageChanged(m_errorMessage);
}

} // namespace ombrevalte
