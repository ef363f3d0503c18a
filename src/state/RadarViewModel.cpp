#include "state/RadarViewModel.h"

#include "state/ConsoleText.h"
#include "state/DemoData.h"
#include "state/LaunchArguments.h"
#include "state/ScanTable.h"
#include "model/IPv4Address.h"

#include <QCollator>
#include <QPointer>
#include <QSettings>

#include <algorithm>
#include <iterator>
#include <cmath>

// ---- Sort options, phase labels, relative times ----

namespace devicesort {

QString rawValue(DeviceSort sort)
{
    switch (sort) {
    case DeviceSort::name:
        return QStringLiteral("name");
    case DeviceSort::category:
        return QStringLiteral("category");
    case DeviceSort::ip:
        return QStringLiteral("ip");
    case DeviceSort::power:
        break;
    }
    return QStringLiteral("power");
}

const QList<DeviceSort> &allCases()
{
    static const QList<DeviceSort> cases{DeviceSort::power, DeviceSort::name, DeviceSort::category, DeviceSort::ip};
    return cases;
}

std::optional<DeviceSort> fromRawValue(const QString &raw)
{
    for (DeviceSort sort : allCases()) {
        if (raw == rawValue(sort))
            return sort;
    }
    return std::nullopt;
}

} // namespace devicesort

QString scanPhaseLabel(const ScanPhase &phase)
{
    using Kind = ScanPhase::Kind;
    switch (phase.kind()) {
    case Kind::idle:
        return QStringLiteral("Prêt à scanner");
    case Kind::preparing:
        return QStringLiteral("Préparation de l'interface");
    case Kind::probing:
        return QStringLiteral("Réveil des hôtes (ARP)");
    case Kind::enriching:
        return QStringLiteral("Analyse des services");
    case Kind::finishing:
        return QStringLiteral("Résolution des noms");
    case Kind::completed:
        return QStringLiteral("Scan terminé");
    case Kind::cancelled:
        return QStringLiteral("Scan interrompu");
    case Kind::failed:
        return QStringLiteral("Scan impossible");
    }
    return QStringLiteral("Prêt à scanner");
}

QString deviceCountText(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" appareils") : QStringLiteral(" appareil"));
}

std::optional<QString> scanDurationText(double seconds)
{
    if (!std::isfinite(seconds))
        return std::nullopt;
    if (seconds < 10)
        return QString::asprintf("%.1f", seconds).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" s");
    // std::round halves away from zero; formatting the double keeps huge values away from int.
    return QString::number(std::round(seconds), 'f', 0) + QStringLiteral(" s");
}

QString relativeTimeText(const QDateTime &date, const QDateTime &now)
{
    // Calendar differences in local time, as a calendar counts them: whole years, then whole months
    // (of their real lengths), then weeks and days, then hours, minutes and seconds. The largest
    // unit that is not zero is shown, truncated.
    const bool past = date <= now;
    const QDateTime from = (past ? date : now).toLocalTime();
    const QDateTime to = (past ? now : date).toLocalTime();

    qint64 years = std::max(0, to.date().year() - from.date().year());
    while (years > 0 && from.addYears(int(years)) > to)
        --years;
    const QDateTime afterYears = from.addYears(int(years));
    qint64 months = std::max(0, (to.date().year() - afterYears.date().year()) * 12 + to.date().month() -
                                    afterYears.date().month());
    while (months > 0 && afterYears.addMonths(int(months)) > to)
        --months;
    const QDateTime afterMonths = afterYears.addMonths(int(months));
    qint64 days = std::max<qint64>(0, afterMonths.date().daysTo(to.date()));
    while (days > 0 && afterMonths.addDays(days) > to)
        --days;
    const qint64 seconds = afterMonths.addDays(days).secsTo(to);

    struct Unit {
        qint64 count;
        const char *singular;
        const char *plural;
    };
    const Unit units[] = {
        {years, "an", "ans"},          {months, "mois", "mois"},           {days / 7, "semaine", "semaines"},
        {days % 7, "jour", "jours"},   {seconds / 3600, "heure", "heures"}, {seconds % 3600 / 60, "minute", "minutes"},
        {seconds % 60, "seconde", "secondes"},
    };
    const Unit *shown = &units[std::size(units) - 1];
    for (const Unit &unit : units) {
        if (unit.count != 0) {
            shown = &unit;
            break;
        }
    }
    const QString amount = QString::number(shown->count) + QLatin1Char(' ') +
                           QString::fromUtf8(shown->count > 1 ? shown->plural : shown->singular);
    return past ? QStringLiteral("il y a ") + amount : QStringLiteral("dans ") + amount;
}

// ---- Construction and bindings ----

namespace {

double storedTariff(const QSettings &settings)
{
    bool ok = false;
    const double value = settings.value(QLatin1String(RadarViewModel::tariffKey)).toDouble(&ok);
    return ok && std::isfinite(value) && value > 0 ? value : RadarViewModel::defaultTariff;
}

AppAppearance initialAppearance(const QStringList &arguments, const QSettings &settings)
{
    if (const auto fromArguments = appearance::fromLaunchArguments(arguments))
        return *fromArguments;
    const QVariant stored = settings.value(QLatin1String(appearance::preferenceKey));
    if (stored.typeId() == QMetaType::QString) {
        if (const auto value = appearance::fromRawValue(stored.toString()))
            return *value;
    }
    return AppAppearance::system;
}

QString searchTextOf(const Device &device)
{
    QStringList services(device.host.services.cbegin(), device.host.services.cend());
    QStringList ports;
    for (int port : device.host.openPorts)
        ports << QString::number(port);
    const QStringList parts{
        device.displayName(),
        device.host.ipAddress,
        device.host.macAddress.value_or(QString()),
        device.host.hostname.value_or(QString()),
        device.host.vendor.value_or(QString()),
        device.category.displayName(),
        services.join(QLatin1Char(' ')),
        ports.join(QLatin1Char(' ')),
    };
    return parts.join(QLatin1Char(' ')).toLower();
}

const QCollator &nameCollator()
{
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::French, QLocale::France));
        c.setNumericMode(true);
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

QList<DeviceNameStore::HostKey> keysOf(const QList<DiscoveredHost> &hosts)
{
    QList<DeviceNameStore::HostKey> keys;
    keys.reserve(hosts.size());
    for (const DiscoveredHost &host : hosts)
        keys << DeviceNameStore::keyOf(host);
    return keys;
}

void sortByAddress(QList<Device> &devices)
{
    ipv4::sortByNumericAddress(devices, [](const Device &d) { return d.host.ipAddress; });
}

} // namespace

RadarViewModel::RadarViewModel(Dependencies dependencies, QObject *parent)
    : QObject(parent), discovery_(std::move(dependencies.discovery)), wifi_(std::move(dependencies.wifi)),
      settings_(*dependencies.settings), scheduler_(std::move(dependencies.scheduler)),
      appearanceApplier_(std::move(dependencies.appearance)), infer_(std::move(dependencies.infer)),
      arguments_(std::move(dependencies.arguments)), print_(std::move(dependencies.print)), nameStore_(settings_)
{
    // Initial values read at start-up run no change handler: nothing is applied or written here.
    appearance_ = initialAppearance(arguments_, settings_);
    tariffPerKWh_ = storedTariff(settings_);

    bindDiscovery();
    connect(wifi_.get(), &WiFiService::changed, this, &RadarViewModel::changed);
    resetFromDiscoveryState();
    connect(wifi_.get(), &WiFiService::networkChanged, this, &RadarViewModel::scheduleRescanAfterNetworkChange);
}

RadarViewModel::~RadarViewModel()
{
    if (rescanToken_)
        scheduler_->cancel(*rescanToken_);
}

void RadarViewModel::bindDiscovery()
{
    connect(discovery_.get(), &DiscoveryService::hostsChanged, this, [this] { rebuildDevices(discovery_->hosts()); });
    auto mirror = [this](auto signal, auto copy) {
        connect(discovery_.get(), signal, this, [this, copy] {
            if (isDemo_)
                return;
            copy();
            publish();
        });
    };
    mirror(&DiscoveryService::phaseChanged, [this] { phase_ = discovery_->phase(); });
    mirror(&DiscoveryService::progressChanged, [this] { progress_ = discovery_->progress(); });
    mirror(&DiscoveryService::interfaceInfoChanged, [this] { interfaceInfo_ = discovery_->interfaceInfo(); });
    mirror(&DiscoveryService::gatewayChanged, [this] { gateway_ = discovery_->gateway(); });
    mirror(&DiscoveryService::lastScanDateChanged, [this] { lastScanDate_ = discovery_->lastScanDate(); });
    mirror(&DiscoveryService::lastScanDurationChanged,
           [this] { lastScanDuration_ = discovery_->lastScanDuration(); });
    mirror(&DiscoveryService::errorMessageChanged, [this] { errorMessage_ = discovery_->errorMessage(); });
}

void RadarViewModel::resetFromDiscoveryState()
{
    phase_ = discovery_->phase();
    progress_ = discovery_->progress();
    interfaceInfo_ = discovery_->interfaceInfo();
    gateway_ = discovery_->gateway();
    lastScanDate_ = discovery_->lastScanDate();
    lastScanDuration_ = discovery_->lastScanDuration();
    errorMessage_ = discovery_->errorMessage();
    publish();
    rebuildDevices(discovery_->hosts());
}

void RadarViewModel::rebuildDevices(const QList<DiscoveredHost> &hosts)
{
    if (isDemo_)
        return;
    nameStore_.migrateAliases(keysOf(hosts));
    QList<Device> devices;
    devices.reserve(hosts.size());
    for (const DiscoveredHost &host : hosts) {
        Device device = infer_(host, false);
        device.customName = nameStore_.name(DeviceNameStore::keyOf(host));
        devices << std::move(device);
    }
    sortByAddress(devices);
    devices_ = std::move(devices);
    if (selectedDeviceID_) {
        const bool present = std::any_of(devices_.cbegin(), devices_.cend(),
                                         [&](const Device &d) { return d.id() == *selectedDeviceID_; });
        if (!present)
            selectedDeviceID_.reset();
    }
    emit devicesChanged();
    publish();
}

void RadarViewModel::publish()
{
    emit changed();
}

void RadarViewModel::print(const QString &line) const
{
    if (print_)
        print_(line);
    else
        console::printLine(line);
}

// ---- Setters with their change handlers ----

void RadarViewModel::setSearchText(const QString &text)
{
    searchText_ = text;
    publish();
}

void RadarViewModel::setSelectedFamily(std::optional<DeviceFamily> family)
{
    selectedFamily_ = family;
    publish();
}

void RadarViewModel::setSortOption(DeviceSort sort)
{
    sortOption_ = sort;
    publish();
}

void RadarViewModel::setSelectedDeviceID(std::optional<QString> id)
{
    selectedDeviceID_ = std::move(id);
    publish();
}

void RadarViewModel::setTariffPerKWh(double tariff)
{
    // A price that is not a positive number would turn every cost into nonsense: refuse it.
    if (!std::isfinite(tariff) || tariff <= 0)
        return;
    tariffPerKWh_ = tariff;
    settings_.setValue(QLatin1String(tariffKey), tariff);
    settings_.sync();
    publish();
}

void RadarViewModel::setAppearance(AppAppearance value)
{
    appearance_ = value;
    if (appearanceApplier_)
        appearanceApplier_->apply(value, true);
    publish();
}

// ---- Actions ----

void RadarViewModel::startScan()
{
    if (isDemo_)
        exitDemo();
    demoNetworkName_.reset();
    selectedDeviceID_.reset();
    publish();
    discovery_->startScan();
}

void RadarViewModel::rename(const QString &deviceID, const std::optional<QString> &name)
{
    const auto it = std::find_if(devices_.cbegin(), devices_.cend(), [&](const Device &d) { return d.id() == deviceID; });
    if (it == devices_.cend())
        return;
    rename(it->host, name);
}

void RadarViewModel::rename(const DiscoveredHost &host, const std::optional<QString> &name)
{
    nameStore_.set(name, DeviceNameStore::keyOf(host));
    for (Device &device : devices_)
        device.customName = nameStore_.name(DeviceNameStore::keyOf(device.host));
    emit devicesChanged();
    publish();
}

void RadarViewModel::scheduleRescanAfterNetworkChange()
{
    if (isDemo_)
        return;
    if (rescanToken_)
        scheduler_->cancel(*rescanToken_);
    rescanToken_ = scheduler_->schedule(rescanDelay, this, [this] {
        rescanToken_.reset();
        if (isDemo_)
            return;
        startScan();
    });
}

void RadarViewModel::loadDemo()
{
    if (discovery_->phase().isActive())
        discovery_->stopScan();
    isDemo_ = true;
    searchText_.clear();
    selectedFamily_.reset();
    selectedDeviceID_.reset();
    errorMessage_.reset();

    // The demonstration never writes preferences: its renames and re-keying stay in a scratch copy.
    nameStore_.detach();
    const QDateTime now = scheduler_->now();
    const DemoData::Snapshot snapshot = DemoData::make(now);
    nameStore_.migrateAliases(keysOf(snapshot.hosts));
    QList<Device> devices;
    for (const DiscoveredHost &host : snapshot.hosts) {
        Device device = infer_(host, true);
        device.customName = nameStore_.name(DeviceNameStore::keyOf(host));
        devices << std::move(device);
    }
    sortByAddress(devices);
    devices_ = std::move(devices);
    interfaceInfo_ = snapshot.interface;
    gateway_ = snapshot.gateway;
    demoNetworkName_ = QString::fromUtf8(DemoData::networkName);
    phase_ = ScanPhase::completed();
    progress_ = 1.0;
    lastScanDate_ = now;
    lastScanDuration_ = DemoData::scanDuration;
    emit devicesChanged();
    publish();
}

void RadarViewModel::exitDemo()
{
    if (!isDemo_)
        return;
    isDemo_ = false;
    demoNetworkName_.reset();
    selectedDeviceID_.reset();
    nameStore_.reattach();
    resetFromDiscoveryState();
}

// ---- Launch options and console diagnostics ----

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
        wifi_->refreshCurrentNetwork();
        print(QStringLiteral("--- Ombrevalte : Wi-Fi ---"));
        print(QStringLiteral("SSID courant : ") + console::safe(wifi_->currentSSID().value_or(QStringLiteral("indisponible"))) +
              QStringLiteral(" · autorisation Localisation : ") +
              (wifi_->isLocationAuthorized() ? QStringLiteral("true") : QStringLiteral("false")));
        connect(wifi_.get(), &WiFiService::networksChanged, this, &RadarViewModel::printWiFiNetworks);
        printWiFiNetworks();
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
    const QStringList lines = scantable::table(reinterpret_cast<quintptr>(this), discovery_->identity(), interface,
                                               rows, duration);
    for (const QString &line : lines)
        print(line);
}

// ---- Derived values ----

bool RadarViewModel::sortsBefore(const Device &a, const Device &b) const
{
    auto byName = [](const Device &x, const Device &y) {
        return nameCollator().compare(x.displayName(), y.displayName()) < 0;
    };
    switch (sortOption_) {
    case DeviceSort::power:
        if (a.power.averageWatts != b.power.averageWatts)
            return a.power.averageWatts > b.power.averageWatts;
        return byName(a, b);
    case DeviceSort::name:
        return byName(a, b);
    case DeviceSort::category: {
        const QString la = a.category.displayName();
        const QString lb = b.category.displayName();
        if (la == lb)
            return byName(a, b);
        return la.toUcs4() < lb.toUcs4();
    }
    case DeviceSort::ip:
        return ipv4::numericValue(a.host.ipAddress) < ipv4::numericValue(b.host.ipAddress);
    }
    return false;
}

QList<Device> RadarViewModel::filteredDevices() const
{
    const QString query = searchText_.trimmed().toLower();
    QList<Device> kept;
    for (const Device &device : devices_) {
        if (selectedFamily_ && device.category.family() != *selectedFamily_)
            continue;
        if (!query.isEmpty() && !searchTextOf(device).contains(query))
            continue;
        kept << device;
    }
    std::stable_sort(kept.begin(), kept.end(), [this](const Device &a, const Device &b) { return sortsBefore(a, b); });
    return kept;
}

bool RadarViewModel::hasActiveFilters() const
{
    return selectedFamily_.has_value() || !searchText_.trimmed().isEmpty();
}

std::optional<Device> RadarViewModel::selectedDevice() const
{
    if (!selectedDeviceID_)
        return std::nullopt;
    for (const Device &device : devices_) {
        if (device.id() == *selectedDeviceID_)
            return device;
    }
    return std::nullopt;
}

int RadarViewModel::count(std::optional<DeviceFamily> family) const
{
    if (!family)
        return int(devices_.size());
    return int(std::count_if(devices_.cbegin(), devices_.cend(),
                             [&](const Device &d) { return d.category.family() == *family; }));
}

namespace {

double sumOfWatts(const QList<Device> &devices, double PowerEstimate::*watts)
{
    double total = 0;
    for (const Device &device : devices)
        total += device.power.*watts;
    return total;
}

} // namespace

double RadarViewModel::totalAverageWatts() const
{
    return sumOfWatts(devices_, &PowerEstimate::averageWatts);
}

double RadarViewModel::totalLowWatts() const
{
    return sumOfWatts(devices_, &PowerEstimate::lowWatts);
}

double RadarViewModel::totalHighWatts() const
{
    return sumOfWatts(devices_, &PowerEstimate::highWatts);
}

double RadarViewModel::monthlyEnergyKWh() const
{
    double total = 0;
    for (const Device &device : devices_)
        total += device.power.averageWatts * 24 * 30 / 1000;
    return total;
}

double RadarViewModel::annualEnergyKWh() const
{
    double total = 0;
    for (const Device &device : devices_)
        total += device.power.averageWatts * 24 * 365 / 1000;
    return total;
}

double RadarViewModel::averageConfidence() const
{
    if (devices_.isEmpty())
        return 0;
    double total = 0;
    for (const Device &device : devices_)
        total += device.power.confidence;
    return total / double(devices_.size());
}

QList<Device> RadarViewModel::topConsumers(qsizetype limit) const
{
    QList<Device> sorted = devices_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Device &a, const Device &b) { return a.power.averageWatts > b.power.averageWatts; });
    return sorted.first(std::clamp<qsizetype>(limit, 0, sorted.size()));
}

double RadarViewModel::shareOfTotal(const Device &device) const
{
    const double watts = device.power.averageWatts;
    const double total = totalAverageWatts();
    if (std::isnan(watts) || std::isnan(total))
        return 0;
    const double share = watts / std::max(1.0, total);
    if (std::isnan(share))
        return watts > 0 ? 1.0 : 0.0; // an endless draw over an endless total
    return std::clamp(share, 0.0, 1.0);
}

int RadarViewModel::progressPercent() const
{
    if (std::isnan(progress_))
        return 0;
    return int(std::trunc(std::clamp(progress_, 0.0, 1.0) * 100));
}

QString RadarViewModel::networkLabel() const
{
    if (isDemo_)
        return demoNetworkName_.value_or(QStringLiteral("Réseau de démonstration"));
    if (const auto ssid = wifi_->currentSSID(); ssid && !ssid->isEmpty())
        return *ssid;
    if (!interfaceInfo_)
        return QStringLiteral("Aucun réseau");
    return QStringLiteral("Réseau local");
}

bool RadarViewModel::hasWiFiNetwork() const
{
    const auto ssid = wifi_->currentSSID();
    return ssid && !ssid->isEmpty();
}

QString RadarViewModel::networkKind() const
{
    if (isDemo_)
        return QStringLiteral("Aperçu synthétique");
    if (hasWiFiNetwork())
        return QStringLiteral("Wi-Fi");
    return QStringLiteral("Ethernet / local");
}

QString RadarViewModel::scanStatusText() const
{
    if (isDemo_)
        return QStringLiteral("Aperçu de démonstration");
    if (phase_.isActive()) {
        return scanPhaseLabel(phase_) + QStringLiteral(" · ") + deviceCountText(devices_.size());
    }
    if (errorMessage_ && phase_.kind() != ScanPhase::Kind::completed)
        return *errorMessage_;
    if (!lastScanDate_)
        return QStringLiteral("Aucun scan effectué");
    const QDateTime now = scheduler_->now();
    if (lastScanDate_->msecsTo(now) < 8000)
        return QStringLiteral("Scan terminé à l'instant");
    return QStringLiteral("Dernier scan ") + relativeTimeText(*lastScanDate_, now);
}
