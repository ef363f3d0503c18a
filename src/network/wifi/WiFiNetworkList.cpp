#include "network/wifi/WiFiNetworkList.h"

#include "model/SafeText.h"

#include <QCollator>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>

namespace WiFiNetworkList {

int rssiFromStrength(int strengthPercent)
{
    const int clamped = std::clamp(strengthPercent, 0, 100);
    return clamped / 2 - 100;
}

std::optional<Channel> channelFromFrequency(quint32 mhz)
{
    if (mhz == 2484)
        return Channel{Band::ghz2_4, 14};
    if (mhz >= 2412 && mhz <= 2472 && (mhz - 2407) % 5 == 0)
        return Channel{Band::ghz2_4, int((mhz - 2407) / 5)};
    if (mhz == 5935)
        return Channel{Band::ghz6, 2};
    if (mhz >= 5955 && mhz <= 7115 && (mhz - 5950) % 5 == 0)
        return Channel{Band::ghz6, int((mhz - 5950) / 5)};
    if (mhz >= 5150 && mhz <= 5895 && mhz % 5 == 0)
        return Channel{Band::ghz5, int((mhz - 5000) / 5)};
    if (mhz >= 4910 && mhz <= 4980 && mhz % 5 == 0)
        return Channel{Band::ghz5, int((mhz - 4000) / 5)};
    if (mhz >= 58320 && mhz <= 69120 && (mhz - 56160) % 2160 == 0)
        return Channel{Band::unknown, int((mhz - 56160) / 2160)};
    return std::nullopt;
}

QString channelLabel(const std::optional<Channel> &channel)
{
    if (!channel)
        return {};
    QString band;
    switch (channel->band) {
    case Band::ghz2_4:
        band = QStringLiteral("2,4 GHz");
        break;
    case Band::ghz5:
        band = QStringLiteral("5 GHz");
        break;
    case Band::ghz6:
        band = QStringLiteral("6 GHz");
        break;
    case Band::unknown:
        break;
    }
    const QString number = QString::number(channel->number);
    if (band.isEmpty())
        return QStringLiteral("canal ") + number;
    return band + QStringLiteral(" · canal ") + number;
}

QString ssidText(const QByteArray &ssidBytes)
{
    if (std::all_of(ssidBytes.begin(), ssidBytes.end(), [](char c) { return c == '\0'; }))
        return {};
    return text::fromUtf8ShowingInvalidBytes(ssidBytes);
}

namespace {

QCollator naturalCollator()
{
    QCollator collator{QLocale(QLocale::French, QLocale::France)};
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

Result build(const QList<WiFiScannedNetwork> &scanned)
{
    Result result;
    for (const WiFiScannedNetwork &entry : scanned) {
        if (entry.network.ssid.isEmpty())
            continue;
        const QByteArray key = ssidKey(entry.network);
        const auto found = std::find_if(result.networks.cbegin(), result.networks.cend(),
                                        [&key](const WiFiNetwork &n) { return ssidKey(n) == key; });
        if (found != result.networks.cend()) {
            if (entry.network.rssi <= found->rssi)
                continue;
            result.networks.erase(found);
        }
        result.networks.append(entry.network);
        result.accessPointsBySSID.insert(key, entry.accessPoint);
    }
    const QCollator collator = naturalCollator();
    std::stable_sort(result.networks.begin(), result.networks.end(),
                     [&collator](const WiFiNetwork &a, const WiFiNetwork &b) {
                         if (a.rssi != b.rssi)
                             return a.rssi > b.rssi;
                         return collator.compare(a.ssid, b.ssid) < 0;
                     });
    return result;
}

} // namespace WiFiNetworkList
