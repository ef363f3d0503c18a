#include "HostBuilder.h"

#include "model/PowerInferenceEngine.h"

#include <gtest/gtest.h>

namespace {

using C = DeviceCategory;
using H = HostBuilder;

struct InferenceCase {
    const char *label;
    DiscoveredHost host;
    DeviceCategory category;
    double confidence;
    QStringList reasons;
};

void check(const InferenceCase &c)
{
    SCOPED_TRACE(c.label);
    const auto result = PowerInferenceEngine::inferCategory(c.host);
    EXPECT_EQ(result.category, c.category) << qPrintable(result.category.rawValue());
    EXPECT_NEAR(result.confidence, c.confidence, 1e-9);
    EXPECT_EQ(result.reasons, c.reasons);
}

const QString unknownReason = QStringLiteral("Aucun signal suffisamment discriminant");

TEST(CategoryInference, BonjourServiceTable)
{
    const InferenceCase cases[] = {
        {"companion link with iPhone name",
         H().hostname("iPhone-Lea").services({"_companion-link._tcp"}),
         C::mobile,
         0.95,
         {"Service Companion Link et nom iPhone", "Nom d'appareil iOS"}},
        {"companion link with iPad name",
         H().bonjour({"iPad de Lea"}).services({"_companion-link._tcp"}),
         C::mobile,
         0.95,
         {"Service Companion Link et nom iPad", "Nom d'appareil iOS"}},
        {"companion link with Mac name",
         H().hostname("iMac-Bureau").services({"_companion-link._tcp"}),
         C::computer,
         0.95,
         {"Service Companion Link et nom de Mac", "Nom de Mac"}},
        {"companion link alone",
         H().services({"_companion-link._tcp"}),
         C::computer,
         0.44,
         {"Service Companion Link (appareil Apple)"}},
        {"AirPlay with HomePod name",
         H().hostname("HomePod-Salon").services({"_raop._tcp"}),
         C::speaker,
         0.95,
         {"Service AirPlay et nom HomePod", "Nom HomePod"}},
        {"AirPlay with tv in the name",
         H().hostname("tv-chambre").services({"_airplay._tcp"}),
         C::smartTV,
         0.82,
         {"Service AirPlay et nom de téléviseur"}},
        {"AirPlay alone",
         H().services({"_airplay._tcp"}),
         C::streamingBox,
         0.68,
         {"Service AirPlay (boîtier Apple TV probable)"}},
        {"sleep proxy",
         H().services({"_sleep-proxy._udp"}),
         C::streamingBox,
         0.38,
         {"Service Sleep Proxy (Apple TV ou Mac en veille)"}},
        {"Google Cast with display name",
         H().hostname("Living-Display").services({"_googlecast._tcp"}),
         C::smartTV,
         0.86,
         {"Service Google Cast et nom de téléviseur"}},
        {"Google Cast alone",
         H().services({"_googlecast._tcp"}),
         C::streamingBox,
         0.84,
         {"Service Google Cast"}},
        {"Fire TV", H().services({"_amzn-wplay._tcp"}), C::streamingBox, 0.86, {"Service Amazon Fire TV"}},
        {"Alexa", H().services({"_amzn-alexa._tcp"}), C::speaker, 0.84, {"Service Amazon Alexa"}},
        {"Spotify Connect",
         H().services({"_spotify-connect._tcp"}),
         C::speaker,
         0.90,
         {"Service multiroom / Spotify Connect"}},
        {"printing, upper-case type",
         H().services({"_PDL-DATASTREAM._TCP"}),
         C::printer,
         0.94,
         {"Service d'impression Bonjour"}},
        {"home automation service",
         H().services({"_shelly._tcp"}),
         C::homeAutomation,
         0.82,
         {"Service domotique Bonjour"}},
        {"HomeKit", H().services({"_hap._tcp"}), C::homeAutomation, 0.72, {"Service HomeKit / Matter"}},
        {"HomeKit on a tv gets nothing",
         H().hostname("tv-chambre").services({"_hap._tcp"}),
         C::unknown,
         0.18,
         {unknownReason}},
        {"file sharing with NAS name",
         H().hostname("qnap-1").services({"_afpovertcp._tcp"}),
         C::nas,
         0.935,
         {"Partage de fichiers et nom de NAS", "Nom de NAS"}},
        {"file sharing alone",
         H().services({"_smb._tcp"}),
         C::computer,
         0.52,
         {"Partage de fichiers SMB/AFP"}},
        {"remote desktop",
         H().services({"_rdp._tcp"}),
         C::computer,
         0.65,
         {"Service de poste de travail distant"}},
        {"SSH", H().services({"_ssh._tcp"}), C::computer, 0.34, {"Service SSH"}},
        {"embedded web page only is below the threshold",
         H().services({"_https._tcp"}),
         C::unknown,
         0.18,
         {unknownReason}},
    };
    for (const InferenceCase &c : cases)
        check(c);
}

TEST(CategoryInference, NameKeywordTable)
{
    const InferenceCase cases[] = {
        {"Apple TV", H().hostname("Apple-TV-Chambre"), C::streamingBox, 0.92, {"Nom Apple TV"}},
        {"Apple TV also a streaming name",
         H().bonjour({"Apple TV"}),
         C::streamingBox,
         0.95,
         {"Nom Apple TV", "Nom de boîtier multimédia"}},
        {"HomePod", H().hostname("HomePod-mini"), C::speaker, 0.92, {"Nom HomePod"}},
        {"Mac", H().hostname("mac-mini-salon"), C::computer, 0.86, {"Nom de Mac"}},
        {"iOS", H().bonjour({"iPod Touch"}), C::mobile, 0.88, {"Nom d'appareil iOS"}},
        {"television", H().hostname("LG-webOS"), C::smartTV, 0.80, {"Nom de téléviseur connecté"}},
        {"streaming box", H().hostname("Roku-Ultra"), C::streamingBox, 0.78, {"Nom de boîtier multimédia"}},
        {"printer", H().hostname("Canon-MX"), C::printer, 0.78, {"Nom d'imprimante"}},
        {"NAS", H().hostname("ReadyNAS"), C::nas, 0.84, {"Nom de NAS"}},
        {"router", H().hostname("Livebox-5"), C::router, 0.82, {"Nom de routeur ou box"}},
        {"console", H().hostname("PS5-Salon"), C::gameConsole, 0.82, {"Nom de console de jeu"}},
        {"camera", H().hostname("Ring-Doorbell"), C::camera, 0.72, {"Nom de caméra ou sonnette"}},
        {"speaker", H().hostname("Enceinte-Cuisine"), C::speaker, 0.68, {"Nom d'enceinte connectée"}},
        {"home automation",
         H().hostname("esp32-relais"),
         C::homeAutomation,
         0.70,
         {"Nom de passerelle domotique"}},
        // Substrings match inside words.
        {"a network switch is a console",
         H().hostname("switch-garage"),
         C::gameConsole,
         0.82,
         {"Nom de console de jeu"}},
        {"deco inside a word", H().hostname("decoration"), C::router, 0.82, {"Nom de routeur ou box"}},
        {"nas inside a word", H().hostname("canasta"), C::nas, 0.84, {"Nom de NAS"}},
        {"equal scores: gameConsole before router",
         H().hostname("router-nintendo"),
         C::gameConsole,
         0.82,
         {"Nom de console de jeu"}},
    };
    for (const InferenceCase &c : cases)
        check(c);
}

TEST(CategoryInference, MakerTable)
{
    const InferenceCase cases[] = {
        {"LG Electronics",
         H().vendor("LG Electronics"),
         C::smartTV,
         0.42,
         {"Constructeur associé aux téléviseurs"}},
        {"Sony", H().vendor("Sony"), C::smartTV, 0.42, {"Constructeur associé aux téléviseurs"}},
        {"Roku, also a name keyword",
         H().vendor("Roku"),
         C::streamingBox,
         0.875,
         {"Nom de boîtier multimédia", "Constructeur Roku"}},
        {"Sonos: name first, maker second",
         H().vendor("Sonos"),
         C::speaker,
         0.855,
         {"Nom d'enceinte connectée", "Constructeur Sonos"}},
        {"IoT board",
         H().vendor("Tuya Smart"),
         C::homeAutomation,
         0.62,
         {"Constructeur de carte embarquée / IoT"}},
        {"Philips Hue", H().vendor("Philips Hue"), C::homeAutomation, 0.72, {"Constructeur Philips Hue"}},
        {"Synology", H().vendor("Synology"), C::nas, 0.935, {"Nom de NAS", "Constructeur Synology"}},
        {"Ubiquiti", H().vendor("Ubiquiti"), C::router, 0.62, {"Constructeur Ubiquiti"}},
        {"HP", H().vendor("HP"), C::printer, 0.66, {"Constructeur d'imprimantes"}},
        {"hp inside a maker name",
         H().vendor("Ashpool Ltd"),
         C::printer,
         0.66,
         {"Constructeur d'imprimantes"}},
        {"Nintendo",
         H().vendor("Nintendo"),
         C::gameConsole,
         0.915,
         {"Nom de console de jeu", "Constructeur Nintendo"}},
        {"Amazon", H().vendor("Amazon"), C::streamingBox, 0.40, {"Constructeur Amazon"}},
        {"Google", H().vendor("Google"), C::streamingBox, 0.38, {"Constructeur Google"}},
        {"only the first maker row counts",
         H().vendor("Samsung HP"),
         C::smartTV,
         0.42,
         {"Constructeur associé aux téléviseurs"}},
        {"maker without a row", H().vendor("Apple"), C::unknown, 0.18, {unknownReason}},
    };
    for (const InferenceCase &c : cases)
        check(c);
}

TEST(CategoryInference, PortAndFlagTables)
{
    const InferenceCase cases[] = {
        {"printing ports count once",
         H().ports({631, 9100}),
         C::printer,
         0.74,
         {"Port d'impression ouvert (631/9100)"}},
        {"lockdownd", H().ports({62078}), C::mobile, 0.78, {"Port lockdownd d'appareil iOS (62078)"}},
        {"AirPlay port", H().ports({7000}), C::streamingBox, 0.38, {"Port AirPlay (7000)"}},
        {"Cast port", H().ports({8008}), C::smartTV, 0.30, {"Port Google Cast (8008/8009)"}},
        {"NAS port", H().ports({5000}), C::nas, 0.42, {"Port 5000 (interface NAS)"}},
        {"MQTT", H().ports({1883}), C::homeAutomation, 0.58, {"Broker MQTT (1883)"}},
        {"Plex", H().ports({32400}), C::streamingBox, 0.36, {"Serveur Plex (32400)"}},
        {"file sharing port", H().ports({548}), C::computer, 0.30, {"Partage de fichiers (445/548)"}},
        {"AirPlay then Plex",
         H().ports({7000, 32400}),
         C::streamingBox,
         0.475,
         {"Port AirPlay (7000)", "Serveur Plex (32400)"}},
        {"ports outside the table", H().ports({22, 80, 443}), C::unknown, 0.18, {unknownReason}},
        {"gateway", H().gateway(), C::router, 0.95, {"Adresse de passerelle du réseau"}},
        {"this computer",
         H().localHost(),
         C::computer,
         0.93,
         {"Cet ordinateur (adresse de l'interface locale)"}},
        {"gateway and this computer",
         H().gateway().localHost(),
         C::router,
         0.95,
         {"Adresse de passerelle du réseau"}},
        {"gateway hides the losers' reasons",
         H().gateway().services({"_ssh._tcp"}).ports({548}),
         C::router,
         0.95,
         {"Adresse de passerelle du réseau"}},
        {"nothing at all", H(), C::unknown, 0.18, {unknownReason}},
    };
    for (const InferenceCase &c : cases)
        check(c);
}

TEST(CategoryInference, NameTextUsesStoredNamesAndTheMaker)
{
    // The host name counts as stored (not cleaned), the maker joins the name text.
    const InferenceCase cases[] = {
        {"host name taken as stored", H().hostname("ring\\-porte"), C::unknown, 0.18, {unknownReason}},
        {"preferred Bonjour name taken cleaned",
         H().bonjour({"ring\\-porte"}),
         C::camera,
         0.72,
         {"Nom de caméra ou sonnette"}},
        {"maker as name keyword",
         H().vendor("Brother Industries"),
         C::printer,
         0.875,
         {"Nom d'imprimante", "Constructeur d'imprimantes"}},
        {"every Bonjour name, not only the preferred one",
         H().bonjour({"Salon", "Freebox Salon"}),
         C::router,
         0.82,
         {"Nom de routeur ou box"}},
    };
    for (const InferenceCase &c : cases)
        check(c);
}

} // namespace
