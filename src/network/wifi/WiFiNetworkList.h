#pragma once

#include "network/wifi/WiFiNetwork.h"

#include <optional>

// Pure helpers that turn raw access-point data into the published list.
namespace WiFiNetworkList {

// NetworkManager reports signal strength as a percentage; the interface works
// in dBm.
int rssiFromStrength(int strengthPercent);

enum class Band { unknown, ghz2_4, ghz5, ghz6 };

struct Channel {
    Band band = Band::unknown;
    int number = 0;
};

// Channel of a centre frequency in MHz; none when the frequency is not a
// Wi-Fi channel we know.
std::optional<Channel> channelFromFrequency(quint32 megahertz);

// "2,4 GHz · canal 6", "canal 3" for an unknown band, empty without a channel.
QString channelLabel(const std::optional<Channel> &channel);

// Network name from the raw SSID bytes, read as UTF-8; a byte that is not
// UTF-8 shows as U+FFFD followed by its hexadecimal value, so that names whose
// bytes differ only there ("Caf\xE9", "Caf\xE8") look different too (the list
// keys networks on the bytes either way). An empty SSID, or one made only of
// zero bytes (how hidden networks often appear), gives the empty text.
QString ssidText(const QByteArray &ssidBytes);

struct Result {
    QList<WiFiNetwork> networks;
    QHash<QByteArray, WiFiAccessPoint> accessPointsBySSID; // by `ssidKey`
};

// Drops networks without a name, keeps the strongest access point per name's bytes
// (the first one seen on equal strength) and sorts by strength, then by name
// in natural order (case-insensitive, embedded numbers compared by value).
Result build(const QList<WiFiScannedNetwork> &scanned);

} // namespace WiFiNetworkList
