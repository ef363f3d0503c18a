#include "model/BrandCatalog.h"

#include "model/HashSupport.h"

#include <QSet>

namespace {

constexpr qsizetype wholeWordLength = 4;

Brand makeBrand(const char *key, const char *name, bool hasLogo, quint32 light, quint32 dark,
                std::initializer_list<const char *> keywords)
{
    Brand brand;
    brand.key = QString::fromLatin1(key);
    brand.name = QString::fromUtf8(name);
    if (hasLogo)
        brand.slug = brand.key;
    brand.tint = AdaptiveColor::opaque(light, dark);
    for (const char *keyword : keywords)
        brand.keywords.append(QString::fromUtf8(keyword));
    return brand;
}

} // namespace

size_t qHash(const Brand &brand, size_t seed)
{
    seed = qHashMulti(seed, brand.key, brand.name);
    seed = hashing::optional(brand.slug, seed);
    return qHashMulti(seed, brand.tint, brand.keywords);
}

const QList<Brand> &BrandCatalog::all()
{
    static const QList<Brand> brands{
        makeBrand("apple", "Apple", true, 0x3A3A3C, 0xE5E5EA,
                  {"apple", "macbook", "imac", "iphone", "ipad", "apple tv", "homepod", "airpods", "mac mini",
                   "mac studio", "time capsule"}),
        makeBrand("samsung", "Samsung", true, 0x1428A0, 0x6B8CFF, {"samsung"}),
        makeBrand("playstation", "Sony", true, 0x003791, 0x7FA6FF, {"playstation", "ps4", "ps5"}),
        makeBrand("sony", "Sony", true, 0x333333, 0xD8D8D8, {"sony", "bravia"}),
        makeBrand("lg", "LG", true, 0xA50034, 0xFF7A9C, {"lg", "lg electronics", "oled"}),
        makeBrand("roku", "Roku", true, 0x6F1AB1, 0xC08CFF, {"roku"}),
        makeBrand("amazon", "Amazon", false, 0xC45500, 0xFFB067,
                  {"amazon", "echo", "fire tv", "kindle", "alexa"}),
        makeBrand("google", "Google", true, 0x1A73E8, 0x8AB4F8,
                  {"google", "chromecast", "nest", "google home"}),
        makeBrand("sonos", "Sonos", true, 0x2B2B2B, 0xE0E0E0, {"sonos"}),
        makeBrand("raspberrypi", "Raspberry Pi", true, 0xA22846, 0xFF8FA8,
                  {"raspberry pi", "raspberrypi", "raspberry"}),
        makeBrand("espressif", "Espressif", true, 0xB32B22, 0xFF8A80,
                  {"espressif", "esp32", "esp8266", "shelly", "tasmota", "esphome"}),
        makeBrand("philipshue", "Philips Hue", true, 0x0065D3, 0x7FBBFF, {"philips hue", "philips", "hue"}),
        makeBrand("ubiquiti", "Ubiquiti", true, 0x0559C9, 0x7FB2FF, {"ubiquiti", "unifi", "unifi dream"}),
        makeBrand("synology", "Synology", true, 0x5C5C5E, 0xC7C7CC, {"synology", "diskstation"}),
        makeBrand("hp", "HP", true, 0x0096D6, 0x63C9F5,
                  {"hp", "hewlett", "officejet", "deskjet", "laserjet"}),
        makeBrand("brother", "Brother", false, 0x004B8D, 0x82B9EF, {"brother"}),
        makeBrand("canon", "Canon", false, 0xC8102E, 0xFF8496, {"canon"}),
        makeBrand("netgear", "Netgear", true, 0x0054A6, 0x83B8FF, {"netgear", "orbi", "nighthawk"}),
        makeBrand("tplink", "TP-Link", true, 0x2A8E9B, 0x6FD9E4, {"tp-link", "tplink", "deco", "kasa"}),
        makeBrand("nintendo", "Nintendo", false, 0xC9001C, 0xFF7D8A, {"nintendo", "switch"}),
        makeBrand("microsoft", "Microsoft", false, 0x5C5C5C, 0xC9C9C9, {"microsoft", "surface", "windows"}),
        makeBrand("xbox", "Xbox", false, 0x107C10, 0x79D879, {"xbox"}),
        makeBrand("epson", "Epson", true, 0x003399, 0x7FA6FF, {"epson"}),
        makeBrand("xiaomi", "Xiaomi", true, 0xD14A00, 0xFFAB7A, {"xiaomi", "redmi", "mi box"}),
        makeBrand("nvidia", "NVIDIA", true, 0x3B7A00, 0x9BD861, {"nvidia", "shield"}),
        makeBrand("intel", "Intel", true, 0x0068B5, 0x7FB6E8, {"intel"}),
        makeBrand("dell", "Dell", true, 0x007DB8, 0x7FC8EA, {"dell"}),
        makeBrand("lenovo", "Lenovo", true, 0xC8102E, 0xFF8496, {"lenovo", "thinkpad", "ideapad"}),
        makeBrand("asus", "ASUS", true, 0x1F3A93, 0x8FA8FF, {"asus", "zenbook", "rog"}),
        makeBrand("free", "Free", false, 0xCD1E25, 0xFF8A8F, {"freebox", "free"}),
    };
    return brands;
}

QString BrandCatalog::normalize(const QString &text)
{
    // Fold accents away: decompose, drop the combining marks, recompose what is left.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            folded.append(c);
    }
    const QList<uint> codePoints = folded.normalized(QString::NormalizationForm_C).toLower().toUcs4();

    // Everything but letters and numbers separates words.
    QString spaced;
    spaced.reserve(codePoints.size());
    for (uint codePoint : codePoints) {
        const char32_t c = char32_t(codePoint);
        if (QChar::isLetterOrNumber(c))
            spaced.append(QString::fromUcs4(&c, 1));
        else
            spaced.append(QLatin1Char(' '));
    }
    return spaced.simplified();
}

BrandCatalog::Candidate::Candidate(const QString &normalizedText) : text(normalizedText)
{
    const QStringList wordList = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    words = QSet<QString>(wordList.cbegin(), wordList.cend());
}

QStringList BrandCatalog::normalizedKeywords(const QStringList &keywords)
{
    QStringList normalized;
    normalized.reserve(keywords.size());
    for (const QString &keyword : keywords)
        normalized.append(normalize(keyword)); // "tp-link" is compared as "tp link"
    return normalized;
}

bool BrandCatalog::matchesNormalized(const Candidate &candidate, const QStringList &normalizedKeywords)
{
    for (const QString &keyword : normalizedKeywords) {
        // Short keywords must stand as a whole word; phrases and longer words match anywhere.
        if (keyword.contains(QLatin1Char(' ')) || keyword.size() >= wholeWordLength) {
            if (candidate.text.contains(keyword))
                return true;
        } else if (candidate.words.contains(keyword)) {
            return true;
        }
    }
    return false;
}

std::optional<Brand> BrandCatalog::brand(const std::optional<QString> &vendor, const QStringList &names)
{
    QList<Candidate> candidates;
    if (vendor)
        candidates.append(Candidate(normalize(*vendor)));
    for (const QString &name : names) {
        if (!name.isEmpty())
            candidates.append(Candidate(normalize(name)));
    }

    // The keyword lists never change, so they are normalised once.
    static const QList<QStringList> keywordsByBrand = [] {
        QList<QStringList> lists;
        for (const Brand &brand : all())
            lists.append(normalizedKeywords(brand.keywords));
        return lists;
    }();

    // Catalogue order comes first: an earlier brand beats a later one whatever candidate it matches.
    for (qsizetype i = 0; i < all().size(); ++i) {
        for (const Candidate &candidate : candidates) {
            if (matchesNormalized(candidate, keywordsByBrand.at(i)))
                return all().at(i);
        }
    }
    return std::nullopt;
}

std::optional<Brand> BrandCatalog::brand(const Device &device)
{
    return brand(device.host.vendor,
                 {device.displayName(), device.host.preferredBonjourName().value_or(QString()),
                  device.host.cleanedHostname().value_or(QString())});
}
