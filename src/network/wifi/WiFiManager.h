#pragma once

#include "network/common/PendingWaits.h"
#include "network/wifi/LocationAuthorization.h"
#include "network/wifi/SettingsLauncher.h"
#include "network/wifi/WiFiBackend.h"
#include "network/wifi/WiFiNetwork.h"

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct WiFiManagerOptions {
    // Pause after an accepted join before the new network is read back.
    std::chrono::milliseconds joinSettleDelay{1200};
    // System events that arrive within this window give a single refresh.
    std::chrono::milliseconds eventCoalescing{100};
    SettingsCommands settingsCommands;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTime(); };
};

// The application's one view of Wi-Fi: the joined network, the nearby
// networks, joining one, and the location authorisation that network names
// need. Lives on the main thread; every published value has a change signal,
// and `stateChanged()` follows any of them.
class WiFiManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(
        std::optional<QString> currentSSID READ currentSSID WRITE setCurrentSSID NOTIFY currentSSIDChanged)
    Q_PROPERTY(int currentRSSI READ currentRSSI WRITE setCurrentRSSI NOTIFY currentRSSIChanged)
    Q_PROPERTY(
        bool currentIsSecure READ currentIsSecure WRITE setCurrentIsSecure NOTIFY currentIsSecureChanged)
    Q_PROPERTY(QList<WiFiNetwork> networks READ networks WRITE setNetworks NOTIFY networksChanged)
    Q_PROPERTY(bool isScanning READ isScanning WRITE setIsScanning NOTIFY isScanningChanged)
    Q_PROPERTY(bool isConnecting READ isConnecting WRITE setIsConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(std::optional<QString> connectingSSID READ connectingSSID WRITE setConnectingSSID NOTIFY
                   connectingSSIDChanged)
    Q_PROPERTY(std::optional<QString> errorMessage READ errorMessage WRITE setErrorMessage NOTIFY
                   errorMessageChanged)
    Q_PROPERTY(
        bool hasWiFiInterface READ hasWiFiInterface WRITE setHasWiFiInterface NOTIFY hasWiFiInterfaceChanged)
    Q_PROPERTY(bool isPoweredOn READ isPoweredOn WRITE setIsPoweredOn NOTIFY isPoweredOnChanged)
    Q_PROPERTY(int locationStatus READ locationStatus WRITE setLocationStatus NOTIFY locationStatusChanged)
    Q_PROPERTY(
        std::optional<QDateTime> lastRefresh READ lastRefresh WRITE setLastRefresh NOTIFY lastRefreshChanged)
    Q_PROPERTY(QString displayName READ displayName NOTIFY stateChanged)
    Q_PROPERTY(std::optional<QString> statusHint READ statusHint NOTIFY stateChanged)

public:
    WiFiManager(std::unique_ptr<WiFiBackend> backend, std::unique_ptr<LocationAuthorization> location,
                std::unique_ptr<SettingsLauncher> settingsLauncher, WiFiManagerOptions options = {},
                QObject *parent = nullptr);
    ~WiFiManager() override;

    // NetworkManager on the given bus (the system bus by default), the Linux location authorisation
    // and the desktop's settings programs started through `settingsLauncher`.
    static std::unique_ptr<WiFiManager> createForSystem(std::unique_ptr<SettingsLauncher> settingsLauncher,
                                                        QDBusConnection bus = QDBusConnection::systemBus(),
                                                        QObject *parent = nullptr);

    std::optional<QString> currentSSID() const { return m_currentSSID; }
    // The joined network's name as broadcast; empty when unknown (then only its text is known).
    QByteArray currentSSIDBytes() const { return m_currentSSIDBytes; }
    // Whether `network` is the joined one: by the broadcast bytes when both are known (two names that
    // only show alike are two networks), by the text otherwise.
    bool isCurrent(const WiFiNetwork &network) const;
    int currentRSSI() const { return m_currentRSSI; }
    bool currentIsSecure() const { return m_currentIsSecure; }
    QList<WiFiNetwork> networks() const { return m_networks; }
    bool isScanning() const { return m_isScanning; }
    bool isConnecting() const { return m_isConnecting; }
    std::optional<QString> connectingSSID() const { return m_connectingSSID; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool hasWiFiInterface() const { return m_hasWiFiInterface; }
    bool isPoweredOn() const { return m_isPoweredOn; }
    int locationStatus() const { return m_locationStatus; }
    std::optional<QDateTime> lastRefresh() const { return m_lastRefresh; }

    void setCurrentSSID(std::optional<QString> value);
    void setCurrentRSSI(int value);
    void setCurrentIsSecure(bool value);
    void setNetworks(QList<WiFiNetwork> value);
    void setIsScanning(bool value);
    void setIsConnecting(bool value);
    void setConnectingSSID(std::optional<QString> value);
    void setErrorMessage(std::optional<QString> value);
    void setHasWiFiInterface(bool value);
    void setIsPoweredOn(bool value);
    void setLocationStatus(int value);
    void setLastRefresh(std::optional<QDateTime> value);

    // What the dashboard's Wi-Fi button says: the joined network's name as it came (outside text, for
    // the view to show), or the state in words.
    QString displayName() const;
    // Why networks cannot be shown, for the Wi-Fi menu; none when nothing to say.
    std::optional<QString> statusHint() const;

    // Re-reads the authorisation and the interface; the result is published
    // when the system answers.
    void refreshCurrentNetwork();
    // Lists the nearby networks unless a scan runs; returns at once, with whether it started.
    bool scan();
    // Joins a network of the last scan unless a join runs; returns at once, with whether it started.
    // The password goes to the system exactly as given; an empty one counts as
    // none. It is kept only while the join runs and never logged or stored.
    bool connectTo(const WiFiNetwork &network, std::optional<QString> password);

    // Open the desktop's settings page with the first of its programs that starts; when none does,
    // `errorMessage` says that no settings tool was found.
    void openLocationSettings();
    void openWiFiSettings();

    LocationAuthorization *locationManager() const { return m_location.get(); }

    // Called when the joined network changes and after a successful join.
    std::function<void()> onNetworkChanged;

public Q_SLOTS:
    // The application became active: refresh on the next turn of the loop.
    void handleApplicationActivated();

Q_SIGNALS:
    void currentSSIDChanged();
    void currentRSSIChanged();
    void currentIsSecureChanged();
    void networksChanged();
    void isScanningChanged();
    void isConnectingChanged();
    void connectingSSIDChanged();
    void errorMessageChanged();
    void hasWiFiInterfaceChanged();
    void isPoweredOnChanged();
    void locationStatusChanged();
    void lastRefreshChanged();
    void stateChanged();
    // A read of the interface came back and what it found is published.
    void interfaceRead();

private:
    QCoro::Task<> refreshTask();
    QCoro::Task<> scanTask();
    QCoro::Task<> joinTask(WiFiNetwork network, std::optional<QString> password);
    void applyInterfaceState(const WiFiInterfaceState &state);
    void handleAuthorizationChanged();
    // Whether one of the commands started.
    bool openFirst(const QList<QStringList> &candidates);

    template <typename T> void assign(T &member, T value, void (WiFiManager::*signal)());

    // Every wait of the refresh, scan and join coroutines; the destructor ends them, so none is
    // left suspended on a system call that outlives the manager.
    ombrevalte::PendingWaits m_waits;
    std::unique_ptr<WiFiBackend> m_backend;
    std::unique_ptr<LocationAuthorization> m_location;
    std::unique_ptr<SettingsLauncher> m_settingsLauncher;
    WiFiManagerOptions m_options;
    QTimer m_eventTimer;

    std::optional<QString> m_currentSSID;
    QByteArray m_currentSSIDBytes;
    int m_currentRSSI = 0;
    bool m_currentIsSecure = false;
    QList<WiFiNetwork> m_networks;
    bool m_isScanning = false;
    bool m_isConnecting = false;
    std::optional<QString> m_connectingSSID;
    std::optional<QString> m_errorMessage;
    bool m_hasWiFiInterface = true;
    bool m_isPoweredOn = true;
    int m_locationStatus = LocationAuthorization::notDetermined;
    std::optional<QDateTime> m_lastRefresh;

    QHash<QByteArray, WiFiAccessPoint> m_accessPointsBySSID; // by `ssidKey`
    std::optional<QString> m_lastObservedSSID;
    // A scan or join whose interface check is still on its way counts as running.
    bool m_scanStarting = false;
    bool m_joinStarting = false;
    // Refreshes may overlap; only the answer to the newest one applied so far counts.
    quint64 m_refreshIssued = 0;
    quint64 m_refreshApplied = 0;
};
