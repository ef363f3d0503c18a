#pragma once
// A Wi-Fi manager over the in-process fake service, and the control the Wi-Fi menu and pill take over it.

#include "network/wifi/WiFiManager.h"
#include "network/wifi/WiFiNetworkList.h"
#include "network/wifi/fakes/FakeLocationAuthorization.h"
#include "network/wifi/fakes/FakeSettingsLauncher.h"
#include "network/wifi/fakes/FakeWiFiBackend.h"
#include "state/WiFiManagerControl.h"

#include <QTest>

#include <memory>

inline WiFiScannedNetwork scannedNetwork(const QString &ssid, int rssi, bool secure,
                                         const QString &channel = QString())
{
    return {WiFiNetwork{ssid, QStringLiteral("02:00:00:00:00:01"), rssi, secure, channel},
            WiFiAccessPoint{QStringLiteral("/ap/") + ssid, ssid.toUtf8(), secure ? 1u : 0u, 0,
                            secure ? 0x188u : 0u}};
}

// A network known by the bytes it broadcasts, shown as the backend would decode them.
inline WiFiScannedNetwork scannedBytes(const QByteArray &ssid, int rssi, bool secure)
{
    WiFiScannedNetwork entry =
        scannedNetwork(WiFiNetworkList::ssidText(ssid), rssi, secure, "2,4 GHz · canal 1");
    entry.network.ssidBytes = ssid;
    entry.accessPoint.ssidBytes = ssid;
    entry.accessPoint.handle = QStringLiteral("/ap/") + QString::fromLatin1(ssid.toHex());
    return entry;
}

// Names a hostile neighbour can broadcast: a line break, a right-to-left override, three names
// that show alike or nearly (two that are not UTF-8 and differ in one byte, one that is), and a
// secured name that differs from an open one only by zero-width characters.
inline const QList<WiFiScannedNetwork> &hostileNames()
{
    static const QList<WiFiScannedNetwork> names{
        scannedBytes("Maison\nConnect\xc3\xa9 \xe2\x9c\x93", -48, true),
        scannedBytes("\xe2\x80\xae"
                     "Livebox-7F2A",
                     -55, true),
        scannedBytes("Caf\xe9", -60, false),
        scannedBytes("Caf\xe8", -61, false),
        scannedBytes("Caf\xc3\xa9", -62, false),
        scannedBytes("Ho\xe2\x80\x8dme\xe2\x80\x8b\xe2\x81\xa0Net", -63, true),
        scannedBytes("HomeNet", -64, false),
    };
    return names;
}

struct WiFiRig {
    FakeWiFiBackend *backend = nullptr;
    FakeLocationAuthorization *location = nullptr;
    FakeSettingsLauncher *launcher = nullptr;
    std::unique_ptr<WiFiManager> wifi;
    std::unique_ptr<WiFiManagerControl> control;

    explicit WiFiRig(WiFiInterfaceState state = {true, true, std::nullopt, 0, false},
                     QList<WiFiScannedNetwork> nearby = {},
                     int locationStatus = LocationAuthorization::authorizedAlways)
    {
        auto fake = std::make_unique<FakeWiFiBackend>();
        auto auth = std::make_unique<FakeLocationAuthorization>(locationStatus);
        auto settings = std::make_unique<FakeSettingsLauncher>();
        backend = fake.get();
        location = auth.get();
        launcher = settings.get();
        backend->state = state;
        backend->scanOutcome.accessPoints = std::move(nearby);
        // A successful join makes the joined network the current one.
        backend->onJoined = [this](const WiFiAccessPoint &ap) {
            backend->state.ssid = QString::fromUtf8(ap.ssidBytes);
        };
        WiFiManagerOptions options;
        options.joinSettleDelay = std::chrono::milliseconds(0);
        options.eventCoalescing = std::chrono::milliseconds(0);
        wifi = std::make_unique<WiFiManager>(std::move(fake), std::move(auth), std::move(settings), options);
        control = std::make_unique<WiFiManagerControl>(*wifi);
        [[maybe_unused]] const bool ready =
            QTest::qWaitFor([this] { return wifi->lastRefresh().has_value(); }, 2000);
    }

    // Runs a scan to its end.
    bool scanned()
    {
        wifi->scan();
        return QTest::qWaitFor([this] { return !wifi->isScanning() && backend->scanCount > 0; }, 2000);
    }
};
