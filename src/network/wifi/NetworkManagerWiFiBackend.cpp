#include "network/wifi/NetworkManagerWiFiBackend.h"

#include "network/wifi/NetworkManagerActivation.h"
#include "network/wifi/NetworkManagerDBus.h"
#include "network/wifi/WiFiNetworkList.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <memory>

using NMConnectionSettings = QMap<QString, QVariantMap>;
Q_DECLARE_METATYPE(NMConnectionSettings)

namespace {

using namespace NetworkManagerDBus;

constexpr uint kActiveActivated = 2;
constexpr uint kActiveDeactivated = 4;
constexpr quint32 kApFlagPrivacy = 0x1;
constexpr quint32 kKeyMgmtPsk = 0x100;
constexpr quint32 kKeyMgmtSae = 0x400;

bool accessPointIsSecure(quint32 flags, quint32 wpaFlags, quint32 rsnFlags)
{
    return (flags & kApFlagPrivacy) != 0 || wpaFlags != 0 || rsnFlags != 0;
}

WiFiScannedNetwork scannedNetwork(const QString &path, const QVariantMap &properties)
{
    WiFiScannedNetwork entry;
    WiFiAccessPoint &accessPoint = entry.accessPoint;
    accessPoint.handle = path;
    accessPoint.ssidBytes = properties.value(QString::fromUtf8("Ssid")).toByteArray();
    accessPoint.flags = properties.value(QString::fromUtf8("Flags")).toUInt();
    accessPoint.wpaFlags = properties.value(QString::fromUtf8("WpaFlags")).toUInt();
    accessPoint.rsnFlags = properties.value(QString::fromUtf8("RsnFlags")).toUInt();

    WiFiNetwork &network = entry.network;
    network.ssid = WiFiNetworkList::ssidText(accessPoint.ssidBytes);
    network.ssidBytes = accessPoint.ssidBytes;
    network.bssid = properties.value(QString::fromUtf8("HwAddress")).toString();
    network.rssi = WiFiNetworkList::rssiFromStrength(properties.value(QString::fromUtf8("Strength")).toInt());
    network.isSecure = accessPointIsSecure(accessPoint.flags, accessPoint.wpaFlags, accessPoint.rsnFlags);
    network.channelLabel = WiFiNetworkList::channelLabel(
        WiFiNetworkList::channelFromFrequency(properties.value(QString::fromUtf8("Frequency")).toUInt()));
    return entry;
}

} // namespace

NetworkManagerWiFiBackend::NetworkManagerWiFiBackend(QDBusConnection bus, Timing timing, QObject *parent)
    : WiFiBackend(parent), m_bus(std::move(bus)), m_timing(timing)
{
    qDBusRegisterMetaType<NMConnectionSettings>();

    m_bus.connect(kService, QString(), kPropertiesIface, QString::fromUtf8("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.connect(kService, QString(), kDeviceIface, QString::fromUtf8("StateChanged"), this,
                  SLOT(onDeviceStateChanged(uint, uint, uint, QDBusMessage)));
    m_bus.connect(kService, kManagerPath, kManagerIface, QString::fromUtf8("DeviceAdded"), this,
                  SLOT(onDevicesChanged()));
    m_bus.connect(kService, kManagerPath, kManagerIface, QString::fromUtf8("DeviceRemoved"), this,
                  SLOT(onDevicesChanged()));

    // NetworkManager starting or stopping changes everything at once.
    m_serviceWatcher = new QDBusServiceWatcher(
        kService, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    QObject::connect(m_serviceWatcher, &QDBusServiceWatcher::serviceRegistered, this,
                     &WiFiBackend::interfaceEvent);
    QObject::connect(m_serviceWatcher, &QDBusServiceWatcher::serviceUnregistered, this,
                     &WiFiBackend::interfaceEvent);
}

NetworkManagerWiFiBackend::~NetworkManagerWiFiBackend()
{
    m_bus.disconnect(kService, QString(), kPropertiesIface, QString::fromUtf8("PropertiesChanged"), this,
                     SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.disconnect(kService, QString(), kDeviceIface, QString::fromUtf8("StateChanged"), this,
                     SLOT(onDeviceStateChanged(uint, uint, uint, QDBusMessage)));
    m_bus.disconnect(kService, kManagerPath, kManagerIface, QString::fromUtf8("DeviceAdded"), this,
                     SLOT(onDevicesChanged()));
    m_bus.disconnect(kService, kManagerPath, kManagerIface, QString::fromUtf8("DeviceRemoved"), this,
                     SLOT(onDevicesChanged()));
}

void NetworkManagerWiFiBackend::onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                                                    const QStringList &invalidated, const QDBusMessage &)
{
    auto touches = [&](QLatin1String name) { return changed.contains(name) || invalidated.contains(name); };
    const bool relevant = (interface == kManagerIface && (touches(QLatin1String("WirelessEnabled")) ||
                                                          touches(QLatin1String("WirelessHardwareEnabled")) ||
                                                          touches(QLatin1String("Devices")))) ||
                          (interface == kWirelessIface && touches(QLatin1String("ActiveAccessPoint"))) ||
                          (interface == kAccessPointIface && touches(QLatin1String("Ssid")));
    if (relevant)
        Q_EMIT interfaceEvent();
}

void NetworkManagerWiFiBackend::onDeviceStateChanged(uint, uint, uint, const QDBusMessage &message)
{
    if (m_wifiDevicePath.isEmpty() || message.path() == m_wifiDevicePath)
        Q_EMIT interfaceEvent();
}

void NetworkManagerWiFiBackend::onDevicesChanged()
{
    Q_EMIT interfaceEvent();
}

QCoro::Task<WiFiInterfaceState> NetworkManagerWiFiBackend::readInterface()
{
    QPointer<NetworkManagerWiFiBackend> self(this);
    const QDBusConnection bus = m_bus;
    const auto timeout = m_timing.callTimeout;

    WiFiInterfaceState state;
    const std::optional<QString> device = co_await findWifiDevice(bus, timeout);
    if (!self || !device)
        co_return state;
    m_wifiDevicePath = *device;
    state.hasInterface = true;

    const std::optional<QVariantMap> manager =
        co_await getAllProperties(bus, timeout, kManagerPath, kManagerIface);
    state.poweredOn =
        !manager || (manager->value(QString::fromUtf8("WirelessEnabled"), true).toBool() &&
                     manager->value(QString::fromUtf8("WirelessHardwareEnabled"), true).toBool());

    const std::optional<QVariant> active =
        co_await getProperty(bus, timeout, *device, kWirelessIface, QString::fromUtf8("ActiveAccessPoint"));
    if (!active || !isRealObject(objectPath(*active)))
        co_return state;
    const std::optional<QVariantMap> ap =
        co_await getAllProperties(bus, timeout, objectPath(*active), kAccessPointIface);
    if (!ap)
        co_return state;
    const WiFiScannedNetwork joined = scannedNetwork(objectPath(*active), *ap);
    if (!joined.network.ssid.isEmpty()) {
        state.ssid = joined.network.ssid;
        state.ssidBytes = joined.network.ssidBytes;
    }
    state.rssi = joined.network.rssi;
    state.isSecure = joined.network.isSecure;
    co_return state;
}

QCoro::Task<WiFiScanOutcome> NetworkManagerWiFiBackend::scanForNetworks()
{
    QPointer<NetworkManagerWiFiBackend> self(this);
    const QDBusConnection bus = m_bus;
    const Timing timing = m_timing;

    const std::optional<QString> device = co_await findWifiDevice(bus, timing.callTimeout);
    if (!device)
        co_return WiFiScanOutcome{WiFiError{kNetworkManagerErrorDomain, WiFiError::noInterface,
                                            QString::fromUtf8("no Wi-Fi device")},
                                  {}};

    const std::optional<QVariant> lastScanBefore =
        co_await getProperty(bus, timing.callTimeout, *device, kWirelessIface, QString::fromUtf8("LastScan"));
    const QVariantList scanOptions{QVariant::fromValue(QVariantMap())};
    const QDBusMessage request = co_await call(bus, timing.callTimeout, *device, kWirelessIface,
                                               QString::fromUtf8("RequestScan"), scanOptions);
    if (!isReply(request)) {
        // NetworkManager turns down a scan that follows another too closely or
        // that would disturb a connection; what it already knows is recent
        // enough to list.
        if (request.errorName() != QLatin1String("org.freedesktop.NetworkManager.Device.NotAllowed"))
            co_return WiFiScanOutcome{errorFromDBus(request.errorName(), request.errorMessage()), {}};
    } else if (lastScanBefore) {
        const QDeadlineTimer deadline(timing.scanWait);
        while (!deadline.hasExpired()) {
            co_await QCoro::sleepFor(timing.pollInterval);
            if (!self)
                co_return WiFiScanOutcome{};
            const std::optional<QVariant> lastScan = co_await getProperty(
                bus, timing.callTimeout, *device, kWirelessIface, QString::fromUtf8("LastScan"));
            if (!lastScan || *lastScan != *lastScanBefore)
                break;
        }
    }

    QDBusMessage listReply = co_await call(bus, timing.callTimeout, *device, kWirelessIface,
                                           QString::fromUtf8("GetAllAccessPoints"));
    if (!isReply(listReply) &&
        listReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
        listReply = co_await call(bus, timing.callTimeout, *device, kWirelessIface,
                                  QString::fromUtf8("GetAccessPoints"));
    if (!isReply(listReply) || listReply.arguments().isEmpty())
        co_return WiFiScanOutcome{errorFromDBus(listReply.errorName(), listReply.errorMessage()), {}};

    const QStringList paths = pathList(listReply.arguments().constFirst());
    const QVariantList getAllArguments{kAccessPointIface};
    const QList<QDBusMessage> replies = co_await callEach(bus, timing.callTimeout, paths, kPropertiesIface,
                                                          QString::fromUtf8("GetAll"), getAllArguments);
    WiFiScanOutcome outcome;
    for (qsizetype i = 0; i < replies.size(); ++i) {
        // An access point that vanished since the list was read is left out; any other failure
        // (a refused, late or limited call) would silently drop a network that is there, so the
        // scan fails instead and the previous list stays.
        if (isGoneObject(replies.at(i)))
            continue;
        const std::optional<QVariantMap> properties = propertiesFromReply(replies.at(i));
        if (!properties)
            co_return WiFiScanOutcome{errorFromDBus(replies.at(i).errorName(), replies.at(i).errorMessage()),
                                      {}};
        outcome.accessPoints.append(scannedNetwork(paths.at(i), *properties));
    }
    co_return outcome;
}

QVariantMap NetworkManagerWiFiBackend::securitySettings(const WiFiAccessPoint &accessPoint,
                                                        const QString &password)
{
    const quint32 keyManagement = accessPoint.wpaFlags | accessPoint.rsnFlags;
    if ((keyManagement & kKeyMgmtSae) && !(keyManagement & kKeyMgmtPsk))
        return {{QString::fromUtf8("key-mgmt"), QString::fromUtf8("sae")},
                {QString::fromUtf8("psk"), password}};
    if (keyManagement == 0 && (accessPoint.flags & kApFlagPrivacy)) {
        // WEP: a key of 5 or 13 characters, or 10 or 26 hexadecimal digits,
        // is the key itself; anything else is a passphrase.
        static const QRegularExpression hex(QString::fromUtf8("^[0-9A-Fa-f]+$"));
        const qsizetype length = password.size();
        const bool isKey =
            length == 5 || length == 13 || ((length == 10 || length == 26) && hex.match(password).hasMatch());
        return {{QString::fromUtf8("key-mgmt"), QString::fromUtf8("none")},
                {QString::fromUtf8("wep-key0"), password},
                {QString::fromUtf8("wep-key-type"), QVariant::fromValue(quint32(isKey ? 1 : 2))}};
    }
    // WPA/WPA2 personal, and the best guess when the access point advertises
    // nothing usable (an "open" network that asks for a password after all):
    // a network that wants something else refuses, which reads as a refusal.
    return {{QString::fromUtf8("key-mgmt"), QString::fromUtf8("wpa-psk")},
            {QString::fromUtf8("psk"), password}};
}

QCoro::Task<std::optional<WiFiError>> NetworkManagerWiFiBackend::join(WiFiAccessPoint accessPoint,
                                                                      std::optional<QString> password)
{
    QPointer<NetworkManagerWiFiBackend> self(this);
    const QDBusConnection bus = m_bus;
    const Timing timing = m_timing;

    const std::optional<QString> device = co_await findWifiDevice(bus, timing.callTimeout);
    if (!device)
        co_return WiFiError{kNetworkManagerErrorDomain, WiFiError::noInterface,
                            QString::fromUtf8("no Wi-Fi device")};

    NMConnectionSettings settings;
    settings.insert(QString::fromUtf8("connection"),
                    {{QString::fromUtf8("type"), QString::fromUtf8("802-11-wireless")},
                     {QString::fromUtf8("id"), WiFiNetworkList::ssidText(accessPoint.ssidBytes)}});
    settings.insert(QString::fromUtf8("802-11-wireless"),
                    {{QString::fromUtf8("ssid"), accessPoint.ssidBytes},
                     {QString::fromUtf8("mode"), QString::fromUtf8("infrastructure")}});
    const bool passwordGiven = password.has_value();
    if (password)
        settings.insert(QString::fromUtf8("802-11-wireless-security"),
                        securitySettings(accessPoint, *password));
    password.reset();
    // A volatile connection lives in NetworkManager's memory only and goes
    // away when it is deactivated: nothing, the password least of all, is saved.
    const QVariantMap options{{QString::fromUtf8("persist"), QString::fromUtf8("volatile")}};

    const auto watch = std::make_unique<ActivationWatch>(bus, *device);
    QVariantList joinArguments{QVariant::fromValue(settings), QVariant::fromValue(QDBusObjectPath(*device)),
                               QVariant::fromValue(QDBusObjectPath(accessPoint.handle)), options};
    settings.clear();
    QDBusMessage reply = co_await call(bus, timing.callTimeout, kManagerPath, kManagerIface,
                                       QString::fromUtf8("AddAndActivateConnection2"), joinArguments);
    joinArguments.clear();
    if (!isReply(reply)) {
        WiFiError error = errorFromDBus(reply.errorName(), reply.errorMessage());
        if (passwordGiven && error.code == WiFiError::secretsMissing)
            error.code = WiFiError::refused; // it asked for another password: the one given was refused
        co_return error;
    }
    const QString activePath = reply.arguments().size() > 1 ? objectPath(reply.arguments().at(1)) : QString();
    reply = QDBusMessage();

    const QVariantList stateArguments{kActiveIface, QString::fromUtf8("State")};
    const QDeadlineTimer deadline(timing.joinTimeout);
    while (true) {
        if (const auto seen = watch->activeStates.constFind(activePath);
            seen != watch->activeStates.constEnd()) {
            if (*seen == kActiveActivated)
                co_return std::nullopt;
            if (*seen == kActiveDeactivated)
                co_return activationFailure(watch->deviceFailureReason, watch->activeFailureReason,
                                            passwordGiven);
        }
        const QDBusMessage stateReply = co_await call(bus, timing.callTimeout, activePath, kPropertiesIface,
                                                      QString::fromUtf8("Get"), stateArguments);
        if (!self)
            co_return std::nullopt;
        if (!isReply(stateReply)) {
            // The active connection is removed as soon as it fails.
            if (!isRealObject(activePath) ||
                stateReply.errorName().startsWith(QLatin1String("org.freedesktop.DBus.Error.Unknown")) ||
                stateReply.errorName() == QLatin1String("org.freedesktop.DBus.Error.InvalidArgs"))
                co_return activationFailure(watch->deviceFailureReason, watch->activeFailureReason,
                                            passwordGiven);
        } else if (!stateReply.arguments().isEmpty()) {
            const uint state = stateReply.arguments().constFirst().value<QDBusVariant>().variant().toUInt();
            if (state == kActiveActivated)
                co_return std::nullopt;
            if (state == kActiveDeactivated)
                co_return activationFailure(watch->deviceFailureReason, watch->activeFailureReason,
                                            passwordGiven);
        }
        if (deadline.hasExpired())
            break;
        const auto wait = std::min(timing.pollInterval, std::chrono::milliseconds(deadline.remainingTime()));
        co_await qCoro(watch.get(), &ActivationWatch::changed, wait);
        if (!self)
            co_return std::nullopt;
    }

    // Give up on an activation that neither comes up nor fails, rather than
    // leave it running behind a reported failure.
    QDBusMessage deactivate = QDBusMessage::createMethodCall(kService, kManagerPath, kManagerIface,
                                                             QString::fromUtf8("DeactivateConnection"));
    deactivate.setArguments({QVariant::fromValue(QDBusObjectPath(activePath))});
    bus.asyncCall(deactivate, int(timing.callTimeout.count()));
    co_return WiFiError{kNetworkManagerErrorDomain, WiFiError::timedOut, QString()};
}

WiFiError NetworkManagerWiFiBackend::activationFailure(std::optional<uint> deviceReason,
                                                       std::optional<uint> activeReason, bool passwordGiven)
{
    // NetworkManager's device state reasons (NMDeviceStateReason) and active connection state reasons
    // (NMActiveConnectionStateReason) that say more than "refused". A wrong WPA password usually ends in
    // a supplicant disconnection or, once NetworkManager has asked for another one, in missing secrets.
    static const QHash<uint, int> byDeviceReason{
        {5, WiFiError::timedOut},       // IP configuration could not be reserved (no DHCP answer)
        {7, WiFiError::secretsMissing}, // secrets were required, but not provided
        {8, WiFiError::refused},        // the supplicant disconnected: usually a wrong password
        {9, WiFiError::refused},        // the supplicant's configuration failed
        {10, WiFiError::refused},       // the supplicant failed
        {11, WiFiError::timedOut},      // the supplicant took too long to authenticate
        {15, WiFiError::timedOut},      // DHCP could not start
        {17, WiFiError::timedOut},      // DHCP failed
        {53, WiFiError::notFound},      // the network could not be found
    };
    static const QHash<uint, int> byActiveReason{
        {6, WiFiError::timedOut},       // the connection attempt took too long
        {9, WiFiError::secretsMissing}, // secrets were required, but not provided
        {10, WiFiError::refused},       // login failed
    };
    int code = WiFiError::refused;
    if (deviceReason && byDeviceReason.contains(*deviceReason))
        code = byDeviceReason.value(*deviceReason);
    else if (activeReason && byActiveReason.contains(*activeReason))
        code = byActiveReason.value(*activeReason);
    // Without an agent, a wrong password ends as "secrets were required": NetworkManager asked for another.
    if (code == WiFiError::secretsMissing && passwordGiven)
        code = WiFiError::refused;
    QString description = QString::fromUtf8("activation failed");
    if (deviceReason)
        description += QString::fromUtf8(", device state reason ") + QString::number(*deviceReason);
    if (activeReason)
        description +=
            QString::fromUtf8(", active connection state reason ") + QString::number(*activeReason);
    return {kNetworkManagerErrorDomain, code, description};
}

WiFiError NetworkManagerWiFiBackend::errorFromDBus(const QString &name, const QString &message)
{
    static const QHash<QString, int> codes{
        {QString::fromUtf8("org.freedesktop.NetworkManager.PermissionDenied"), WiFiError::notPermitted},
        {QString::fromUtf8("org.freedesktop.NetworkManager.Settings.PermissionDenied"),
         WiFiError::notPermitted},
        {QString::fromUtf8("org.freedesktop.NetworkManager.Device.NotAllowed"), WiFiError::notPermitted},
        {QString::fromUtf8("org.freedesktop.DBus.Error.AccessDenied"), WiFiError::notPermitted},
        {QString::fromUtf8("org.freedesktop.DBus.Error.AuthFailed"), WiFiError::notPermitted},
        {QString::fromUtf8("org.freedesktop.DBus.Error.NoReply"), WiFiError::timedOut},
        {QString::fromUtf8("org.freedesktop.DBus.Error.Timeout"), WiFiError::timedOut},
        {QString::fromUtf8("org.freedesktop.DBus.Error.TimedOut"), WiFiError::timedOut},
        {QString::fromUtf8("org.freedesktop.NetworkManager.UnknownConnection"), WiFiError::notFound},
        {QString::fromUtf8("org.freedesktop.NetworkManager.UnknownDevice"), WiFiError::notFound},
        {QString::fromUtf8("org.freedesktop.DBus.Error.UnknownObject"), WiFiError::notFound},
    };
    static const QSet<QString> absent{
        QString::fromUtf8("org.freedesktop.DBus.Error.ServiceUnknown"),
        QString::fromUtf8("org.freedesktop.DBus.Error.NameHasNoOwner"),
        QString::fromUtf8("org.freedesktop.DBus.Error.Disconnected"),
    };
    const QString description = message.isEmpty() ? name : message;
    if (absent.contains(name))
        return {kNetworkManagerErrorDomain, WiFiError::unavailable, description};
    if (name == QLatin1String("org.freedesktop.DBus.Error.LimitsExceeded"))
        return {kNetworkManagerErrorDomain, WiFiError::overloaded, description};
    // NetworkManager checks the connection it is given before anything else: a password of the wrong
    // length or form comes back as an invalid (or missing) security property, named in the message.
    static const QRegularExpression passwordProperty(
        QString::fromUtf8("802-11-wireless-security\\.(psk|wep-key[0-3]|leap-password)\\b"));
    if (passwordProperty.match(message).hasMatch()) {
        const bool missing = message.contains(QLatin1String("missing"));
        return {kNetworkManagerErrorDomain, missing ? WiFiError::secretsMissing : WiFiError::invalidPassword,
                description};
    }
    if (name == QLatin1String("org.freedesktop.NetworkManager.AgentManager.NoSecrets") ||
        message.contains(QLatin1String("Secrets were required"), Qt::CaseInsensitive) ||
        message.contains(QLatin1String("no secrets"), Qt::CaseInsensitive))
        return {kNetworkManagerErrorDomain, WiFiError::secretsMissing, description};
    return {kNetworkManagerErrorDomain, codes.value(name, WiFiError::other), description};
}
