#include "network/scan/Ipv4.h"
#include "network/scan/LinuxNetworkSystem.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ombrevalte;
namespace reader = ombrevalte::NetworkInterfaceReader;

namespace {

const QByteArray routeTable =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
    "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
    "eth0\t00000000\t014D000A\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
    "eth0\t00000000\t024D000A\t0003\t0\t0\t200\t00000000\t0\t0\t0\n"
    "eth0\t004D000A\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"
    "tun0\t00000000\t00000000\t0001\t0\t0\t50\t00000000\t0\t0\t0\n"
    "down0\t00000000\t0102A8C0\t0002\t0\t0\t1\t00000000\t0\t0\t0\n";

} // namespace

TEST(RouteTable, DefaultRoutesAndGateways)
{
    const auto routes = reader::parseRouteTable(routeTable);
    ASSERT_EQ(routes.size(), 6u);
    EXPECT_EQ(reader::defaultGateway(routes, QStringLiteral("eth0")),
              QStringLiteral("10.0.77.1")); // lowest metric
    EXPECT_EQ(reader::defaultGateway(routes, QStringLiteral("wlan0")), QStringLiteral("192.168.1.1"));
    EXPECT_FALSE(reader::defaultGateway(routes, QStringLiteral("tun0")));  // default route without gateway
    EXPECT_FALSE(reader::defaultGateway(routes, QStringLiteral("down0"))); // route not up
    EXPECT_FALSE(reader::defaultGateway(routes, QStringLiteral("eth9")));
    const auto overall = reader::defaultRoute(routes);
    ASSERT_TRUE(overall);
    EXPECT_EQ(overall->interfaceName, QStringLiteral("tun0"));
}

TEST(RouteTable, HostileLinesAreSkippedOneByOne)
{
    const QByteArray hostile = "eth0\t00000000\n"
                               "eth0\tZZZZZZZZ\t0101A8C0\t0003\t0\t0\t0\t00000000\n"
                               "eth0\t00000000\t0101A8C0\t0003\t0\t0\tNaN\t00000000\n"
                               "eth0\t00000000\t0101A8C00\t0003\t0\t0\t0\t00000000\n"
                               "eth0\t00000000\t0101A8\t0003\t0\t0\t0\t00000000\n"
                               "eth0\t00000000\t0101A8C0\tQQ\t0\t0\t0\t00000000\n"
                               "\t\t\t\t\t\t\t\t\t\n"
                               "\x01\x02\x03\n"
                               "ok0\t00000000\t0101A8C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
    const auto routes = reader::parseRouteTable(hostile + QByteArray(100000, 'x'));
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].interfaceName, QStringLiteral("ok0"));
    EXPECT_TRUE(reader::parseRouteTable(QByteArray()).empty());
}

TEST(LinuxNetworkSystem, ReadsThisMachineWithoutTraffic)
{
    LinuxNetworkSystem system;
    const auto entries = system.ipv4Interfaces();
    const bool hasLoopback =
        std::any_of(entries.begin(), entries.end(), [](const auto &e) { return e.isLoopback; });
    EXPECT_TRUE(hasLoopback);
    EXPECT_FALSE(system.hardwareAddress(QStringLiteral("../../etc")));
    EXPECT_FALSE(system.hardwareAddress(QStringLiteral("no-such-interface")));
    EXPECT_FALSE(system.hardwareAddress(QStringLiteral("lo"))); // all zeros

    LinuxNetworkSystem missing(QStringLiteral("/nonexistent/route"), QStringLiteral("/nonexistent"));
    EXPECT_TRUE(missing.routes().empty());
}

TEST(LinuxNetworkSystem, ReadsRoutesAndHardwareAddressesFromTheGivenFiles)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("net/enp0s31f6"));
    QDir(dir.path()).mkpath(QStringLiteral("net/broken0"));
    const auto write = [&](const QString &relative, const QByteArray &content) {
        QFile file(dir.filePath(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    write(QStringLiteral("route"), routeTable);
    write(QStringLiteral("net/enp0s31f6/address"), "00:1b:63:0a:0b:0c\n");
    write(QStringLiteral("net/broken0/address"), QByteArray(100000, 'a'));
    LinuxNetworkSystem system(dir.filePath(QStringLiteral("route")), dir.filePath(QStringLiteral("net")));
    EXPECT_EQ(system.routes().size(), 6u);
    EXPECT_EQ(system.hardwareAddress(QStringLiteral("enp0s31f6")), QStringLiteral("00:1B:63:0A:0B:0C"));
    EXPECT_FALSE(system.hardwareAddress(QStringLiteral("broken0")));
    EXPECT_FALSE(system.hardwareAddress(QStringLiteral("..")));
}
