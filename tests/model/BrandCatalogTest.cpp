#include "HostBuilder.h"

#include "model/BrandCatalog.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

struct BrandCase {
    const char *label;
    std::optional<QString> vendor;
    QStringList names;
    const char *expectedKey; // nullptr: no brand
};

TEST(BrandCatalog, MatchingRules)
{
    const BrandCase cases[] = {
        {"catalogue order beats candidate order", "Sony", {"PS5 du salon"}, "playstation"},
        {"earlier brand wins over earlier candidate", "Nintendo", {"Apple TV"}, "apple"},
        {"short keyword as a word between punctuation", std::nullopt, {"HP-LaserJet"}, "hp"},
        {"short keyword inside a word does not match", std::nullopt, {"Chpx Rogue Clgx"}, nullptr},
        {"short keyword as a whole word", std::nullopt, {"Salle Hue"}, "philipshue"},
        {"rog as a word", std::nullopt, {"ROG_Strix"}, "asus"},
        {"longer keyword inside a word", std::nullopt, {"intelligent"}, "intel"},
        {"nest inside honest", std::nullopt, {"honest"}, "google"},
        {"accents and capitals", std::nullopt, {"Télé SÀMSÜNG"}, "samsung"},
        {"punctuation turns into spaces", std::nullopt, {"Fire.TV_Stick"}, "amazon"},
        {"hyphenated keyword", std::nullopt, {"TP_Link répéteur"}, "tplink"},
        {"maker name", "LG Electronics", {}, "lg"},
        {"brand without logo", "Brother", {}, "brother"},
        {"empty maker and names", "", {"", ""}, nullptr},
        {"no candidate", std::nullopt, {}, nullptr},
    };
    for (const BrandCase &c : cases) {
        SCOPED_TRACE(c.label);
        const auto brand = BrandCatalog::brand(c.vendor, c.names);
        if (c.expectedKey) {
            ASSERT_TRUE(brand.has_value());
            EXPECT_EQ(brand->key, QString::fromLatin1(c.expectedKey));
        } else {
            EXPECT_FALSE(brand.has_value()) << qPrintable(brand->key);
        }
    }
}

TEST(BrandCatalog, DeviceNamesTakePart)
{
    Device renamed;
    renamed.host = HostBuilder().hostname("poste-7");
    renamed.customName = "iPhone de Lea";
    EXPECT_EQ(BrandCatalog::brand(renamed)->key, "apple");

    Device byHostname;
    byHostname.host = HostBuilder().hostname("synology-ds.local").bonjour({"Bureau"});
    EXPECT_EQ(BrandCatalog::brand(byHostname)->key, "synology");

    // Detected names made of the category label and the address, or the fixed texts, match no brand.
    for (DeviceCategory category : DeviceCategory::allCases()) {
        Device plain;
        plain.host = HostBuilder("192.168.1.23");
        plain.category = category;
        SCOPED_TRACE(qPrintable(plain.displayName()));
        EXPECT_FALSE(BrandCatalog::brand(plain).has_value());
    }
    Device gateway;
    gateway.host = HostBuilder().gateway();
    EXPECT_FALSE(BrandCatalog::brand(gateway).has_value());
    Device local;
    local.host = HostBuilder().localHost();
    EXPECT_FALSE(BrandCatalog::brand(local).has_value());
}

TEST(BrandCatalog, ThirtyBrandsWithTheirLogos)
{
    const QList<Brand> &all = BrandCatalog::all();
    ASSERT_EQ(all.size(), 30);
    EXPECT_EQ(all.first().key, "apple");
    EXPECT_EQ(all.last().key, "free");
    QSet<QString> keys;
    QStringList withoutLogo;
    for (const Brand &brand : all) {
        keys.insert(brand.id());
        if (brand.slug)
            EXPECT_EQ(*brand.slug, brand.key);
        else
            withoutLogo.append(brand.key);
        EXPECT_NE(brand.tint.light, brand.tint.dark);
        EXPECT_FALSE(brand.keywords.isEmpty());
    }
    EXPECT_EQ(keys.size(), 30);
    EXPECT_EQ(withoutLogo,
              (QStringList{"amazon", "brother", "canon", "nintendo", "microsoft", "xbox", "free"}));
    EXPECT_EQ(all.at(2).name, "Sony"); // PlayStation is shown as Sony
    EXPECT_EQ(all.at(2).tint, AdaptiveColor::opaque(0x003791, 0x7FA6FF));
}

} // namespace
