#include "state/RadarViewModel.h"

// The device list: construction, the mirror of the scan engine, devices built from its hosts with their
// custom names, selection, renames, and the stored tariff and appearance. Filters, totals, scan and
// demonstration control, launch options and status texts live in the RadarViewModel*.cpp beside it.

#include "model/IPv4Address.h"
#include "state/PreferencesFile.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

double storedTariff(const QSettings &settings)
{
    return RadarViewModel::tariffFromStored(settings.value(QLatin1String(RadarViewModel::tariffKey)));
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
    preferencesNotice_ = prefs::startNotice(settings_);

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

QList<Device> RadarViewModel::inferDevices(const QList<DiscoveredHost> &hosts, bool demo)
{
    nameStore_.migrateAliases(keysOf(hosts));
    QList<Device> devices;
    devices.reserve(hosts.size());
    for (const DiscoveredHost &host : hosts) {
        Device device = infer_(host, demo);
        device.customName = nameStore_.name(DeviceNameStore::keyOf(host));
        devices << std::move(device);
    }
    sortByAddress(devices);
    return devices;
}

void RadarViewModel::rebuildDevices(const QList<DiscoveredHost> &hosts)
{
    if (isDemo_)
        return;
    devices_ = inferDevices(hosts, false);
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

void RadarViewModel::setSelectedDeviceID(std::optional<QString> id)
{
    selectedDeviceID_ = std::move(id);
    publish();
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

double RadarViewModel::tariffFromStored(const QVariant &stored)
{
    bool ok = false;
    const double value = stored.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < minimumTariff || value > maximumTariff)
        return defaultTariff;
    return value;
}

void RadarViewModel::setTariffPerKWh(double tariff)
{
    // A price that is not a positive number would turn every cost into nonsense: refuse it.
    if (!std::isfinite(tariff) || tariff <= 0)
        return;
    tariffPerKWh_ = tariff;
    settings_.setValue(QLatin1String(tariffKey), tariff);
    prefs::save(settings_);
    publish();
}

bool RadarViewModel::preferencesKept() const
{
    return prefs::changesKept(settings_);
}

void RadarViewModel::setAppearance(AppAppearance value)
{
    appearance_ = value;
    if (appearanceApplier_)
        appearanceApplier_->apply(value, true);
    publish();
}

void RadarViewModel::rename(const QString &deviceID, const std::optional<QString> &name)
{
    const auto it = std::find_if(devices_.cbegin(), devices_.cend(), [&](const Device &d) { return d.id() == deviceID; });
    if (it == devices_.cend())
        return;
    rename(it->host, name);
}

void RadarViewModel::dismissPreferencesNotice()
{
    if (preferencesNotice_.isEmpty())
        return;
    preferencesNotice_.clear();
    publish();
}

void RadarViewModel::rename(const DiscoveredHost &host, const std::optional<QString> &name)
{
    const bool keptBefore = preferencesKept();
    nameStore_.set(name, DeviceNameStore::keyOf(host));
    // The sheet that made the change has closed: the window says at once that the name will not last.
    if (keptBefore && !preferencesKept() && !nameStore_.isDetached())
        preferencesNotice_ = QStringLiteral("Le nouveau nom n'a pas pu être enregistré dans les préférences : il vaut "
                                            "jusqu'à la fermeture d'Ombrevalte.");
    for (Device &device : devices_)
        device.customName = nameStore_.name(DeviceNameStore::keyOf(device.host));
    emit devicesChanged();
    publish();
}
