#pragma once

#include <QByteArray>
#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QMetaType>
#include <QString>

// One nearby Wi-Fi network as the Wi-Fi menu shows it. Lists identify a
// network by its name's bytes alone (`ssidKey`); equality covers every field.
struct WiFiNetwork {
    QString ssid;              // the name as shown: invalid UTF-8 decoded with replacement characters
    QString bssid;             // access point hardware address, empty when unknown
    int rssi = 0;              // dBm
    bool isSecure = false;     // a connection needs some security
    QString channelLabel;      // "5 GHz · canal 36", empty when unknown
    QByteArray ssidBytes = {}; // the name as broadcast; empty when only the text is known

    friend bool operator==(const WiFiNetwork &, const WiFiNetwork &) = default;
};

// Hashes the same fields as equality, in the same order.
inline size_t qHash(const WiFiNetwork &network, size_t seed = 0)
{
    return qHashMulti(seed, network.ssid, network.bssid, network.rssi, network.isSecure, network.channelLabel,
                      network.ssidBytes);
}

// What tells two networks apart: the broadcast bytes, so names that differ only in bytes that do not
// decode (and therefore show alike) stay two networks. A network known only by its text (a fake, a
// saved name) is keyed by that text's UTF-8.
inline QByteArray ssidKey(const WiFiNetwork &network)
{
    return network.ssidBytes.isEmpty() ? network.ssid.toUtf8() : network.ssidBytes;
}

// What a join needs to reach the access point again: the backend's handle for
// it (a D-Bus object path for NetworkManager), the raw name bytes and the
// security flags it advertised. Never shown to the user.
struct WiFiAccessPoint {
    QString handle;
    QByteArray ssidBytes;
    quint32 flags = 0;
    quint32 wpaFlags = 0;
    quint32 rsnFlags = 0;

    friend bool operator==(const WiFiAccessPoint &, const WiFiAccessPoint &) = default;
};

// One access point as a scan reported it, before names are merged.
struct WiFiScannedNetwork {
    WiFiNetwork network;
    WiFiAccessPoint accessPoint;
};

Q_DECLARE_METATYPE(WiFiNetwork)
