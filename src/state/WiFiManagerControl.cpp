#include "state/WiFiManagerControl.h"

#include "network/wifi/LocationAuthorization.h"
#include "network/wifi/WiFiManager.h"

namespace {

WiFiLocationStatus locationOf(int status)
{
    switch (status) {
    case LocationAuthorization::restricted:
        return WiFiLocationStatus::restricted;
    case LocationAuthorization::denied:
        return WiFiLocationStatus::denied;
    case LocationAuthorization::authorizedAlways:
        return WiFiLocationStatus::authorizedAlways;
    case LocationAuthorization::authorizedWhenInUse:
        return WiFiLocationStatus::authorizedWhenInUse;
    default:
        return WiFiLocationStatus::notDetermined;
    }
}

WiFiNetworkEntry entryOf(const WiFiNetwork &network)
{
    return {network.ssid,     network.bssid,        network.rssi,
            network.isSecure, network.channelLabel, network.ssidBytes};
}

WiFiNetwork networkOf(const WiFiNetworkEntry &entry)
{
    return {entry.ssid, entry.bssid, entry.rssi, entry.isSecure, entry.channelLabel, entry.ssidBytes};
}

WiFiRequest requestOf(bool started)
{
    return started ? WiFiRequest::started : WiFiRequest::alreadyRunning;
}

} // namespace

WiFiManagerControl::WiFiManagerControl(WiFiManager &manager, QObject *parent)
    : WiFiControl(parent), m_manager(manager)
{
    connect(&m_manager, &WiFiManager::stateChanged, this, &WiFiControl::changed);
}

bool WiFiManagerControl::hasWiFiInterface() const
{
    return m_manager.hasWiFiInterface();
}

bool WiFiManagerControl::isPoweredOn() const
{
    return m_manager.isPoweredOn();
}

WiFiLocationStatus WiFiManagerControl::locationStatus() const
{
    return locationOf(m_manager.locationStatus());
}

std::optional<QString> WiFiManagerControl::currentSSID() const
{
    return m_manager.currentSSID();
}

int WiFiManagerControl::currentRSSI() const
{
    return m_manager.currentRSSI();
}

bool WiFiManagerControl::currentIsSecure() const
{
    return m_manager.currentIsSecure();
}

bool WiFiManagerControl::isCurrent(const WiFiNetworkEntry &network) const
{
    return m_manager.isCurrent(networkOf(network));
}

QList<WiFiNetworkEntry> WiFiManagerControl::networks() const
{
    QList<WiFiNetworkEntry> entries;
    for (const WiFiNetwork &network : m_manager.networks())
        entries << entryOf(network);
    return entries;
}

bool WiFiManagerControl::isScanning() const
{
    return m_manager.isScanning();
}

bool WiFiManagerControl::isConnecting() const
{
    return m_manager.isConnecting();
}

std::optional<QString> WiFiManagerControl::connectingSSID() const
{
    return m_manager.connectingSSID();
}

std::optional<QString> WiFiManagerControl::errorMessage() const
{
    return m_manager.errorMessage();
}

QString WiFiManagerControl::displayName() const
{
    return m_manager.displayName();
}

std::optional<QString> WiFiManagerControl::statusHint() const
{
    return m_manager.statusHint();
}

void WiFiManagerControl::refreshCurrentNetwork()
{
    m_manager.refreshCurrentNetwork();
}

WiFiRequest WiFiManagerControl::scan()
{
    return requestOf(m_manager.scan());
}

WiFiRequest WiFiManagerControl::join(const WiFiNetworkEntry &network, std::optional<QString> password)
{
    return requestOf(m_manager.connectTo(networkOf(network), std::move(password)));
}

void WiFiManagerControl::dismissError()
{
    m_manager.setErrorMessage(std::nullopt);
}

void WiFiManagerControl::askForLocation()
{
    // The status is read from the system at the click: the published one may lag behind an answer.
    LocationAuthorization *location = m_manager.locationManager();
    const int status = location ? location->authorizationStatus() : LocationAuthorization::authorizedAlways;
    if (status == LocationAuthorization::restricted || status == LocationAuthorization::denied) {
        m_manager.openLocationSettings();
    } else if (status == LocationAuthorization::notDetermined) {
        location->requestWhenInUseAuthorization();
    } else {
        m_manager.refreshCurrentNetwork();
        m_manager.scan();
    }
}

void WiFiManagerControl::openLocationSettings()
{
    m_manager.openLocationSettings();
}

void WiFiManagerControl::openWiFiSettings()
{
    m_manager.openWiFiSettings();
}
