#include "HostBuilder.h"

#include "model/PowerInferenceEngine.h"

#include <gtest/gtest.h>

namespace {

using C = DeviceCategory;
using H = HostBuilder;

TEST(PowerEstimate, ProfileSentenceAndAveragePerCategory)
{
    struct Case {
        DiscoveredHost host;
        DeviceCategory category;
        double average;
        const char *sentence;
    };
    const Case cases[] = {
        {H().hostname("bravia"), C::smartTV, 35.325,
         "Profil téléviseur : 100.0 W actif, 0.5 W en veille, 35 % du temps actif."},
        {H().hostname("roku"), C::streamingBox, 2.3,
         "Profil boîtier multimédia : 5.0 W actif, 0.5 W en veille, 40 % du temps actif."},
        {H().hostname("imac"), C::computer, 14.05,
         "Profil ordinateur : 30.0 W actif, 1.0 W en veille, 45 % du temps actif."},
        {H().hostname("ipad"), C::mobile, 1.65,
         "Profil appareil mobile : 6.0 W actif, 0.2 W en veille, 25 % du temps actif."},
        {H().gateway(), C::router, 8,
         "Profil routeur / box : 8.0 W actif, 7.0 W en veille, 100 % du temps actif."},
        {H().hostname("laserjet"), C::printer, 2.16,
         "Profil imprimante : 18.0 W actif, 1.5 W en veille, 4 % du temps actif."},
        {H().hostname("xbox"), C::gameConsole, 14.35,
         "Profil console de jeu : 90.0 W actif, 1.0 W en veille, 15 % du temps actif."},
        {H().hostname("homepod"), C::speaker, 1.8,
         "Profil enceinte connectée : 5.0 W actif, 1.0 W en veille, 20 % du temps actif."},
        {H().hostname("hikvision"), C::camera, 6,
         "Profil caméra / sonnette : 6.0 W actif, 5.5 W en veille, 100 % du temps actif."},
        {H().hostname("diskstation"), C::nas, 25,
         "Profil serveur nas : 25.0 W actif, 10.0 W en veille, 100 % du temps actif."},
        {H().hostname("shelly"), C::homeAutomation, 1.5,
         "Profil domotique : 1.5 W actif, 1.0 W en veille, 100 % du temps actif."},
        {H(), C::unknown, 5, "Profil appareil inconnu : 8.0 W actif, 2.0 W en veille, 50 % du temps actif."},
    };
    ASSERT_EQ(PowerInferenceEngine::profiles().size(), 12);
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.category.rawValue()));
        const Device device = PowerInferenceEngine::infer(c.host, false);
        ASSERT_EQ(device.category, c.category);
        const PowerProfile profile = PowerInferenceEngine::profiles().value(c.category);
        EXPECT_EQ(device.power.activeWatts, profile.activeWatts);
        EXPECT_EQ(device.power.standbyWatts, profile.standbyWatts);
        EXPECT_EQ(device.power.dutyCycle, profile.dutyCycle);
        EXPECT_NEAR(device.power.averageWatts, c.average, 1e-9);
        EXPECT_LE(device.power.lowWatts, device.power.averageWatts);
        EXPECT_GE(device.power.lowWatts, 0);
        EXPECT_GE(device.power.highWatts, device.power.averageWatts);
        // No services, ports or maker: the profile sentence closes the rationale.
        ASSERT_FALSE(device.power.rationale.isEmpty());
        EXPECT_EQ(device.power.rationale.last(), QString::fromUtf8(c.sentence));
    }
}

TEST(PowerEstimate, RangeNarrowsWithConfidence)
{
    struct Case {
        const char *label;
        DiscoveredHost host;
        double confidence;
        double low;
        double high;
        QStringList rationale;
    };
    const Case cases[] = {
        {"gateway alone: spread 0.17",
         H().gateway(),
         0.95,
         6.64,
         9.36,
         {"Adresse de passerelle du réseau",
          "Profil routeur / box : 8.0 W actif, 7.0 W en veille, 100 % du temps actif."}},
        {"no evidence: spread 0.478",
         H(),
         0.18,
         2.61,
         7.39,
         {"Aucun signal suffisamment discriminant",
          "Profil appareil inconnu : 8.0 W actif, 2.0 W en veille, 50 % du temps actif."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const Device device = PowerInferenceEngine::infer(c.host, false);
        EXPECT_NEAR(device.power.confidence, c.confidence, 1e-9);
        EXPECT_NEAR(device.power.lowWatts, c.low, 1e-9);
        EXPECT_NEAR(device.power.highWatts, c.high, 1e-9);
        EXPECT_EQ(device.power.rationale, c.rationale);
        EXPECT_FALSE(device.customName.has_value());
    }
}

TEST(PowerEstimate, SignalSentence)
{
    struct Case {
        const char *label;
        DiscoveredHost host;
        std::optional<QString> sentence; // absent: the profile sentence is the last line
    };
    const Case cases[] = {
        {"maker alone", H().vendor("Netgear"), "Signaux : OUI Netgear."},
        {"empty maker still listed", H().vendor(""), "Signaux : OUI ."},
        {"five lowest ports, ascending", H().ports({9100, 22, 62078, 80, 443, 548}),
         "Signaux : ports 22, 80, 443, 548, 9100."},
        {"first four services in code-point order, as stored",
         H().services({"_ssh._tcp", "_http._tcp", "_Zeta._tcp", "_airplay._tcp", "_smb._tcp"}),
         "Signaux : Bonjour _Zeta._tcp, _airplay._tcp, _http._tcp, _smb._tcp."},
        {"all three parts", H().services({"_ipp._tcp"}).ports({631}).vendor("HP"),
         "Signaux : Bonjour _ipp._tcp · ports 631 · OUI HP."},
        {"nothing to list", H().hostname("imac"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        const QStringList rationale = PowerInferenceEngine::infer(c.host, false).power.rationale;
        ASSERT_GE(rationale.size(), 2);
        if (c.sentence)
            EXPECT_EQ(rationale.last(), *c.sentence);
        else
            EXPECT_TRUE(rationale.last().startsWith(QStringLiteral("Profil ")));
    }
}

TEST(PowerEstimate, DemoFlagChangesNothingElse)
{
    const DiscoveredHost host =
        H().hostname("Salon-TV").services({"_airplay._tcp"}).ports({7000}).vendor("Sony");
    Device demo = PowerInferenceEngine::infer(host, true);
    const Device real = PowerInferenceEngine::infer(host, false);
    EXPECT_TRUE(demo.isDemo);
    EXPECT_FALSE(real.isDemo);
    EXPECT_NE(demo, real);
    demo.isDemo = false;
    EXPECT_EQ(demo, real);
}

} // namespace
