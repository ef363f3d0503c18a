#include "model/CategoryEvidence.h"
#include "model/PowerInferenceEngine.h"

#include <array>
#include <initializer_list>

namespace {

using Words = QStringList;

// The texts every test reads, lower-cased once.
struct Signals {
    QString names; // host name, preferred Bonjour name, Bonjour names, then the maker
    QStringList services;
    QString maker;

    bool hasService(const char *fragment) const
    {
        const QLatin1StringView needle(fragment);
        for (const QString &service : services) {
            if (service.contains(needle))
                return true;
        }
        return false;
    }

    bool hasAnyService(std::initializer_list<const char *> fragments) const
    {
        for (const char *fragment : fragments) {
            if (hasService(fragment))
                return true;
        }
        return false;
    }

    static bool containsAnyOf(const QString &text, const Words &words)
    {
        for (const QString &word : words) {
            if (text.contains(word))
                return true;
        }
        return false;
    }

    bool nameContainsAny(const Words &keywords) const { return containsAnyOf(names, keywords); }
    bool nameContains(const char *keyword) const { return names.contains(QLatin1StringView(keyword)); }
    bool makerContainsAny(const Words &words) const { return containsAnyOf(maker, words); }
};

Signals gatherSignals(const DiscoveredHost &host)
{
    QStringList nameParts;
    if (host.hostname)
        nameParts.append(*host.hostname);
    if (const auto preferred = host.preferredBonjourName())
        nameParts.append(*preferred);
    nameParts.append(host.bonjourNames);

    Signals result;
    const QString vendor = host.vendor.value_or(QString());
    // The maker takes part in the name tests too; without one the text ends with a space.
    result.names = (nameParts.join(QLatin1Char(' ')).toLower() + QLatin1Char(' ') + vendor).toLower();
    result.services.reserve(host.services.size());
    for (const QString &service : host.services)
        result.services.append(service.toLower());
    result.maker = vendor.toLower();
    return result;
}

const Words &macNames()
{
    static const Words names{"macbook", "imac", "mac-mini", "macmini", "mac studio", "macstudio", "mac pro"};
    return names;
}

void addServiceSignals(const Signals &s, CategoryEvidence &e)
{
    static const Words airPlayTvNames{"tv", "bravia", "webos", "tizen"};
    static const Words castTvNames{"tv", "display", "bravia", "webos"};
    static const Words homeKitExcludedNames{"tv", "appletv"};
    static const Words nasNames{"nas", "diskstation", "synology", "qnap"};

    if (s.hasService("_companion-link")) {
        if (s.nameContains("iphone"))
            e.add(DeviceCategory::mobile, 0.88, QStringLiteral("Service Companion Link et nom iPhone"));
        else if (s.nameContains("ipad"))
            e.add(DeviceCategory::mobile, 0.86, QStringLiteral("Service Companion Link et nom iPad"));
        else if (s.nameContainsAny(macNames()))
            e.add(DeviceCategory::computer, 0.88, QStringLiteral("Service Companion Link et nom de Mac"));
        else
            e.add(DeviceCategory::computer, 0.44, QStringLiteral("Service Companion Link (appareil Apple)"));
    }
    if (s.hasAnyService({"_airplay", "_raop"})) {
        if (s.nameContains("homepod"))
            e.add(DeviceCategory::speaker, 0.90, QStringLiteral("Service AirPlay et nom HomePod"));
        else if (s.nameContainsAny(airPlayTvNames))
            e.add(DeviceCategory::smartTV, 0.82, QStringLiteral("Service AirPlay et nom de téléviseur"));
        else
            e.add(DeviceCategory::streamingBox, 0.68,
                  QStringLiteral("Service AirPlay (boîtier Apple TV probable)"));
    }
    if (s.hasService("_sleep-proxy"))
        e.add(DeviceCategory::streamingBox, 0.38,
              QStringLiteral("Service Sleep Proxy (Apple TV ou Mac en veille)"));
    if (s.hasService("_googlecast")) {
        if (s.nameContainsAny(castTvNames))
            e.add(DeviceCategory::smartTV, 0.86, QStringLiteral("Service Google Cast et nom de téléviseur"));
        else
            e.add(DeviceCategory::streamingBox, 0.84, QStringLiteral("Service Google Cast"));
    }
    if (s.hasService("_amzn-wplay"))
        e.add(DeviceCategory::streamingBox, 0.86, QStringLiteral("Service Amazon Fire TV"));
    if (s.hasService("_amzn-alexa"))
        e.add(DeviceCategory::speaker, 0.84, QStringLiteral("Service Amazon Alexa"));
    if (s.hasAnyService({"_sonos", "_spotify-connect"}))
        e.add(DeviceCategory::speaker, 0.90, QStringLiteral("Service multiroom / Spotify Connect"));
    if (s.hasAnyService({"_ipp", "_ipps", "_printer", "_pdl-datastream"}))
        e.add(DeviceCategory::printer, 0.94, QStringLiteral("Service d'impression Bonjour"));
    if (s.hasAnyService({"_nanoleafapi", "_hue", "_shelly", "_esphomelib", "_tasmota"}))
        e.add(DeviceCategory::homeAutomation, 0.82, QStringLiteral("Service domotique Bonjour"));
    if (s.hasAnyService({"_hap", "_matter", "_matterc"}) && !s.nameContainsAny(homeKitExcludedNames))
        e.add(DeviceCategory::homeAutomation, 0.72, QStringLiteral("Service HomeKit / Matter"));
    if (s.hasAnyService({"_smb", "_afpovertcp"})) {
        if (s.nameContainsAny(nasNames))
            e.add(DeviceCategory::nas, 0.80, QStringLiteral("Partage de fichiers et nom de NAS"));
        else
            e.add(DeviceCategory::computer, 0.52, QStringLiteral("Partage de fichiers SMB/AFP"));
    }
    if (s.hasAnyService({"_rdp", "_workstation"}))
        e.add(DeviceCategory::computer, 0.65, QStringLiteral("Service de poste de travail distant"));
    if (s.hasService("_ssh"))
        e.add(DeviceCategory::computer, 0.34, QStringLiteral("Service SSH"));
    if (s.hasAnyService({"_http", "_https"}))
        e.add(DeviceCategory::homeAutomation, 0.22, QStringLiteral("Interface web embarquée"));
}

void addNameSignals(const Signals &s, CategoryEvidence &e)
{
    struct Row {
        Words keywords;
        DeviceCategory category;
        double weight;
        QString reason;
    };
    static const Row rows[] = {
        {{"appletv", "apple tv", "apple-tv"}, DeviceCategory::streamingBox, 0.92, "Nom Apple TV"},
        {{"homepod"}, DeviceCategory::speaker, 0.92, "Nom HomePod"},
        {macNames(), DeviceCategory::computer, 0.86, "Nom de Mac"},
        {{"iphone", "ipad", "ipod touch"}, DeviceCategory::mobile, 0.88, "Nom d'appareil iOS"},
        {{"bravia", "webos", "tizen", "smart-tv", "smarttv", "android tv", "googletv"},
         DeviceCategory::smartTV,
         0.80,
         "Nom de téléviseur connecté"},
        {{"roku", "fire tv", "firetv", "chromecast", "nvidia shield", "apple tv"},
         DeviceCategory::streamingBox,
         0.78,
         "Nom de boîtier multimédia"},
        {{"printer", "laserjet", "officejet", "deskjet", "brother", "epson", "canon"},
         DeviceCategory::printer,
         0.78,
         "Nom d'imprimante"},
        {{"nas", "diskstation", "synology", "qnap", "readynas"}, DeviceCategory::nas, 0.84, "Nom de NAS"},
        {{"router", "gateway", "livebox", "freebox", "bbox", "fritz", "unifi", "eero", "deco", "orbi"},
         DeviceCategory::router,
         0.82,
         "Nom de routeur ou box"},
        {{"xbox", "playstation", "ps5", "ps4", "nintendo", "switch"},
         DeviceCategory::gameConsole,
         0.82,
         "Nom de console de jeu"},
        {{"camera", "cam-", "doorbell", "arlo", "ring-", "reolink", "hikvision"},
         DeviceCategory::camera,
         0.72,
         "Nom de caméra ou sonnette"},
        {{"sonos", "speaker", "enceinte"}, DeviceCategory::speaker, 0.68, "Nom d'enceinte connectée"},
        {{"home assistant", "homeassistant", "raspberrypi", "raspberry pi", "esp32", "esp8266", "shelly",
          "hue bridge", "philips-hue"},
         DeviceCategory::homeAutomation,
         0.70,
         "Nom de passerelle domotique"},
    };
    for (const Row &row : rows) {
        if (s.nameContainsAny(row.keywords))
            e.add(row.category, row.weight, row.reason);
    }
}

void addMakerSignal(const Signals &s, CategoryEvidence &e)
{
    struct Row {
        Words words;
        DeviceCategory category;
        double weight;
        QString reason;
    };
    static const Row rows[] = {
        {{"samsung", "lg electronics", "sony"},
         DeviceCategory::smartTV,
         0.42,
         "Constructeur associé aux téléviseurs"},
        {{"roku"}, DeviceCategory::streamingBox, 0.72, "Constructeur Roku"},
        {{"sonos"}, DeviceCategory::speaker, 0.76, "Constructeur Sonos"},
        {{"raspberry", "espressif", "tuya"},
         DeviceCategory::homeAutomation,
         0.62,
         "Constructeur de carte embarquée / IoT"},
        {{"philips hue"}, DeviceCategory::homeAutomation, 0.72, "Constructeur Philips Hue"},
        {{"synology"}, DeviceCategory::nas, 0.80, "Constructeur Synology"},
        {{"ubiquiti"}, DeviceCategory::router, 0.62, "Constructeur Ubiquiti"},
        {{"hp", "brother", "canon"}, DeviceCategory::printer, 0.66, "Constructeur d'imprimantes"},
        {{"nintendo"}, DeviceCategory::gameConsole, 0.80, "Constructeur Nintendo"},
        {{"amazon"}, DeviceCategory::streamingBox, 0.40, "Constructeur Amazon"},
        {{"google"}, DeviceCategory::streamingBox, 0.38, "Constructeur Google"},
    };
    // One chain: only the first matching maker row counts.
    for (const Row &row : rows) {
        if (s.makerContainsAny(row.words)) {
            e.add(row.category, row.weight, row.reason);
            return;
        }
    }
}

void addPortSignals(const QSet<int> &ports, CategoryEvidence &e)
{
    struct Row {
        std::initializer_list<int> ports;
        DeviceCategory category;
        double weight;
        QString reason;
    };
    static const Row rows[] = {
        {{631, 9100}, DeviceCategory::printer, 0.74, "Port d'impression ouvert (631/9100)"},
        {{62078}, DeviceCategory::mobile, 0.78, "Port lockdownd d'appareil iOS (62078)"},
        {{7000}, DeviceCategory::streamingBox, 0.38, "Port AirPlay (7000)"},
        {{8008, 8009}, DeviceCategory::smartTV, 0.30, "Port Google Cast (8008/8009)"},
        {{5000}, DeviceCategory::nas, 0.42, "Port 5000 (interface NAS)"},
        {{1883}, DeviceCategory::homeAutomation, 0.58, "Broker MQTT (1883)"},
        {{32400}, DeviceCategory::streamingBox, 0.36, "Serveur Plex (32400)"},
        {{445, 548}, DeviceCategory::computer, 0.30, "Partage de fichiers (445/548)"},
    };
    for (const Row &row : rows) {
        for (int port : row.ports) {
            if (ports.contains(port)) {
                e.add(row.category, row.weight, row.reason);
                break;
            }
        }
    }
}

} // namespace

PowerInferenceEngine::CategoryResult PowerInferenceEngine::inferCategory(const DiscoveredHost &host)
{
    const Signals m_signals = gatherSignals(host);
    CategoryEvidence evidence;
    addServiceSignals(m_signals, evidence);
    addNameSignals(m_signals, evidence);
    addMakerSignal(m_signals, evidence);
    addPortSignals(host.openPorts, evidence);
    if (host.isGateway)
        evidence.add(DeviceCategory::router, 0.95, QStringLiteral("Adresse de passerelle du réseau"));
    if (host.isLocalHost)
        evidence.add(DeviceCategory::computer, 0.93,
                     QStringLiteral("Cet ordinateur (adresse de l'interface locale)"));
    return evidence.decide();
}
