#include "network/wifi/NetworkManagerDBus.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include <algorithm>

namespace NetworkManagerDBus {

namespace {

constexpr uint kDeviceTypeWifi = 2;

} // namespace

QCoro::Task<QDBusMessage> call(QDBusConnection bus, std::chrono::milliseconds timeout, QString path,
                               QString interface, QString method, QVariantList arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(arguments);
    const QDBusPendingCall pending = bus.asyncCall(message, int(timeout.count()));
    co_return co_await pending;
}

QCoro::Task<QList<QDBusMessage>> callEach(QDBusConnection bus, std::chrono::milliseconds timeout,
                                          QStringList paths, QString interface, QString method,
                                          QVariantList arguments)
{
    QList<QDBusPendingCall> pending;
    pending.reserve(paths.size());
    const auto start = [&](qsizetype i) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, paths.at(i), interface, method);
        message.setArguments(arguments);
        pending.append(bus.asyncCall(message, int(timeout.count())));
    };
    // A sliding window: each reply taken lets the next call go.
    for (qsizetype i = 0; i < std::min(kCallsInFlight, paths.size()); ++i)
        start(i);
    QList<QDBusMessage> replies;
    replies.reserve(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        replies.append(co_await pending.at(i));
        if (i + kCallsInFlight < paths.size())
            start(i + kCallsInFlight);
    }
    co_return replies;
}

bool isGoneObject(const QDBusMessage &message)
{
    const QString name = message.errorName();
    return name == QLatin1String("org.freedesktop.DBus.Error.UnknownObject") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownInterface") ||
           name == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod");
}

bool isReply(const QDBusMessage &message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<std::optional<QVariant>> getProperty(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                 QString path, QString interface, QString name)
{
    const QVariantList arguments{interface, name};
    const QDBusMessage reply =
        co_await call(bus, timeout, path, kPropertiesIface, QString::fromUtf8("Get"), arguments);
    if (!isReply(reply) || reply.arguments().isEmpty())
        co_return std::nullopt;
    co_return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

std::optional<QVariantMap> propertiesFromReply(const QDBusMessage &reply)
{
    if (!isReply(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    return qdbus_cast<QVariantMap>(reply.arguments().constFirst());
}

QCoro::Task<std::optional<QVariantMap>>
getAllProperties(QDBusConnection bus, std::chrono::milliseconds timeout, QString path, QString interface)
{
    const QVariantList arguments{interface};
    const QDBusMessage reply =
        co_await call(bus, timeout, path, kPropertiesIface, QString::fromUtf8("GetAll"), arguments);
    co_return propertiesFromReply(reply);
}

QStringList pathList(const QVariant &value)
{
    QStringList paths;
    for (const QDBusObjectPath &path : qdbus_cast<QList<QDBusObjectPath>>(value))
        paths.append(path.path());
    return paths;
}

QString objectPath(const QVariant &value)
{
    return qdbus_cast<QDBusObjectPath>(value).path();
}

bool isRealObject(const QString &path)
{
    return !path.isEmpty() && path != QLatin1String("/");
}

// The first Wi-Fi device NetworkManager knows, if any. A missing service or
// bus reads as no device.
QCoro::Task<std::optional<QString>> findWifiDevice(QDBusConnection bus, std::chrono::milliseconds timeout)
{
    const QDBusMessage reply =
        co_await call(bus, timeout, kManagerPath, kManagerIface, QString::fromUtf8("GetDevices"));
    if (!isReply(reply) || reply.arguments().isEmpty())
        co_return std::nullopt;
    // A machine with many containers has a device per virtual link.
    const QStringList devices = pathList(reply.arguments().constFirst());
    const QVariantList typeArguments{kDeviceIface, QString::fromUtf8("DeviceType")};
    const QList<QDBusMessage> types =
        co_await callEach(bus, timeout, devices, kPropertiesIface, QString::fromUtf8("Get"), typeArguments);
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QDBusMessage &typeReply = types.at(i);
        if (isReply(typeReply) && !typeReply.arguments().isEmpty() &&
            typeReply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() == kDeviceTypeWifi)
            co_return devices.at(i);
    }
    co_return std::nullopt;
}

} // namespace NetworkManagerDBus
