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

QCoro::Task<QDBusMessage> call(QDBusConnection bus, std::chrono::milliseconds timeout, QString path,
                               QString interface, QString method, QVariantList arguments = {});
bool isReply(const QDBusMessage &message);
QCoro::Task<std::optional<QVariant>> getProperty(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                 QString path, QString interface, QString name);
std::optional<QVariantMap> propertiesFromReply(const QDBusMessage &reply);
QCoro::Task<std::optional<QVariantMap>> getAllProperties(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                         QString path, QString interface);
QStringList pathList(const QVariant &value);
QString objectPath(const QVariant &value);
// Not empty and not "/", NetworkManager's "no object".
bool isRealObject(const QString &path);
// The first Wi-Fi device NetworkManager knows, if any. A missing service or
// bus reads as no device.
QCoro::Task<std::optional<QString>> findWifiDevice(QDBusConnection bus, std::chrono::milliseconds timeout);

} // namespace NetworkManagerDBus
