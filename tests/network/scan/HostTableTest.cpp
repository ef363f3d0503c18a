#include "network/scan/HostTable.h"
#include "network/scan/Ipv4.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace ombrevalte;

namespace {

const QDateTime t0(QDate(2026, 1, 15), QTime(10, 0), QTimeZone::utc());

IPv4Interface homeInterface()
{
    return *IPv4Interface::make(QStringLiteral("eth0"), *parseIPv4(QStringLiteral("192.168.1.23")),
                                *parseIPv4(QStringLiteral("255.255.255.0")));
}

BonjourService service(const char *name, const char *type, std::optional<QString> address)
{
    return {QString::fromUtf8(name), QString::fromUtf8(type), QStringLiteral("local"), std::move(address),
            std::nullopt};
}

class HostTableTest : public ::testing::Test {
protected:
    void SetUp() override { table.setCurrentInterface(homeInterface()); }
    DiscoveredHost host(const char *ip) const { return table.records().value(QString::fromLatin1(ip)); }
    HostTable table;
};

} // namespace

TEST(ServiceType, Normalisation)
{
    const std::pair<const char *, const char *> cases[] = {
        {"_airplay._tcp.", "_airplay._tcp"}, {" _ipp._tcp..", "_ipp._tcp"},
        {"http._tcp", "_http._tcp"},         {"", "_"},
        {"\n_hap._tcp.\t", "_hap._tcp"},     {"...", "_"},
    };
    for (const auto &[raw, expected] : cases)
        EXPECT_EQ(HostTable::normalizedServiceType(QString::fromLatin1(raw)), QString::fromLatin1(expected))
            << raw;
}

TEST_F(HostTableTest, ArpKeepsSubnetAndGatewayAndFollowsTheLatestRead)
{
    const ArpSnapshot first{
        {QStringLiteral("192.168.1.1"), QStringLiteral("50:C7:BF:00:00:01")},
        {QStringLiteral("192.168.1.40"), QStringLiteral("B8:27:EB:00:00:28")},
        {QStringLiteral("192.168.2.7"), QStringLiteral("B8:27:EB:00:00:07")},
        {QStringLiteral("224.0.0.251"), QStringLiteral("01:00:5E:00:00:FB")},
        {QStringLiteral("10.9.9.9"), QStringLiteral("00:11:32:00:00:01")},
    };
    table.applyARP(first, homeInterface(), QStringLiteral("10.9.9.9"), t0);
    EXPECT_EQ(table.records().size(), 3);
    EXPECT_EQ(host("192.168.1.1").vendor, QStringLiteral("TP-Link"));
    EXPECT_FALSE(host("192.168.1.1").isGateway);
    EXPECT_TRUE(host("10.9.9.9").isGateway) << "the gateway is accepted even outside the subnet";
    EXPECT_EQ(host("192.168.1.40").vendor, QStringLiteral("Raspberry Pi"));

    table.applyARP({{QStringLiteral("192.168.1.40"), QStringLiteral("12:34:56:00:00:28")}}, homeInterface(),
                   std::nullopt, t0);
    EXPECT_EQ(host("192.168.1.40").macAddress, QStringLiteral("12:34:56:00:00:28"));
    EXPECT_FALSE(host("192.168.1.40").vendor) << "an unknown prefix clears the maker";
    EXPECT_TRUE(host("10.9.9.9").isGateway) << "flags are never cleared";
}

TEST_F(HostTableTest, GatewayRecordOnlyWhenAbsent)
{
    table.mergeBonjour({service("Box", "_http._tcp.", QStringLiteral("192.168.1.1"))}, t0);
    table.ensureGateway(QStringLiteral("192.168.1.1"), t0);
    EXPECT_FALSE(host("192.168.1.1").isGateway) << "an existing record is left as it is";
    table.ensureGateway(QStringLiteral("192.168.1.254"), t0);
    EXPECT_TRUE(host("192.168.1.254").isGateway);
    EXPECT_FALSE(host("192.168.1.254").macAddress);
}

TEST_F(HostTableTest, LocalHostRuleAndOwnAddress)
{
    table.mergePorts(QStringLiteral("192.168.1.23"), {22}, t0);
    EXPECT_TRUE(host("192.168.1.23").isLocalHost) << "any merge flags the interface's own address";
    table.mergeHost(
        QStringLiteral("192.168.1.23"), [](DiscoveredHost &h) { h.vendor = QStringLiteral("Earlier"); }, t0);
    table.mergeOwnAddress(QStringLiteral("192.168.1.23"), QStringLiteral("3C:22:FB:00:00:17"), t0.addSecs(5));
    EXPECT_EQ(host("192.168.1.23").vendor, QStringLiteral("Earlier")) << "an existing maker stays";
    EXPECT_EQ(host("192.168.1.23").macAddress, QStringLiteral("3C:22:FB:00:00:17"));
    EXPECT_EQ(host("192.168.1.23").lastSeen, t0.addSecs(5));
    EXPECT_EQ(host("192.168.1.23").openPorts, QSet<int>{22});
}

TEST_F(HostTableTest, NameRule)
{
    struct Case {
        std::optional<QString> existing;
        const char *expected;
    };
    const Case cases[] = {
        {std::nullopt, "nouveau.lan"},
        {QStringLiteral("LOCALHOST"), "nouveau.lan"},
        {QStringLiteral("localhost.local"), "nouveau.lan"},
        {QStringLiteral(".local"), "nouveau.lan"},
        {QStringLiteral("ancien"), "ancien"},
    };
    int last = 100;
    for (const auto &c : cases) {
        const QString ip = QStringLiteral("192.168.1.%1").arg(++last);
        if (c.existing)
            table.mergeHost(
                ip, [&](DiscoveredHost &h) { h.hostname = c.existing; }, t0);
        table.mergeName(ip, QStringLiteral("nouveau.lan"), t0);
        EXPECT_EQ(table.records().value(ip).hostname, QString::fromLatin1(c.expected))
            << c.existing.value_or(QStringLiteral("-")).toStdString();
    }
}

TEST_F(HostTableTest, BonjourNamesOnceTypesPerService)
{
    table.mergeBonjour(
        {
            service("Salon <b>TV</b>\x07", "_airplay._tcp.", QStringLiteral("192.168.1.50")),
            service("Salon <b>TV</b>\x07", "_raop._tcp.", QStringLiteral("192.168.1.50")),
            service("Sans adresse", "_ipp._tcp.", std::nullopt),
            service("Mauvaise adresse", "_ipp._tcp.", QStringLiteral("fe80::1")),
            service("Ailleurs", "_ssh._tcp.", QStringLiteral("10.1.2.3")),
        },
        t0);
    EXPECT_EQ(table.records().size(), 2);
    EXPECT_EQ(host("192.168.1.50").bonjourNames, QStringList{QStringLiteral("Salon <b>TV</b>\x07")})
        << "stored as received";
    EXPECT_EQ(host("192.168.1.50").services,
              (QSet<QString>{QStringLiteral("_airplay._tcp"), QStringLiteral("_raop._tcp")}));
    EXPECT_TRUE(table.records().contains(QStringLiteral("10.1.2.3")))
        << "outside the subnet, merged all the same";
}

TEST_F(HostTableTest, BonjourNamesOfOneHostAreBounded)
{
    QList<BonjourService> flood;
    for (int i = 0; i < 40; ++i)
        flood.append(service(QStringLiteral("Page %1").arg(i).toUtf8().constData(),
                             i % 2 ? "_http._tcp." : "_ipp._tcp.", QStringLiteral("192.168.1.77")));
    table.mergeBonjour(flood, t0);
    table.mergeBonjour(flood, t0);
    const DiscoveredHost &flooded = host("192.168.1.77");
    EXPECT_EQ(flooded.bonjourNames.size(), HostTable::maxBonjourNamesPerHost);
    EXPECT_EQ(flooded.bonjourNames.first(), QStringLiteral("Page 0")) << "the first names stay";
    EXPECT_EQ(flooded.services, (QSet<QString>{QStringLiteral("_http._tcp"), QStringLiteral("_ipp._tcp")}));
}

TEST_F(HostTableTest, SortedByNumericAddress)
{
    for (const char *ip : {"10.0.0.100", "10.0.0.2", "10.0.0.10", "192.168.1.9", "192.168.1.10"})
        table.mergePorts(QString::fromLatin1(ip), {80}, t0);
    QStringList order;
    for (const auto &h : table.sorted())
        order.append(h.ipAddress);
    EXPECT_EQ(order, (QStringList{QStringLiteral("10.0.0.2"), QStringLiteral("10.0.0.10"),
                                  QStringLiteral("10.0.0.100"), QStringLiteral("192.168.1.9"),
                                  QStringLiteral("192.168.1.10")}));
}
