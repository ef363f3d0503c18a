#include "model/BonjourService.h"
#include "model/Device.h"

#include <gtest/gtest.h>

namespace {

DiscoveredHost sampleHost()
{
    DiscoveredHost host;
    host.ipAddress = "192.168.1.10";
    host.macAddress = "AA:BB:CC:00:11:22";
    host.hostname = "box";
    host.bonjourNames = {"A", "B"};
    host.services = {"_http._tcp", "_ssh._tcp"};
    host.openPorts = {22, 80};
    host.vendor = "Apple";
    host.lastSeen = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    return host;
}

TEST(DiscoveredHost, EqualityAndHashCoverEveryField)
{
    const DiscoveredHost base = sampleHost();
    DiscoveredHost sameSetsOtherOrder = base;
    sameSetsOtherOrder.services = {"_ssh._tcp", "_http._tcp"};
    sameSetsOtherOrder.openPorts = {80, 22};
    EXPECT_EQ(base, sameSetsOtherOrder);
    EXPECT_EQ(qHash(base, 1), qHash(sameSetsOtherOrder, 1));

    using Change = void (*)(DiscoveredHost &);
    const std::pair<const char *, Change> changes[] = {
        {"address", [](DiscoveredHost &h) { h.ipAddress = "192.168.1.11"; }},
        {"mac absent", [](DiscoveredHost &h) { h.macAddress.reset(); }},
        {"hostname empty", [](DiscoveredHost &h) { h.hostname = ""; }},
        {"bonjour order",
         [](DiscoveredHost &h) {
             h.bonjourNames = {"B", "A"};
         }},
        {"services", [](DiscoveredHost &h) { h.services.insert("_ipp._tcp"); }},
        {"ports", [](DiscoveredHost &h) { h.openPorts.remove(22); }},
        {"vendor", [](DiscoveredHost &h) { h.vendor.reset(); }},
        {"gateway", [](DiscoveredHost &h) { h.isGateway = true; }},
        {"local", [](DiscoveredHost &h) { h.isLocalHost = true; }},
        {"seen", [](DiscoveredHost &h) { h.lastSeen = h.lastSeen.addMSecs(1); }},
    };
    for (const auto &[label, change] : changes) {
        SCOPED_TRACE(label);
        DiscoveredHost other = base;
        change(other);
        EXPECT_NE(base, other);
        EXPECT_NE(qHash(base, 1), qHash(other, 1));
    }
}

TEST(DiscoveredHost, AbsentAndEmptyOptionalsDiffer)
{
    DiscoveredHost absent;
    DiscoveredHost empty;
    empty.hostname = "";
    EXPECT_NE(absent, empty);
    EXPECT_NE(qHash(absent, 0), qHash(empty, 0));
}

TEST(Device, SameAddressIsSameItemButNotEqual)
{
    Device a;
    a.host = sampleHost();
    Device b = a;
    b.customName = "Autre";
    b.category = DeviceCategory::nas;
    EXPECT_EQ(a.id(), b.id());
    EXPECT_NE(a, b);
    b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a, 3), qHash(b, 3));
    b.isDemo = true;
    EXPECT_NE(a, b);
}

TEST(BonjourService, KeyAndEquality)
{
    BonjourService service{"Salon", "_airplay._tcp.", "local.", std::nullopt, std::nullopt};
    EXPECT_EQ(service.key(), "Salon|_airplay._tcp.|local.");
    BonjourService resolved = service;
    resolved.ipAddress = "192.168.1.5";
    resolved.port = 7000;
    EXPECT_NE(service, resolved);
    EXPECT_EQ(service.key(), resolved.key());
}

} // namespace
