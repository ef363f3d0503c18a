#include "model/PowerInferenceEngine.h"
#include "state/DemoData.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoData, TenHostsBehindTheBox)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const DemoData::Snapshot snapshot = DemoData::make(now);
    ASSERT_EQ(snapshot.hosts.size(), 10);
    for (qsizetype i = 0; i < snapshot.hosts.size(); ++i) {
        const DiscoveredHost &host = snapshot.hosts[i];
        SCOPED_TRACE(host.ipAddress.toStdString());
        EXPECT_TRUE(host.macAddress);
        EXPECT_EQ(host.lastSeen, now);
        EXPECT_EQ(host.isGateway, i == 0);
        EXPECT_FALSE(host.isLocalHost);
        EXPECT_LE(host.bonjourNames.size(), 1);
    }
    EXPECT_EQ(snapshot.gateway, QStringLiteral("192.168.1.1"));
    EXPECT_EQ(snapshot.interface.prefixLength, 24);
    EXPECT_EQ(snapshot.interface.totalHostCount, 254);
    EXPECT_FALSE(snapshot.hosts.last().hostname);
}

TEST(DemoData, TheInferenceRecognisesTheDemonstrationDevices)
{
    const DemoData::Snapshot snapshot = DemoData::make(QDateTime::currentDateTimeUtc());
    const std::pair<const char *, DeviceCategory> expected[] = {
        {"192.168.1.1", DeviceCategory::router},    {"192.168.1.18", DeviceCategory::printer},
        {"192.168.1.24", DeviceCategory::smartTV},  {"192.168.1.28", DeviceCategory::gameConsole},
        {"192.168.1.32", DeviceCategory::computer}, {"192.168.1.36", DeviceCategory::speaker},
        {"192.168.1.41", DeviceCategory::mobile},   {"192.168.1.50", DeviceCategory::homeAutomation},
    };
    for (const auto &[ip, category] : expected) {
        SCOPED_TRACE(ip);
        const auto host =
            std::find_if(snapshot.hosts.cbegin(), snapshot.hosts.cend(),
                         [&](const DiscoveredHost &h) { return h.ipAddress == QLatin1String(ip); });
        ASSERT_NE(host, snapshot.hosts.cend());
        const Device device = PowerInferenceEngine::infer(*host, true);
        EXPECT_EQ(device.category, category);
        EXPECT_TRUE(device.isDemo);
        EXPECT_GT(device.power.averageWatts, 0);
    }
}

} // namespace
