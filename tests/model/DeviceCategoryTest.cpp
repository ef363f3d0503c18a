#include "model/DeviceCategory.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

struct CategoryRow {
    DeviceCategory category;
    const char *raw;
    const char *displayName;
    const char *shortName;
    const char *symbol;
    quint32 light;
    quint32 dark;
    DeviceFamily family;
};

const CategoryRow categoryRows[] = {
    {DeviceCategory::smartTV, "smartTV", "Téléviseur", "TV", "tv.fill", 0x0B7E9F, 0x55D6FF,
     DeviceFamily::screens},
    {DeviceCategory::streamingBox, "streamingBox", "Boîtier multimédia", "Multimédia", "appletv.fill",
     0x5B4BC4, 0x8B7BFF, DeviceFamily::screens},
    {DeviceCategory::computer, "computer", "Ordinateur", "Ordinateur", "laptopcomputer", 0x2C6FBF, 0x7EB6FF,
     DeviceFamily::computing},
    {DeviceCategory::mobile, "mobile", "Appareil mobile", "Mobile", "iphone", 0x1B7FA8, 0x9AD9FF,
     DeviceFamily::computing},
    {DeviceCategory::router, "router", "Routeur / box", "Routeur", "wifi", 0x0D8F6C, 0x57E3AD,
     DeviceFamily::smartHome},
    {DeviceCategory::printer, "printer", "Imprimante", "Imprimante", "printer.fill", 0x6A55C7, 0xCBB7FF,
     DeviceFamily::smartHome},
    {DeviceCategory::gameConsole, "gameConsole", "Console de jeu", "Console", "gamecontroller.fill", 0xC93F34,
     0xFF6B5E, DeviceFamily::screens},
    {DeviceCategory::speaker, "speaker", "Enceinte connectée", "Enceinte", "hifispeaker.fill", 0xC24E7A,
     0xFFAFD0, DeviceFamily::smartHome},
    {DeviceCategory::camera, "camera", "Caméra / sonnette", "Caméra", "video.fill", 0xC25A28, 0xFF9F76,
     DeviceFamily::smartHome},
    {DeviceCategory::nas, "nas", "Serveur NAS", "NAS", "externaldrive.fill", 0x12856A, 0x87E8C8,
     DeviceFamily::computing},
    {DeviceCategory::homeAutomation, "homeAutomation", "Domotique", "Domotique", "lightbulb.fill", 0xA86F06,
     0xFFC65C, DeviceFamily::smartHome},
    {DeviceCategory::unknown, "unknown", "Appareil inconnu", "Inconnu", "questionmark.circle.fill", 0x4B5E73,
     0x9AA8B8, DeviceFamily::other},
};

TEST(DeviceCategory, EveryCaseHasItsLabelsSymbolTintAndFamily)
{
    ASSERT_EQ(DeviceCategory::allCases().size(), std::size(categoryRows));
    for (size_t i = 0; i < std::size(categoryRows); ++i) {
        const CategoryRow &row = categoryRows[i];
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(DeviceCategory::allCases()[i], row.category); // declaration order
        EXPECT_EQ(row.category.rawValue(), QString::fromLatin1(row.raw));
        EXPECT_EQ(row.category.id(), QString::fromLatin1(row.raw));
        EXPECT_EQ(row.category.displayName(), QString::fromUtf8(row.displayName));
        EXPECT_EQ(row.category.shortDisplayName(), QString::fromUtf8(row.shortName));
        EXPECT_EQ(row.category.symbolName(), QString::fromLatin1(row.symbol));
        EXPECT_EQ(row.category.tint(), AdaptiveColor::opaque(row.light, row.dark));
        EXPECT_NE(row.category.tint().light, row.category.tint().dark);
        EXPECT_EQ(row.category.family(), row.family);
        EXPECT_EQ(DeviceCategory::fromRawValue(QString::fromLatin1(row.raw)), row.category);
    }
}

TEST(DeviceCategory, RawValuesMatchOnlyExactly)
{
    for (const char *raw : {"smarttv", "NAS", "Unknown", " router", "", "screens"}) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(DeviceCategory::fromRawValue(QString::fromLatin1(raw)).has_value());
    }
}

TEST(DeviceFamily, RawValuesOrderAndMembership)
{
    const char *raws[] = {"screens", "computing", "smartHome", "other"};
    ASSERT_EQ(DeviceFamily::allCases().size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(DeviceFamily::allCases()[i].rawValue(), QString::fromLatin1(raws[i]));
        EXPECT_EQ(DeviceFamily::fromRawValue(QString::fromLatin1(raws[i])), DeviceFamily::allCases()[i]);
    }
    EXPECT_FALSE(DeviceFamily::fromRawValue("Screens").has_value());

    QList<DeviceCategory> inOther;
    for (DeviceCategory category : DeviceCategory::allCases()) {
        if (category.family() == DeviceFamily::other)
            inOther.append(category);
    }
    EXPECT_EQ(inOther, QList<DeviceCategory>{DeviceCategory::unknown});
}

TEST(DeviceCategory, HashesByRawValue)
{
    EXPECT_EQ(qHash(DeviceCategory(DeviceCategory::nas), 7), qHash(QStringLiteral("nas"), 7));
    QSet<DeviceCategory> set{DeviceCategory::nas, DeviceCategory::nas, DeviceCategory::camera};
    EXPECT_EQ(set.size(), 2);
}

} // namespace
