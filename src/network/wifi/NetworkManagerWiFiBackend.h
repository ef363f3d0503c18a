#pragma once

#include "network/wifi/WiFiBackend.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <chrono>

class QDBusServiceWatcher;

struct NetworkManagerTiming {
    std::chrono::milliseconds callTimeout{5000};
    // How long a scan waits for NetworkManager to report fresh results.
    std::chrono::milliseconds scanWait{8000};
    // How long a join waits for the connection to come up or fail.
    std::chrono::milliseconds joinTimeout{45000};
    // How often a wait re-reads the state when no signal came.
    std::chrono::milliseconds pollInterval{250};
};

// Wi-Fi through NetworkManager's D-Bus API. Every call is asynchronous and
// bounded by a time-out; without NetworkManager (or without a bus) the
// interface reads as absent and operations fail with a message.
class NetworkManagerWiFiBackend final : public WiFiBackend {
    Q_OBJECT
public:
    using Timing = NetworkManagerTiming;

    explicit NetworkManagerWiFiBackend(QDBusConnection bus, Timing timing = {}, QObject *parent = nullptr);
    ~NetworkManagerWiFiBackend() override;

    QCoro::Task<WiFiInterfaceState> readInterface() override;
    QCoro::Task<WiFiScanOutcome> scanForNetworks() override;
    QCoro::Task<std::optional<WiFiError>> join(WiFiAccessPoint accessPoint,
                                               std::optional<QString> password) override;

    // NetworkManager's D-Bus error names, as the French failure codes.
    static WiFiError errorFromDBus(const QString &name, const QString &message);
    // Why an activation failed, from the device's and the active connection's state reasons. Secrets that
    // NetworkManager still asks for after a password was given mean that password was refused.
    static WiFiError activationFailure(std::optional<uint> deviceReason, std::optional<uint> activeReason,
                                       bool passwordGiven = false);
    // Security settings for a join: the key management the access point
    // advertises, with the password in the field it expects.
    static QVariantMap securitySettings(const WiFiAccessPoint &accessPoint, const QString &password);

private Q_SLOTS:
    void onPropertiesChanged(const QString &interface, const QVariantMap &changed,
                             const QStringList &invalidated, const QDBusMessage &message);
    void onDeviceStateChanged(uint newState, uint oldState, uint reason, const QDBusMessage &message);
    void onDevicesChanged();

private:
    QDBusConnection m_bus;
    Timing m_timing;
    QDBusServiceWatcher *m_serviceWatcher = nullptr;
    QString m_wifiDevicePath;
};
