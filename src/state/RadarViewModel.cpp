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
    : QObject(parent), m_discovery(std::move(dependencies.discovery)), m_wifi(std::move(dependencies.wifi)),
      m_settings(*dependencies.settings), m_scheduler(std::move(dependencies.scheduler)),
      m_appearanceApplier(std::move(dependencies.appearance)), m_infer(std::move(dependencies.infer)),
      m_arguments(std::move(dependencies.arguments)), m_print(std::move(dependencies.print)),
      m_nameStore(m_settings)
{
    // Initial values read at start-up run no change handler: nothing is applied or written here.
    m_appearance = initialAppearance(m_arguments, m_settings);
    m_tariffPerKWh = storedTariff(m_settings);
    m_preferencesNotice = prefs::startNotice(m_settings);

    bindDiscovery();
    connect(m_wifi.get(), &WiFiService::changed, this, &RadarViewModel::changed);
    resetFromDiscoveryState();
    connect(m_wifi.get(), &WiFiService::networkChanged, this,
            &RadarViewModel::scheduleRescanAfterNetworkChange);
}

RadarViewModel::~RadarViewModel()
{
    if (m_rescanToken)
        m_scheduler->cancel(*m_rescanToken);
}

void RadarViewModel::bindDiscovery()
{
    connect(m_discovery.get(), &DiscoveryService::hostsChanged, this,
            [this] { rebuildDevices(m_discovery->hosts()); });
    auto mirror = [this](auto signal, auto copy) {
        connect(m_discovery.get(), signal, this, [this, copy] {
            if (m_isDemo)
                return;
            copy();
            publish();
        });
    };
    mirror(&DiscoveryService::phaseChanged, [this] { m_phase = m_discovery->phase(); });
    mirror(&DiscoveryService::progressChanged, [this] { m_progress = m_discovery->progress(); });
    mirror(&DiscoveryService::interfaceInfoChanged,
           [this] { m_interfaceInfo = m_discovery->interfaceInfo(); });
    mirror(&DiscoveryService::gatewayChanged, [this] { m_gateway = m_discovery->gateway(); });
    mirror(&DiscoveryService::lastScanDateChanged, [this] { m_lastScanDate = m_discovery->lastScanDate(); });
    mirror(&DiscoveryService::lastScanDurationChanged,
           [this] { m_lastScanDuration = m_discovery->lastScanDuration(); });
    mirror(&DiscoveryService::errorMessageChanged, [this] { m_errorMessage = m_discovery->errorMessage(); });
}

void RadarViewModel::resetFromDiscoveryState()
{
    m_phase = m_discovery->phase();
    m_progress = m_discovery->progress();
    m_interfaceInfo = m_discovery->interfaceInfo();
    m_gateway = m_discovery->gateway();
    m_lastScanDate = m_discovery->lastScanDate();
    m_lastScanDuration = m_discovery->lastScanDuration();
    m_errorMessage = m_discovery->errorMessage();
    publish();
    rebuildDevices(m_discovery->hosts());
}

QList<Device> RadarViewModel::inferDevices(const QList<DiscoveredHost> &hosts, bool demo)
{
    m_nameStore.migrateAliases(keysOf(hosts));
    QList<Device> devices;
    devices.reserve(hosts.size());
    for (const DiscoveredHost &host : hosts) {
        Device device = m_infer(host, demo);
        device.customName = m_nameStore.name(DeviceNameStore::keyOf(host));
        devices << std::move(device);
    }
    sortByAddress(devices);
    return devices;
}

void RadarViewModel::rebuildDevices(const QList<DiscoveredHost> &hosts)
{
    if (m_isDemo)
        return;
    m_devices = inferDevices(hosts, false);
    if (m_selectedDeviceID) {
        const bool present = std::any_of(m_devices.cbegin(), m_devices.cend(),
                                         [&](const Device &d) { return d.id() == *m_selectedDeviceID; });
        if (!present)
            m_selectedDeviceID.reset();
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
    m_selectedDeviceID = std::move(id);
    publish();
}

std::optional<Device> RadarViewModel::selectedDevice() const
{
    if (!m_selectedDeviceID)
        return std::nullopt;
    for (const Device &device : m_devices) {
        if (device.id() == *m_selectedDeviceID)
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
    m_tariffPerKWh = tariff;
    m_settings.setValue(QLatin1String(tariffKey), tariff);
    prefs::save(m_settings);
    publish();
}

bool RadarViewModel::preferencesKept() const
{
    return prefs::changesKept(m_settings);
}

void RadarViewModel::setAppearance(AppAppearance value)
{
    m_appearance = value;
    if (m_appearanceApplier)
        m_appearanceApplier->apply(value, true);
    publish();
}

void RadarViewModel::rename(const QString &deviceID, const std::optional<QString> &name)
{
    const auto it = std::find_if(m_devices.cbegin(), m_devices.cend(),
                                 [&](const Device &d) { return d.id() == deviceID; });
    if (it == m_devices.cend())
        return;
    rename(it->host, name);
}

void RadarViewModel::dismissPreferencesNotice()
{
    if (m_preferencesNotice.isEmpty())
        return;
    m_preferencesNotice.clear();
    publish();
}

void RadarViewModel::rename(const DiscoveredHost &host, const std::optional<QString> &name)
{
    const bool keptBefore = preferencesKept();
    m_nameStore.set(name, DeviceNameStore::keyOf(host));
    // The sheet that made the change has closed: the window says at once that the name will not last.
    if (keptBefore && !preferencesKept() && !m_nameStore.isDetached())
        m_preferencesNotice =
            QStringLiteral("Le nouveau nom n'a pas pu être enregistré dans les préférences : il vaut "
                           "jusqu'à la fermeture d'Ombrevalte.");
    for (Device &device : m_devices)
        device.customName = m_nameStore.name(DeviceNameStore::keyOf(device.host));
    emit devicesChanged();
    publish();
}
