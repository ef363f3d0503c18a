#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <QVariant>

// A private D-Bus bus with python3-dbusmock's NetworkManager template on it,
// started for one test and stopped with it. Nothing touches the machine's own
// NetworkManager or radio.
class NetworkManagerMock {
public:
    static constexpr const char *kDevice = "/org/freedesktop/NetworkManager/Devices/wlan0";
    static constexpr const char *kManager = "/org/freedesktop/NetworkManager";
    static constexpr const char *kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
    static constexpr const char *kAccessPoint = "org.freedesktop.NetworkManager.AccessPoint";
    static constexpr const char *kActive = "org.freedesktop.NetworkManager.Connection.Active";
    static constexpr const char *kManagerIface = "org.freedesktop.NetworkManager";

    // Starts the bus only; `startNetworkManager()` adds the mock.
    NetworkManagerMock();
    ~NetworkManagerMock();

    bool isBusRunning() const { return !m_address.isEmpty(); }
    QString address() const { return m_address; }
    // A new connection to the bus for the code under test.
    QDBusConnection connectClient(const QString &name);

    bool startNetworkManager();

    // Mock controls (template and org.freedesktop.DBus.Mock methods).
    QDBusMessage call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &args = {});
    QString addWiFiDevice();
    QString addAccessPoint(const QString &name, const QString &ssid, const QString &bssid, uint frequency,
                           uchar strength, uint security);
    void setProperty(const QString &path, const QString &interface, const QString &name,
                     const QVariant &value);
    void addProperty(const QString &path, const QString &interface, const QString &name,
                     const QVariant &value);
    void addMethod(const QString &path, const QString &interface, const QString &name, const QString &in,
                   const QString &out, const QString &code);
    void emitSignal(const QString &path, const QString &interface, const QString &name,
                    const QString &signature, const QVariantList &args);
    int callCount(const QString &path, const QString &method);

    // How AddAndActivateConnection2 answers: it always records its arguments.
    enum class JoinMode { activate, activateElsewhere, refuse, stayActivating };
    void installJoin(JoinMode mode);
    QList<QVariantMap> joinCalls();

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_mock;
    QString m_address;
    QString m_controlName;
};
