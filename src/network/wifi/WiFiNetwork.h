#pragma once

#include <QByteArray>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QString>

// One nearby Wi-Fi network as the Wi-Fi menu shows it. Lists identify a
// network by its name alone; equality covers every field.
struct WiFiNetwork
{
    QString ssid;
    QString bssid;          // access point hardware address, empty when unknown
    int rssi = 0;           // dBm
    bool isSecure = false;  // a connection needs some security
    QString channelLabel;   // "5 GHz · canal 36", empty when unknown

    friend bool operator==(const WiFiNetwork &, const WiFiNetwork &) = default;
};

// Hashes the same fields as equality, in the same order.
inline size_t qHash(const WiFiNetwork &network, size_t seed = 0)
{
    return qHashMulti(seed, network.ssid, network.bssid, network.rssi, network.isSecure, network.channelLabel);
}

// What a join needs to reach the access point again: the backend's handle for
// it (a D-Bus object path for NetworkManager), the raw name bytes and the
// security flags it advertised. Never shown to the user.
struct WiFiAccessPoint
{
    QString handle;
    QByteArray ssidBytes;
    quint32 flags = 0;
    quint32 wpaFlags = 0;
    quint32 rsnFlags = 0;

    friend bool operator==(const WiFiAccessPoint &, const WiFiAccessPoint &) = default;
};

// One access point as a scan reported it, before names are merged.
struct WiFiScannedNetwork
{
    WiFiNetwork network;
    WiFiAccessPoint accessPoint;
};

Q_DECLARE_METATYPE(WiFiNetwork)
