#include "network/wifi/WiFiNetworkList.h"
#include "model/SafeText.h"
#include "network/wifi/NetworkManagerWiFiBackend.h"
#include "network/wifi/WiFiError.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

WiFiScannedNetwork ap(const QString &ssid, int rssi, const QString &bssid = {}, const QString &channel = {})
{
    return {WiFiNetwork{ssid, bssid, rssi, false, channel},
            WiFiAccessPoint{QStringLiteral("/ap/") + bssid, ssid.toUtf8()}};
}

QStringList names(const QList<WiFiNetwork> &networks)
{
    QStringList out;
    for (const auto &n : networks)
        out << n.ssid;
    return out;
}

TEST(WiFiNetworkList, StrengthPercentMapsToDbm)
{
    const std::pair<int, int> cases[] = {{0, -100},  {1, -100},  {50, -75}, {71, -65},
                                         {100, -50}, {140, -50}, {-5, -100}};
    for (const auto &[percent, dbm] : cases) {
        SCOPED_TRACE(percent);
        EXPECT_EQ(WiFiNetworkList::rssiFromStrength(percent), dbm);
    }
}

TEST(WiFiNetworkList, FrequencyGivesBandAndChannelLabel)
{
    const std::pair<quint32, const char *> cases[] = {
        {2412, "2,4 GHz · canal 1"},
        {2437, "2,4 GHz · canal 6"},
        {2472, "2,4 GHz · canal 13"},
        {2484, "2,4 GHz · canal 14"},
        {5180, "5 GHz · canal 36"},
        {5825, "5 GHz · canal 165"},
        {4920, "5 GHz · canal 184"},
        {5955, "6 GHz · canal 1"},
        {5935, "6 GHz · canal 2"},
        {6415, "6 GHz · canal 93"},
        {58320, "canal 1"},
        {0, ""},
        {2413, ""},
        {900, ""},
    };
    for (const auto &[mhz, label] : cases) {
        SCOPED_TRACE(mhz);
        EXPECT_EQ(WiFiNetworkList::channelLabel(WiFiNetworkList::channelFromFrequency(mhz)),
                  QString::fromUtf8(label));
    }
}

TEST(WiFiNetworkList, SsidBytesDecodeAsUtf8WithReplacementsAndZerosAreHidden)
{
    EXPECT_EQ(WiFiNetworkList::ssidText(QByteArray("Maison")), QStringLiteral("Maison"));
    EXPECT_EQ(WiFiNetworkList::ssidText(QByteArray("Caf\xc3\xa9")), QStringLiteral("Café"));
    // A byte that is not UTF-8 is kept in the text and shows with its value.
    EXPECT_EQ(text::shownOnOneLine(text::Outside(WiFiNetworkList::ssidText(QByteArray("Caf\xe9")))).text(),
              QStringLiteral("Caf\uFFFDE9"));
    EXPECT_EQ(text::shownOnOneLine(text::Outside(WiFiNetworkList::ssidText(QByteArray("\xff\xfe")))).text(),
              QStringLiteral("\uFFFDFF\uFFFDFE"));
    EXPECT_EQ(WiFiNetworkList::ssidText(QByteArray()), QString());
    EXPECT_EQ(WiFiNetworkList::ssidText(QByteArray(4, '\0')), QString());
}

// Networks are their name's bytes: a name that spells out what an undecodable byte shows as is
// still another network.
TEST(WiFiNetworkList, NetworksAreKeyedOnTheirNameBytes)
{
    auto raw = [](const QByteArray &bytes, int rssi) {
        WiFiScannedNetwork entry =
            ap(WiFiNetworkList::ssidText(bytes), rssi, QString::fromLatin1(bytes.toHex()));
        entry.network.ssidBytes = bytes;
        entry.accessPoint.ssidBytes = bytes;
        return entry;
    };
    const QByteArray spelled("Caf\xef\xbf\xbd"
                             "E9");
    const auto result = WiFiNetworkList::build({raw("Caf\xe9", -50), raw(spelled, -60), raw("Caf\xe9", -40)});
    ASSERT_EQ(result.networks.size(), 2);
    // They no longer read alike either: a real U+FFFD shows by its code point.
    EXPECT_NE(result.networks[0].ssid, result.networks[1].ssid);
    EXPECT_NE(text::shownOnOneLine(text::Outside(result.networks[0].ssid)).text(),
              text::shownOnOneLine(text::Outside(result.networks[1].ssid)).text());
    EXPECT_EQ(result.networks[0].ssidBytes, QByteArray("Caf\xe9"));
    EXPECT_EQ(result.networks[0].rssi, -40);
    EXPECT_EQ(result.networks[1].ssidBytes, spelled);
    EXPECT_EQ(result.accessPointsBySSID.value(spelled).ssidBytes, spelled);
}

TEST(WiFiNetworkList, KeepsStrongestAccessPointPerNameFirstOnTie)
{
    const auto result = WiFiNetworkList::build({
        ap("Maison", -70, "aa:01", "2,4 GHz · canal 1"),
        ap("Bureau", -60, "bb:01"),
        ap("Maison", -55, "aa:02", "5 GHz · canal 36"),
        ap("Bureau", -60, "bb:02"),
        ap("Maison", -80, "aa:03"),
    });
    ASSERT_EQ(result.networks.size(), 2);
    EXPECT_EQ(result.networks[0], (WiFiNetwork{"Maison", "aa:02", -55, false, "5 GHz · canal 36"}));
    EXPECT_EQ(result.networks[1].bssid, QStringLiteral("bb:01"));
    EXPECT_EQ(result.accessPointsBySSID.value("Maison").handle, QStringLiteral("/ap/aa:02"));
    EXPECT_EQ(result.accessPointsBySSID.value("Bureau").handle, QStringLiteral("/ap/bb:01"));
}

TEST(WiFiNetworkList, SortsByStrengthThenNaturalNameAndDropsHidden)
{
    const auto result = WiFiNetworkList::build({
        ap("Box 10", -60),
        ap("", -40),
        ap("box 2", -60),
        ap("Zeta", -50),
        ap("Alpha", -70),
        ap("Box 1", -60),
    });
    EXPECT_EQ(names(result.networks), (QStringList{"Zeta", "Box 1", "box 2", "Box 10", "Alpha"}));
    EXPECT_FALSE(result.accessPointsBySSID.contains(QByteArray()));
}

TEST(WiFiNetwork, EqualityAndHashCoverEveryField)
{
    const WiFiNetwork base{"Maison", "aa:01", -55, true, "5 GHz · canal 36"};
    const WiFiNetwork variants[] = {
        {"Maison 2", "aa:01", -55, true, "5 GHz · canal 36"},
        {"Maison", "aa:02", -55, true, "5 GHz · canal 36"},
        {"Maison", "aa:01", -56, true, "5 GHz · canal 36"},
        {"Maison", "aa:01", -55, false, "5 GHz · canal 36"},
        {"Maison", "aa:01", -55, true, "5 GHz · canal 40"},
    };
    QSet<WiFiNetwork> set{base, WiFiNetwork(base)};
    EXPECT_EQ(set.size(), 1);
    for (const WiFiNetwork &variant : variants) {
        SCOPED_TRACE(variant.channelLabel.toStdString() + " " + variant.bssid.toStdString());
        EXPECT_NE(variant, base);
        set.insert(variant);
    }
    EXPECT_EQ(set.size(), 1 + qsizetype(std::size(variants)));
    EXPECT_EQ(qHash(base, 7), qHash(WiFiNetwork(base), 7));
}

TEST(WiFiError, DescribesNetworkManagerCodesAndPassesOtherTextsThrough)
{
    const struct {
        WiFiError error;
        const char *text;
    } cases[] = {
        {{kNetworkManagerErrorDomain, 1, "x"}, "mot de passe incorrect ou réseau refusé"},
        {{kNetworkManagerErrorDomain, 2, "x"}, "réseau introuvable"},
        {{kNetworkManagerErrorDomain, 3, "x"}, "opération non autorisée par le système"},
        {{kNetworkManagerErrorDomain, 4, "x"}, "délai dépassé"},
        {{kNetworkManagerErrorDomain, 5, "x"},
         "mot de passe trop court ou non valable (8 à 63 caractères pour un réseau WPA)"},
        {{kNetworkManagerErrorDomain, 6, "x"}, "mot de passe requis mais non fourni"},
        {{kNetworkManagerErrorDomain, 7, "x"}, "NetworkManager ne répond pas"},
        {{kNetworkManagerErrorDomain, 9, "x"}, "interface Wi-Fi introuvable"},
        // NetworkManager's own words never reach the menu.
        {{kNetworkManagerErrorDomain, 0, "Texte du service"}, "erreur de NetworkManager"},
        {{kNetworkManagerErrorDomain, 42, "Texte du service"}, "erreur de NetworkManager"},
        {{"org.freedesktop.NetworkManagerX", 3, "x"}, "opération non autorisée par le système"},
        {{"Autre", 3, "Texte d'ailleurs"}, "Texte d'ailleurs"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describeWiFiError(c.error), QString::fromUtf8(c.text));
    }
}

TEST(NetworkManagerErrors, DBusNamesMapToFailureCodes)
{
    const std::pair<const char *, int> cases[] = {
        {"org.freedesktop.NetworkManager.PermissionDenied", WiFiError::notPermitted},
        {"org.freedesktop.DBus.Error.AccessDenied", WiFiError::notPermitted},
        {"org.freedesktop.DBus.Error.NoReply", WiFiError::timedOut},
        {"org.freedesktop.NetworkManager.UnknownConnection", WiFiError::notFound},
        {"org.freedesktop.NetworkManager.Device.InvalidConnection", WiFiError::other},
    };
    for (const auto &[name, code] : cases) {
        SCOPED_TRACE(name);
        const WiFiError error = NetworkManagerWiFiBackend::errorFromDBus(name, "message");
        EXPECT_EQ(error.code, code);
        EXPECT_EQ(error.domain, kNetworkManagerErrorDomain);
    }
    EXPECT_EQ(
        NetworkManagerWiFiBackend::errorFromDBus("org.freedesktop.NetworkManager.Device.InvalidConnection",
                                                 "802-11-wireless-security.key-mgmt: property is missing")
            .description,
        QStringLiteral("802-11-wireless-security.key-mgmt: property is missing"));
    EXPECT_EQ(describeWiFiError(
                  NetworkManagerWiFiBackend::errorFromDBus("org.freedesktop.DBus.Error.ServiceUnknown", "")),
              QStringLiteral("NetworkManager ne répond pas"));
}

// What NetworkManager answers to a join, and the French text the menu shows after "Connexion refusée par le
// système : ".
TEST(NetworkManagerErrors, JoinFailuresReadInFrench)
{
    const struct {
        const char *name;
        const char *message;
        const char *text;
    } cases[] = {
        {"org.freedesktop.NetworkManager.Settings.Connection.InvalidProperty",
         "802-11-wireless-security.psk: property is invalid.",
         "mot de passe trop court ou non valable (8 à 63 caractères pour un réseau WPA)"},
        {"org.freedesktop.NetworkManager.Device.InvalidConnection",
         "802-11-wireless-security.wep-key0: property is invalid",
         "mot de passe trop court ou non valable (8 à 63 caractères pour un réseau WPA)"},
        {"org.freedesktop.NetworkManager.Settings.Connection.MissingProperty",
         "802-11-wireless-security.psk: property is missing", "mot de passe requis mais non fourni"},
        {"org.freedesktop.NetworkManager.AgentManager.NoSecrets",
         "No agents were available for this request.", "mot de passe requis mais non fourni"},
        {"org.freedesktop.NetworkManager.ActiveConnection.Failed", "Secrets were required, but not provided",
         "mot de passe requis mais non fourni"},
        {"org.freedesktop.NetworkManager.UnknownConnection", "Connection not found", "réseau introuvable"},
        {"org.freedesktop.DBus.Error.NoReply", "Did not receive a reply.", "délai dépassé"},
        {"org.freedesktop.NetworkManager.PermissionDenied", "Not authorized to control networking.",
         "opération non autorisée par le système"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "The name is not activatable",
         "NetworkManager ne répond pas"},
        {"org.freedesktop.NetworkManager.Device.InvalidConnection",
         "802-11-wireless-security.key-mgmt: property is missing", "erreur de NetworkManager"},
        {"org.freedesktop.NetworkManager.Failed", "Something unexpected", "erreur de NetworkManager"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        const WiFiError error = NetworkManagerWiFiBackend::errorFromDBus(c.name, c.message);
        EXPECT_EQ(describeWiFiError(error), QString::fromUtf8(c.text));
        EXPECT_EQ(error.description, QString::fromUtf8(c.message)); // kept for the log
    }
}

TEST(NetworkManagerErrors, ActivationStateReasonsReadInFrench)
{
    const struct {
        std::optional<uint> device;
        std::optional<uint> active;
        const char *text;
    } cases[] = {
        {7, std::nullopt, "mot de passe requis mais non fourni"},
        {8, std::nullopt, "mot de passe incorrect ou réseau refusé"},
        {11, std::nullopt, "délai dépassé"},
        {53, std::nullopt, "réseau introuvable"},
        {std::nullopt, 9, "mot de passe requis mais non fourni"},
        {std::nullopt, 6, "délai dépassé"},
        {std::nullopt, std::nullopt, "mot de passe incorrect ou réseau refusé"},
        {1, 2, "mot de passe incorrect ou réseau refusé"},
        // The device's reason is the more precise one.
        {53, 9, "réseau introuvable"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(describeWiFiError(NetworkManagerWiFiBackend::activationFailure(c.device, c.active)),
                  QString::fromUtf8(c.text));
    }
    // With a password given, NetworkManager asking for secrets again means it refused that password.
    EXPECT_EQ(describeWiFiError(NetworkManagerWiFiBackend::activationFailure(std::nullopt, 9, true)),
              QStringLiteral("mot de passe incorrect ou réseau refusé"));
    EXPECT_EQ(describeWiFiError(NetworkManagerWiFiBackend::activationFailure(7, std::nullopt, true)),
              QStringLiteral("mot de passe incorrect ou réseau refusé"));
}

TEST(NetworkManagerSecurity, KeyManagementFollowsTheAccessPointAndKeepsThePasswordVerbatim)
{
    const QString password = QStringLiteral("  mot de passe \t");
    const struct {
        WiFiAccessPoint ap;
        const char *keyMgmt;
        const char *field;
    } cases[] = {
        {{"/ap", "w", 1, 0, 0x188}, "wpa-psk", "psk"}, {{"/ap", "w", 1, 0x144, 0}, "wpa-psk", "psk"},
        {{"/ap", "w", 1, 0, 0x488}, "sae", "psk"},     {{"/ap", "w", 1, 0, 0}, "none", "wep-key0"},
        {{"/ap", "w", 0, 0, 0x200}, "wpa-psk", "psk"}, {{"/ap", "w", 0, 0, 0}, "wpa-psk", "psk"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.keyMgmt);
        const QVariantMap settings = NetworkManagerWiFiBackend::securitySettings(c.ap, password);
        EXPECT_EQ(settings.value("key-mgmt").toString(), QString::fromUtf8(c.keyMgmt));
        EXPECT_EQ(settings.value(c.field).toString(), password);
    }
    EXPECT_EQ(NetworkManagerWiFiBackend::securitySettings({"/ap", "w", 1, 0, 0}, "0123456789")
                  .value("wep-key-type")
                  .toUInt(),
              1u);
    EXPECT_EQ(NetworkManagerWiFiBackend::securitySettings({"/ap", "w", 1, 0, 0}, "une phrase longue")
                  .value("wep-key-type")
                  .toUInt(),
              2u);
}

} // namespace
