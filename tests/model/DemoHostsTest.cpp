#include "DemoHostsFixture.h"

#include "model/BrandCatalog.h"
#include "model/PowerInferenceEngine.h"
#include "model/VendorDatabase.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    const char *ip;
    DeviceCategory category;
    double confidence;
    double averageWatts;
    double lowWatts;
    double highWatts;
    const char *name;
    const char *brandKey;
};

const Expected expectedDevices[] = {
    {"192.168.1.1", DeviceCategory::router, 0.95, 8, 6.64, 9.36, "Freebox Server", "free"},
    {"192.168.1.18", DeviceCategory::printer, 0.95, 2.16, 1.7928, 2.5272, "HP OfficeJet Pro", "hp"},
    {"192.168.1.24", DeviceCategory::smartTV, 0.95, 35.325, 29.31975, 41.33025, "Samsung Smart TV",
     "samsung"},
    {"192.168.1.25", DeviceCategory::streamingBox, 0.95, 2.3, 1.909, 2.691, "Apple TV Salon", "apple"},
    {"192.168.1.28", DeviceCategory::gameConsole, 0.915, 14.35, 11.7096, 16.9904, "Nintendo Switch",
     "nintendo"},
    {"192.168.1.32", DeviceCategory::computer, 0.95, 14.05, 11.6615, 16.4385, "MacBook Pro de Orvandel",
     "apple"},
    {"192.168.1.36", DeviceCategory::speaker, 0.95, 1.8, 1.494, 2.106, "Sonos One Cuisine", "sonos"},
    {"192.168.1.41", DeviceCategory::mobile, 0.95, 1.65, 1.3695, 1.9305, "iPhone de Orvandel", "apple"},
    {"192.168.1.50", DeviceCategory::homeAutomation, 0.95, 1.5, 1.245, 1.755, "Home Assistant",
     "raspberrypi"},
    {"192.168.1.67", DeviceCategory::homeAutomation, 0.715, 1.5, 1.104, 1.896, "Domotique · 67", "espressif"},
};

class DemoHosts : public ::testing::Test {
protected:
    const QDateTime seen = QDateTime::fromMSecsSinceEpoch(1'780'000'000'000, Qt::UTC);
    const QList<DiscoveredHost> hosts = demoHostsFixture(seen);
};

TEST_F(DemoHosts, InferenceGivesTheDemonstrationDevices)
{
    ASSERT_EQ(hosts.size(), qsizetype(std::size(expectedDevices)));
    double total = 0;
    for (qsizetype i = 0; i < hosts.size(); ++i) {
        const Expected &expected = expectedDevices[i];
        SCOPED_TRACE(expected.ip);
        const Device device = PowerInferenceEngine::infer(hosts[i], true);
        EXPECT_EQ(device.id(), QString::fromLatin1(expected.ip));
        EXPECT_EQ(device.category, expected.category) << qPrintable(device.category.rawValue());
        EXPECT_NEAR(device.power.confidence, expected.confidence, 1e-9);
        EXPECT_NEAR(device.power.averageWatts, expected.averageWatts, 1e-9);
        EXPECT_NEAR(device.power.lowWatts, expected.lowWatts, 1e-9);
        EXPECT_NEAR(device.power.highWatts, expected.highWatts, 1e-9);
        EXPECT_EQ(device.displayName(), QString::fromUtf8(expected.name));
        const auto brand = BrandCatalog::brand(device);
        ASSERT_TRUE(brand.has_value());
        EXPECT_EQ(brand->key, QString::fromLatin1(expected.brandKey));
        EXPECT_TRUE(device.isDemo);
        EXPECT_EQ(device.host, hosts[i]);
        total += device.power.averageWatts;
    }
    EXPECT_NEAR(total, 82.635, 1e-9);
}

TEST_F(DemoHosts, TelevisionRationaleInDisplayOrder)
{
    const Device tv = PowerInferenceEngine::infer(hosts[2], true);
    EXPECT_EQ(
        tv.power.rationale,
        (QStringList{"Service AirPlay et nom de téléviseur", "Service Google Cast et nom de téléviseur",
                     "Constructeur associé aux téléviseurs", "Port Google Cast (8008/8009)",
                     "Profil téléviseur : 100.0 W actif, 0.5 W en veille, 35 % du temps actif.",
                     "Signaux : Bonjour _airplay._tcp, _googlecast._tcp, _http._tcp · ports 7000, 8009 · OUI "
                     "Samsung."}));
}

TEST_F(DemoHosts, MakersMatchTheHardwareAddresses)
{
    // Every maker of the demonstration follows from its hardware address, except the box's, which the
    // table knows under another maker (the prefix belongs to Ubiquiti) and the demonstration leaves out.
    for (const DiscoveredHost &host : hosts.mid(1)) {
        SCOPED_TRACE(qPrintable(host.ipAddress));
        EXPECT_EQ(VendorDatabase::vendor(*host.macAddress), host.vendor);
    }
    EXPECT_EQ(VendorDatabase::vendor(*hosts[0].macAddress), "Ubiquiti");
}

} // namespace
