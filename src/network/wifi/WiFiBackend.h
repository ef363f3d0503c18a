#pragma once

#include "network/wifi/WiFiError.h"
#include "network/wifi/WiFiNetwork.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <optional>

// The Wi-Fi interface as the system reports it at one moment.
struct WiFiInterfaceState {
    bool hasInterface = false;
    bool poweredOn = false;
    std::optional<QString> ssid; // none when not joined or when the name is withheld
    int rssi = 0;                // dBm, 0 when not joined
    bool isSecure = false;
    QByteArray ssidBytes = {}; // the joined name as broadcast; empty when unknown

    friend bool operator==(const WiFiInterfaceState &, const WiFiInterfaceState &) = default;
};

// A finished scan: the access points seen, in no particular order, or why the
// scan failed.
struct WiFiScanOutcome {
    std::optional<WiFiError> error;
    QList<WiFiScannedNetwork> accessPoints;
};

// The system's Wi-Fi service. Every operation is asynchronous and completes
// on the main thread; none of them blocks the event loop and every one ends,
// with a failure if need be, within a bounded time.
class WiFiBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QCoro::Task<WiFiInterfaceState> readInterface() = 0;
    virtual QCoro::Task<WiFiScanOutcome> scanForNetworks() = 0;
    // Joins the access point, with the password exactly as the user typed it
    // (none for an open network). The backend must not keep, log or save it.
    virtual QCoro::Task<std::optional<WiFiError>> join(WiFiAccessPoint accessPoint,
                                                       std::optional<QString> password) = 0;

Q_SIGNALS:
    // The joined network, the link or the power state may have changed.
    void interfaceEvent();
};
