#include "model/Device.h"

#include <gtest/gtest.h>

namespace {

struct CleanCase {
    const char *input;
    const char *expected;
};

TEST(CleanBonjourName, CleansEndingsEscapesAndEdges)
{
    const CleanCase cases[] = {
        {"  Salon.local.  ", "Salon"},
        {"Bureau.LOCAL", "Bureau"},
        {"MyBox.Lan", "MyBox"},
        {"nas.lan.local", "nas.lan"},          // only one ending is removed
        {"printer.home.arpa", "printer.home"}, // ".arpa" alone
        {"Salon\\032TV", "Salon TV"},
        {"A\\032B\\032C", "A B C"},
        {"Version\\.2", "Version.2"}, // the escaping backslash goes, the full stop stays
        {"_Bureau.home", "Bureau"},
        {"- . -", ""},
        {"\n\t", ""},
        {"", ""},
        {"-_Cuisine_-", "Cuisine"},
        {"Living-Room", "Living-Room"},         // inner hyphens stay
        {"trailing.local..", "trailing.local"}, // ending must be at the very end
        {"Télé du salon.local", "Télé du salon"},
    };
    for (const CleanCase &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(DiscoveredHost::cleanBonjourName(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.expected));
    }
}

TEST(PreferredBonjourName, ShortestNonEmptyEarliestWins)
{
    struct Case {
        QStringList names;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{"_.local", "  ", "-"}, std::nullopt},
        {{"Long Name", "Short", "Tiny."}, "Tiny"},
        {{"Abcd", "Wxyz"}, "Abcd"},
        {{"Wxyz", "Abcd"}, "Wxyz"},
        {{"Salon TV.local.", "TV du salon"}, "Salon TV"},
        // "é" decomposed counts as one character, so both names have four characters.
        {{QString::fromUtf8("Te\u0301le"), "Abcd"}, QString::fromUtf8("Te\u0301le")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(QLatin1Char('|')).toStdString());
        DiscoveredHost host;
        host.bonjourNames = c.names;
        EXPECT_EQ(host.preferredBonjourName(), c.expected);
    }
}

TEST(CleanedHostname, DropsEmptyAndLocalhost)
{
    struct Case {
        std::optional<QString> hostname;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt},    {"", std::nullopt},
        {"localhost", std::nullopt},     {"LocalHost.local", std::nullopt},
        {"LOCALHOST.lan", std::nullopt}, {"localhost-2", "localhost-2"},
        {"Salon-TV.home", "Salon-TV"},   {"--.lan", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.hostname.value_or("<none>").toStdString());
        DiscoveredHost host;
        host.hostname = c.hostname;
        EXPECT_EQ(host.cleanedHostname(), c.expected);
    }
}

struct NameCase {
    const char *label;
    DiscoveredHost host;
    DeviceCategory category;
    std::optional<QString> customName;
    QString expectedDetected;
    QString expectedDisplay;
};

DiscoveredHost hostAt(const QString &address)
{
    DiscoveredHost host;
    host.ipAddress = address;
    return host;
}

TEST(DeviceNames, DetectedAndDisplayNameFollowTheRuleOrder)
{
    DiscoveredHost local = hostAt("192.168.1.23");
    local.isLocalHost = true;
    local.isGateway = true;
    local.bonjourNames = {"Mon poste"};

    DiscoveredHost bonjour = hostAt("192.168.1.40");
    bonjour.bonjourNames = {"Salon TV.local."};
    bonjour.hostname = "other-name";

    DiscoveredHost digitsOnly = hostAt("192.168.1.41");
    digitsOnly.bonjourNames = {"12345"};
    digitsOnly.hostname = "ma-box__cuisine--2";

    DiscoveredHost digitsGateway = hostAt("192.168.1.1");
    digitsGateway.bonjourNames = {"0042"};
    digitsGateway.isGateway = true;

    DiscoveredHost localhostName = hostAt("10.0.0.7");
    localhostName.hostname = "localhost.local";

    DiscoveredHost notAnAddress = hostAt("...");

    const NameCase cases[] = {
        {"local computer beats everything", local, DeviceCategory::computer, std::nullopt, "Cet ordinateur",
         "Cet ordinateur"},
        {"Bonjour name before host name", bonjour, DeviceCategory::smartTV, std::nullopt, "Salon TV",
         "Salon TV"},
        {"digits-only Bonjour name skipped, host name humanised", digitsOnly, DeviceCategory::unknown,
         std::nullopt, "ma box cuisine 2", "ma box cuisine 2"},
        {"gateway text", digitsGateway, DeviceCategory::router, std::nullopt, "Passerelle réseau",
         "Passerelle réseau"},
        {"category and last byte", localhostName, DeviceCategory::unknown, std::nullopt,
         "Appareil inconnu · 7", "Appareil inconnu · 7"},
        {"no address piece", notAnAddress, DeviceCategory::nas, std::nullopt, "Serveur NAS · ...",
         "Serveur NAS · ..."},
        {"custom name kept as stored", bonjour, DeviceCategory::smartTV, " ", "Salon TV", " "},
        {"empty custom name falls back", bonjour, DeviceCategory::smartTV, "", "Salon TV", "Salon TV"},
        {"custom name wins", localhostName, DeviceCategory::unknown, "  Mon PC ", "Appareil inconnu · 7",
         "  Mon PC "},
    };
    for (const NameCase &c : cases) {
        SCOPED_TRACE(c.label);
        Device device;
        device.host = c.host;
        device.category = c.category;
        device.customName = c.customName;
        EXPECT_EQ(device.detectedName(), c.expectedDetected);
        EXPECT_EQ(device.displayName(), c.expectedDisplay);
    }
}

} // namespace
