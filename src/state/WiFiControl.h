#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// One nearby Wi-Fi network as the state publishes it: the console block prints it, the Wi-Fi menu lists
// it and hands it back to join. Equality covers every field; lists tell networks apart by `wifiKey`.
struct WiFiNetworkEntry {
    QString ssid; // the name as shown: invalid UTF-8 decoded with replacement characters
    QString bssid;
    int rssi = 0; // dBm
    bool isSecure = false;
    QString channelLabel;      // "5 GHz · canal 36", empty when unknown
    QByteArray ssidBytes = {}; // the name as broadcast; empty when only the text is known

    bool operator==(const WiFiNetworkEntry &) const = default;
};

// What tells two listed networks apart: the broadcast bytes, so names that only show alike stay two
// networks; a network known only by its text is keyed by that text's UTF-8.
inline QByteArray wifiKey(const WiFiNetworkEntry &network)
{
    return network.ssidBytes.isEmpty() ? network.ssid.toUtf8() : network.ssidBytes;
}

// The right to read network names, as the system answered it.
enum class WiFiLocationStatus { notDetermined, restricted, denied, authorizedAlways, authorizedWhenInUse };

inline bool isAuthorized(WiFiLocationStatus status)
{
    return status == WiFiLocationStatus::authorizedAlways ||
           status == WiFiLocationStatus::authorizedWhenInUse;
}

// What became of a scan or a join the moment it was asked for; where it leads comes later, as state.
enum class WiFiRequest { started, alreadyRunning };

// What the Wi-Fi pill and menu read and do: the joined network, the nearby ones, the state of the
// interface and of the running operations, and the commands that change them. Every value is read
// anew on `changed`, which follows any change of them.
class WiFiControl : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool hasWiFiInterface() const = 0;
    virtual bool isPoweredOn() const = 0;
    virtual WiFiLocationStatus locationStatus() const = 0;

    // The joined network's name as it came (outside text), or none.
    virtual std::optional<QString> currentSSID() const = 0;
    virtual int currentRSSI() const = 0;
    virtual bool currentIsSecure() const = 0;
    // Whether `network` is the joined one (by its broadcast bytes when both are known).
    virtual bool isCurrent(const WiFiNetworkEntry &network) const = 0;
    virtual QList<WiFiNetworkEntry> networks() const = 0;

    virtual bool isScanning() const = 0;
    virtual bool isConnecting() const = 0;
    virtual std::optional<QString> connectingSSID() const = 0;
    // Why the last operation failed; none once it is dismissed or a later one succeeds.
    virtual std::optional<QString> errorMessage() const = 0;
    // The joined network's name as it came, or the state in words.
    virtual QString displayName() const = 0;
    // Why networks cannot be shown; none when nothing to say.
    virtual std::optional<QString> statusHint() const = 0;

    virtual void refreshCurrentNetwork() = 0;
    virtual WiFiRequest scan() = 0;
    // The password goes to the system exactly as given; none for an open network.
    virtual WiFiRequest join(const WiFiNetworkEntry &network, std::optional<QString> password) = 0;
    virtual void dismissError() = 0;
    // The location note's button: asks for the right when it was never asked, opens the location
    // settings when it was refused, and reads the networks again when it is granted.
    virtual void askForLocation() = 0;
    // When no settings program starts, `errorMessage` says so.
    virtual void openLocationSettings() = 0;
    virtual void openWiFiSettings() = 0;

signals:
    void changed();
};
