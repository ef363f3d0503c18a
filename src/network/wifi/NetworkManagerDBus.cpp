#include "network/wifi/NetworkManagerDBus.h"

#include <QCoro/QCoroDBusPendingCall>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>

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

bool isReply(const QDBusMessage &message)
{
    return message.type() == QDBusMessage::ReplyMessage;
}

QCoro::Task<std::optional<QVariant>> getProperty(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                 QString path, QString interface, QString name)
{
    const QVariantList arguments{interface, name};
    const QDBusMessage reply = co_await call(bus, timeout, path, kPropertiesIface, QString::fromUtf8("Get"), arguments);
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

QCoro::Task<std::optional<QVariantMap>> getAllProperties(QDBusConnection bus, std::chrono::milliseconds timeout,
                                                         QString path, QString interface)
{
    const QVariantList arguments{interface};
    const QDBusMessage reply = co_await call(bus, timeout, path, kPropertiesIface, QString::fromUtf8("GetAll"), arguments);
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
    const QDBusMessage reply = co_await call(bus, timeout, kManagerPath, kManagerIface, QString::fromUtf8("GetDevices"));
    if (!isReply(reply) || reply.arguments().isEmpty())
        co_return std::nullopt;
    const QStringList devices = pathList(reply.arguments().constFirst());
    QList<QDBusPendingCall> types;
    for (const QString &device : devices) {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, device, kPropertiesIface, QString::fromUtf8("Get"));
        message.setArguments({kDeviceIface, QString::fromUtf8("DeviceType")});
        types.append(bus.asyncCall(message, int(timeout.count())));
    }
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QDBusMessage typeReply = co_await types.at(i);
        if (isReply(typeReply) && !typeReply.arguments().isEmpty()
            && typeReply.arguments().constFirst().value<QDBusVariant>().variant().toUInt() == kDeviceTypeWifi)
            co_return devices.at(i);
    }
    co_return std::nullopt;
}

} // namespace NetworkManagerDBus
