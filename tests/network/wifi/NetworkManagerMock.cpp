#include "NetworkManagerMock.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace {

const char *kBusConfig = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <!-- As on a system bus: a connection waits for at most 128 replies at once. -->
  <limit name="max_replies_per_connection">128</limit>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kMockIface = QStringLiteral("org.freedesktop.DBus.Mock");
const QString kMainObject = QStringLiteral("/org/freedesktop");

// Records every join request as plain values the test can read back.
const char *kRecordJoin = R"(
s = args[0]
sec = s.get('802-11-wireless-security', {})
call = {'ssid': dbus.ByteArray(bytes(bytearray([int(b) for b in s['802-11-wireless']['ssid']]))),
        'id': str(s['connection'].get('id', '')),
        'type': str(s['connection'].get('type', '')),
        'device': dbus.ObjectPath(args[1]), 'ap': dbus.ObjectPath(args[2]),
        'persist': str(args[3].get('persist', '')),
        'has-security': '802-11-wireless-security' in s,
        'key-mgmt': str(sec.get('key-mgmt', '')), 'psk': str(sec.get('psk', ''))}
self.join_calls = getattr(self, 'join_calls', []) + [call]
ac = '/org/freedesktop/NetworkManager/ActiveConnection/J%d' % len(self.join_calls)
)";

const char *kCreateActive = R"(
self.AddObject(ac, 'org.freedesktop.NetworkManager.Connection.Active',
               {'State': dbus.UInt32(%1), 'Devices': dbus.Array([dbus.ObjectPath(args[1])], signature='o'),
                'SpecificObject': dbus.ObjectPath(args[2])}, dbus.Array([], signature='(ssss)'))
ret = (dbus.ObjectPath('/org/freedesktop/NetworkManager/Settings/J'), dbus.ObjectPath(ac), dbus.Dictionary({}, signature='sv'))
)";

const char *kJoinTheAccessPoint = R"(
objects[args[1]].Set('org.freedesktop.NetworkManager.Device.Wireless', 'ActiveAccessPoint', dbus.ObjectPath(args[2]))
)";

const char *kRefuse = R"(
raise dbus.exceptions.DBusException('Not authorized', name='org.freedesktop.NetworkManager.PermissionDenied')
)";

} // namespace

NetworkManagerMock::NetworkManagerMock()
{
    QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
        return;
    config.write(QString::fromLatin1(kBusConfig).arg(m_dir.path()).toUtf8());
    config.close();

    m_daemon.setStandardErrorFile(QProcess::nullDevice());
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    QDeadlineTimer deadline(5000);
    while (!m_daemon.canReadLine() && !deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning)
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    m_controlName = QStringLiteral("nm-mock-control-") + QString::number(reinterpret_cast<quintptr>(this));
    QDBusConnection::connectToBus(m_address, m_controlName);
}

NetworkManagerMock::~NetworkManagerMock()
{
    QDBusConnection::disconnectFromBus(m_controlName);
    for (QProcess *process : {&m_mock, &m_daemon}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(2000)) {
            process->kill();
            process->waitForFinished(2000);
        }
    }
}

QDBusConnection NetworkManagerMock::connectClient(const QString &name)
{
    return QDBusConnection::connectToBus(m_address, name);
}

bool NetworkManagerMock::startNetworkManager()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), m_address);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    m_mock.setProcessEnvironment(env);
    // The mock logs every call it receives, test passwords included: keep it quiet.
    m_mock.setStandardOutputFile(QProcess::nullDevice());
    m_mock.setStandardErrorFile(QProcess::nullDevice());
    m_mock.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                  QStringLiteral("networkmanager")});
    QDBusConnection control(m_controlName);
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && m_mock.state() != QProcess::NotRunning) {
        if (control.interface()->isServiceRegistered(kService))
            return true;
        QThread::msleep(20);
    }
    return false;
}

QDBusMessage NetworkManagerMock::call(const QString &path, const QString &interface, const QString &method,
                                      const QVariantList &args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, interface, method);
    message.setArguments(args);
    return QDBusConnection(m_controlName).call(message, QDBus::Block, 5000);
}

QString NetworkManagerMock::addWiFiDevice()
{
    const QDBusMessage reply = call(kMainObject, kMockIface, QStringLiteral("AddWiFiDevice"),
                                    {QStringLiteral("wlan0"), QStringLiteral("wlan0"), 100});
    const QString path = reply.arguments().value(0).toString();
    addProperty(path, QString::fromLatin1(kWireless), QStringLiteral("ActiveAccessPoint"),
                QVariant::fromValue(QDBusObjectPath("/")));
    return path;
}

QString NetworkManagerMock::addAccessPoint(const QString &name, const QString &ssid, const QString &bssid,
                                           uint frequency, uchar strength, uint security)
{
    const QDBusMessage reply = call(kMainObject, kMockIface, QStringLiteral("AddAccessPoint"),
                                    {QString::fromLatin1(kDevice), name, ssid, bssid, 2u, frequency, 54000u,
                                     QVariant::fromValue(strength), security});
    return reply.arguments().value(0).toString();
}

void NetworkManagerMock::setProperty(const QString &path, const QString &interface, const QString &name,
                                     const QVariant &value)
{
    call(kMainObject, kMockIface, QStringLiteral("SetProperty"),
         {path, interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void NetworkManagerMock::addProperty(const QString &path, const QString &interface, const QString &name,
                                     const QVariant &value)
{
    call(path, kMockIface, QStringLiteral("AddProperty"),
         {interface, name, QVariant::fromValue(QDBusVariant(value))});
}

void NetworkManagerMock::addMethod(const QString &path, const QString &interface, const QString &name,
                                   const QString &in, const QString &out, const QString &code)
{
    call(path, kMockIface, QStringLiteral("AddMethod"), {interface, name, in, out, code});
}

void NetworkManagerMock::emitSignal(const QString &path, const QString &interface, const QString &name,
                                    const QString &signature, const QVariantList &args)
{
    QVariantList wrapped;
    for (const QVariant &arg : args)
        wrapped.append(QVariant::fromValue(QDBusVariant(arg)));
    call(path, kMockIface, QStringLiteral("EmitSignal"), {interface, name, signature, wrapped});
}

int NetworkManagerMock::callCount(const QString &path, const QString &method)
{
    const QDBusMessage reply = call(path, kMockIface, QStringLiteral("GetMethodCalls"), {method});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        QVariant element;
        calls >> element; // each (tav) call, not looked into
        ++count;
    }
    calls.endArray();
    return count;
}

void NetworkManagerMock::installJoin(JoinMode mode)
{
    QString code = QString::fromLatin1(kRecordJoin);
    switch (mode) {
    case JoinMode::activate:
        code += QString::fromLatin1(kJoinTheAccessPoint) + QString::fromLatin1(kCreateActive).arg(2);
        break;
    case JoinMode::activateElsewhere:
        code += QString::fromLatin1(kCreateActive).arg(2);
        break;
    case JoinMode::refuse:
        code += QString::fromLatin1(kRefuse);
        break;
    case JoinMode::stayActivating:
        code += QString::fromLatin1(kCreateActive).arg(1);
        break;
    }
    addMethod(QString::fromLatin1(kManager), QString::fromLatin1(kManagerIface),
              QStringLiteral("AddAndActivateConnection2"), QStringLiteral("a{sa{sv}}ooa{sv}"),
              QStringLiteral("ooa{sv}"), code);
    addMethod(QString::fromLatin1(kManager), QStringLiteral("org.ombrevalte.Test"),
              QStringLiteral("JoinCalls"), QString(), QStringLiteral("aa{sv}"),
              QStringLiteral("ret = getattr(self, 'join_calls', [])"));
}

QList<QVariantMap> NetworkManagerMock::joinCalls()
{
    const QDBusMessage reply = call(QString::fromLatin1(kManager), QStringLiteral("org.ombrevalte.Test"),
                                    QStringLiteral("JoinCalls"));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return qdbus_cast<QList<QVariantMap>>(reply.arguments().constFirst());
}
