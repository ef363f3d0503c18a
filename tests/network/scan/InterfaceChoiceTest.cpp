#include "network/scan/IPv4Interface.h"
#include "network/scan/Ipv4.h"
#include "network/scan/NetworkInterfaceReader.h"

#include <gtest/gtest.h>

using namespace ombrevalte;
namespace reader = ombrevalte::NetworkInterfaceReader;

namespace {

InterfaceAddressEntry entry(const char *name, const char *address, const char *netmask, bool up = true,
                            bool loopback = false)
{
    return {QString::fromLatin1(name), up, loopback, QString::fromLatin1(address),
            QString::fromLatin1(netmask)};
}

} // namespace

TEST(InterfaceChoice, TableOfCases)
{
    struct Case {
        const char *title;
        std::vector<InterfaceAddressEntry> entries;
        std::optional<QString> defaultRoute;
        const char *expected; // nullptr: none
    };
    const std::vector<Case> cases = {
        {"en0 beats en5 (listed first)",
         {entry("en0", "192.168.1.23", "255.255.255.0"), entry("en5", "10.0.0.4", "255.255.0.0")},
         {},
         "en0"},
        {"en0 beats en5 (listed second)",
         {entry("en5", "10.0.0.4", "255.255.0.0"), entry("en0", "192.168.1.23", "255.255.255.0")},
         {},
         "en0"},
        {"equal scores: system order",
         {entry("en3", "10.0.0.3", "255.0.0.0"), entry("en7", "10.0.0.7", "255.0.0.0")},
         {},
         "en3"},
        {"eth and wl score as wired",
         {entry("foo0", "10.0.0.3", "255.0.0.0"), entry("wlp2s0", "10.0.0.7", "255.0.0.0")},
         {},
         "wlp2s0"},
        {"bridge100 and utun3 never",
         {entry("bridge100", "192.168.64.1", "255.255.255.0"), entry("utun3", "10.8.0.2", "255.255.255.0")},
         {},
         nullptr},
        {"docker and veth skipped without the route",
         {entry("docker0", "172.17.0.1", "255.255.0.0"), entry("veth1", "10.1.0.2", "255.255.255.0")},
         {},
         nullptr},
        {"default route wins over a better score",
         {entry("eth0", "192.168.1.5", "255.255.255.0"), entry("veth-lab", "10.77.0.2", "255.255.255.0")},
         QStringLiteral("veth-lab"),
         "veth-lab"},
        {"default route on a public interface: scoring",
         {entry("eth0", "8.8.4.4", "255.255.255.0"), entry("wlan0", "192.168.1.5", "255.255.255.0")},
         QStringLiteral("eth0"),
         "wlan0"},
        {"missing default-route interface: scoring",
         {entry("eth1", "10.0.0.2", "255.0.0.0")},
         QStringLiteral("gone0"),
         "eth1"},
        {"down interface", {entry("eth0", "192.168.1.5", "255.255.255.0", false)}, {}, nullptr},
        {"loopback flag", {entry("eth0", "192.168.1.5", "255.255.255.0", true, true)}, {}, nullptr},
        {"public address", {entry("eth0", "172.32.0.1", "255.255.0.0")}, {}, nullptr},
        {"172.15 is not private", {entry("eth0", "172.15.0.1", "255.255.0.0")}, {}, nullptr},
        {"172.31.255.1 is private", {entry("eth0", "172.31.255.1", "255.255.0.0")}, {}, "eth0"},
        {"link-local", {entry("eth0", "169.254.3.4", "255.255.0.0")}, {}, nullptr},
        {"shared address space", {entry("eth0", "100.64.0.1", "255.192.0.0")}, {}, nullptr},
        {"/31 and /32 leave no host",
         {entry("eth0", "10.0.0.1", "255.255.255.254"), entry("eth1", "10.0.0.9", "255.255.255.255")},
         {},
         nullptr},
        {"zero netmask", {entry("eth0", "10.0.0.1", "0.0.0.0")}, {}, nullptr},
        {"unparsable address",
         {entry("eth0", "10.0.0", "255.0.0.0"), entry("eth1", "10.0.0.1", "garbage")},
         {},
         nullptr},
        {"empty list", {}, {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const auto chosen = reader::chooseInterface(c.entries, c.defaultRoute);
        if (!c.expected) {
            EXPECT_FALSE(chosen.has_value());
        } else {
            ASSERT_TRUE(chosen.has_value());
            EXPECT_EQ(chosen->name, QString::fromLatin1(c.expected));
        }
    }
    InterfaceAddressEntry absent{QStringLiteral("eth0"), true, false, std::nullopt,
                                 QStringLiteral("255.0.0.0")};
    EXPECT_FALSE(reader::chooseInterface({absent}, {}).has_value());
}

TEST(InterfaceChoice, RecordFields)
{
    const auto iface = IPv4Interface::make(QStringLiteral("eth0"), *parseIPv4(QStringLiteral("192.168.1.23")),
                                           *parseIPv4(QStringLiteral("255.255.255.0")));
    ASSERT_TRUE(iface);
    EXPECT_EQ(iface->address, QStringLiteral("192.168.1.23"));
    EXPECT_EQ(iface->netmask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(iface->networkAddress, QStringLiteral("192.168.1.0"));
    EXPECT_EQ(iface->broadcastAddress, QStringLiteral("192.168.1.255"));
    EXPECT_EQ(iface->prefixLength, 24);
    EXPECT_EQ(iface->totalHostCount, 254);
    EXPECT_FALSE(iface->isLimited);

    const auto slash30 = IPv4Interface::make(QStringLiteral("eth0"), *parseIPv4(QStringLiteral("10.0.0.1")),
                                             *parseIPv4(QStringLiteral("255.255.255.252")));
    ASSERT_TRUE(slash30);
    EXPECT_EQ(slash30->totalHostCount, 2);
}

TEST(SubnetHosts, FirstHostsUpToTheLimit)
{
    struct Case {
        const char *address;
        const char *netmask;
        int hostCount;
        bool limited;
        qsizetype listed;
        const char *first;
        const char *last;
    };
    const Case cases[] = {
        {"192.168.1.23", "255.255.255.0", 254, false, 254, "192.168.1.1", "192.168.1.254"},
        {"10.0.0.5", "255.255.252.0", 1022, true, 512, "10.0.0.1", "10.0.2.0"},
        {"10.0.0.5", "255.255.254.0", 510, false, 510, "10.0.0.1", "10.0.1.254"},
        {"10.0.0.1", "255.255.255.252", 2, false, 2, "10.0.0.1", "10.0.0.2"},
        {"10.9.8.7", "255.0.0.0", 16777214, true, 512, "10.0.0.1", "10.0.2.0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address + std::string("/") + c.netmask);
        const auto iface =
            IPv4Interface::make(QStringLiteral("eth0"), *parseIPv4(QString::fromLatin1(c.address)),
                                *parseIPv4(QString::fromLatin1(c.netmask)));
        ASSERT_TRUE(iface);
        EXPECT_EQ(iface->totalHostCount, c.hostCount);
        EXPECT_EQ(iface->isLimited, c.limited);
        const QStringList list = reader::hosts(*iface);
        ASSERT_EQ(list.size(), c.listed);
        EXPECT_EQ(list.first(), QString::fromLatin1(c.first));
        EXPECT_EQ(list.last(), QString::fromLatin1(c.last));
        EXPECT_FALSE(list.contains(iface->networkAddress));
        EXPECT_FALSE(list.contains(iface->broadcastAddress));
    }
    const auto home = IPv4Interface::make(QStringLiteral("eth0"), *parseIPv4(QStringLiteral("192.168.1.23")),
                                          *parseIPv4(QStringLiteral("255.255.255.0")));
    EXPECT_TRUE(reader::hosts(*home).contains(QStringLiteral("192.168.1.23")));

    IPv4Interface broken = *home;
    broken.netmask = QStringLiteral("nonsense");
    EXPECT_TRUE(reader::hosts(broken).isEmpty());
}

TEST(HardwareAddress, NormalFormFromSysfs)
{
    EXPECT_EQ(reader::normalizeHardwareAddress(QStringLiteral("00:1b:63:0a:0b:0c\n")),
              QStringLiteral("00:1B:63:0A:0B:0C"));
    for (const char *bad : {"", "00:00:00:00:00:00", "00:1b:63:0a:0b", "00:1b:63:0a:0b:0c:0d",
                            "0:1b:63:a:b:c", "zz:1b:63:0a:0b:0c", "00-1b-63-0a-0b-0c"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(reader::normalizeHardwareAddress(QString::fromLatin1(bad)));
    }
    EXPECT_TRUE(reader::isSafeInterfaceName(QStringLiteral("enp0s31f6")));
    for (const char *bad : {"", ".", "..", "../etc", "a/b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(reader::isSafeInterfaceName(QString::fromLatin1(bad)));
    }
}

TEST(Ipv4, ParsingAndWriting)
{
    EXPECT_LT(*parseIPv4(QStringLiteral("192.168.1.9")), *parseIPv4(QStringLiteral("192.168.1.10")));
    for (const char *bad : {"", "1.2.3", "1.2.3.4.5", "256.1.1.1", " 1.2.3.4", "1.2.3.4\n", "０.1.2.3"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseIPv4(QString::fromUtf8(bad)));
    }
    EXPECT_FALSE(parseIPv4(QString::fromLatin1("1.2.3.4\0", 8)));
    EXPECT_EQ(ipv4String(0x0A000001), QStringLiteral("10.0.0.1"));
}
