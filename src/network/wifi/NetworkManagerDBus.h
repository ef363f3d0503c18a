#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <chrono>
#include <optional>

// Asynchronous calls to NetworkManager's D-Bus objects. Each call ends within
// its time-out; a missing service or bus comes back as an error reply.
namespace NetworkManagerDBus {

inline const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString kManagerPath = QStringLiteral("/org/freedesktop/NetworkManager");
inline const QString kManagerIface = QStringLiteral("org.freedesktop.NetworkManager");
inline const QString kDeviceIface = QStringLiteral("org.freedesktop.NetworkManager.Device");
inline const QString kWirelessIface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
inline const QString kAccessPointIface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
inline const QString kActiveIface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
inline const QString kPropertiesIface = QStringLiteral("org.freedesktop.DBus.Properties");

// Calls waiting for their reply at once on one connection. A system bus lets a connection wait
// for 128 replies (dbus-daemon's max_replies_per_connection) and answers every call beyond with
// LimitsExceeded: NetworkManager keeps an object per access point, and a dense building has
// hundreds.
inline constexpr qsizetype kCallsInFlight = 32;

QCoro::Task<QDBusMessage> call(QDBusConnection bus, std::chrono::milliseconds timeout, QString path,
                               QString interface, QString method, QVariantList arguments = {});
// The same method of one interface on each object of `paths`, with at most `kCallsInFlight`
// waiting at once; the replies (or errors) in the order of `paths`.
QCoro::Task<QList<QDBusMessage>> callEach(QDBusConnection bus, std::chrono::milliseconds timeout,
                                          QStringList paths, QString interface, QString method,
                                          QVariantList arguments = {});
bool isReply(const QDBusMessage &message);
// The answer of a service about an object it no longer has: libdbus services say UnknownObject,
// GDBus ones (NetworkManager itself) UnknownMethod or UnknownInterface, naming the missing path.
bool isGoneObject(const QDBusMessage &message);
QCoro::Task<std::optional<QVariant>> getProperty(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                 QString path, QString interface, QString name);
std::optional<QVariantMap> propertiesFromReply(const QDBusMessage &reply);
QCoro::Task<std::optional<QVariantMap>>
getAllProperties(QDBusConnection bus, std::chrono::milliseconds timeout, QString path, QString interface);
QStringList pathList(const QVariant &value);
QString objectPath(const QVariant &value);
// Not empty and not "/", NetworkManager's "no object".
bool isRealObject(const QString &path);
// The first Wi-Fi device NetworkManager knows, if any. A missing service or
// bus reads as no device.
QCoro::Task<std::optional<QString>> findWifiDevice(QDBusConnection bus, std::chrono::milliseconds timeout);

} // namespace NetworkManagerDBus
