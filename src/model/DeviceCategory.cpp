#include "model/DeviceCategory.h"

namespace {

struct CategoryInfo {
    const char *raw;
    const char *displayName;
    const char *shortName;
    const char *symbol;
    AdaptiveColor tint;
    DeviceFamily family;
};

// Indexed by DeviceCategory::Value.
constexpr std::array<CategoryInfo, DeviceCategory::count> categoryInfo{{
    {"smartTV", "Téléviseur", "TV", "tv.fill", AdaptiveColor::opaque(0x0B7E9F, 0x55D6FF),
     DeviceFamily::screens},
    {"streamingBox", "Boîtier multimédia", "Multimédia", "appletv.fill",
     AdaptiveColor::opaque(0x5B4BC4, 0x8B7BFF), DeviceFamily::screens},
    {"computer", "Ordinateur", "Ordinateur", "laptopcomputer", AdaptiveColor::opaque(0x2C6FBF, 0x7EB6FF),
     DeviceFamily::computing},
    {"mobile", "Appareil mobile", "Mobile", "iphone", AdaptiveColor::opaque(0x1B7FA8, 0x9AD9FF),
     DeviceFamily::computing},
    {"router", "Routeur / box", "Routeur", "wifi", AdaptiveColor::opaque(0x0D8F6C, 0x57E3AD),
     DeviceFamily::smartHome},
    {"printer", "Imprimante", "Imprimante", "printer.fill", AdaptiveColor::opaque(0x6A55C7, 0xCBB7FF),
     DeviceFamily::smartHome},
    {"gameConsole", "Console de jeu", "Console", "gamecontroller.fill",
     AdaptiveColor::opaque(0xC93F34, 0xFF6B5E), DeviceFamily::screens},
    {"speaker", "Enceinte connectée", "Enceinte", "hifispeaker.fill",
     AdaptiveColor::opaque(0xC24E7A, 0xFFAFD0), DeviceFamily::smartHome},
    {"camera", "Caméra / sonnette", "Caméra", "video.fill", AdaptiveColor::opaque(0xC25A28, 0xFF9F76),
     DeviceFamily::smartHome},
    {"nas", "Serveur NAS", "NAS", "externaldrive.fill", AdaptiveColor::opaque(0x12856A, 0x87E8C8),
     DeviceFamily::computing},
    {"homeAutomation", "Domotique", "Domotique", "lightbulb.fill", AdaptiveColor::opaque(0xA86F06, 0xFFC65C),
     DeviceFamily::smartHome},
    {"unknown", "Appareil inconnu", "Inconnu", "questionmark.circle.fill",
     AdaptiveColor::opaque(0x4B5E73, 0x9AA8B8), DeviceFamily::other},
}};

constexpr std::array<const char *, 4> familyRaw{"screens", "computing", "smartHome", "other"};

const CategoryInfo &info(DeviceCategory category)
{
    return categoryInfo[static_cast<size_t>(DeviceCategory::Value(category))];
}

} // namespace

const std::array<DeviceFamily, 4> &DeviceFamily::allCases()
{
    static constexpr std::array<DeviceFamily, 4> all{screens, computing, smartHome, other};
    return all;
}

std::optional<DeviceFamily> DeviceFamily::fromRawValue(const QString &raw)
{
    for (DeviceFamily family : allCases()) {
        if (family.rawValue() == raw)
            return family;
    }
    return std::nullopt;
}

QString DeviceFamily::rawValue() const
{
    return QString::fromLatin1(familyRaw[static_cast<size_t>(m_value)]);
}

const std::array<DeviceCategory, DeviceCategory::count> &DeviceCategory::allCases()
{
    static constexpr std::array<DeviceCategory, count> all{smartTV, streamingBox, computer,       mobile,
                                                           router,  printer,      gameConsole,    speaker,
                                                           camera,  nas,          homeAutomation, unknown};
    return all;
}

std::optional<DeviceCategory> DeviceCategory::fromRawValue(const QString &raw)
{
    for (DeviceCategory category : allCases()) {
        if (category.rawValue() == raw)
            return category;
    }
    return std::nullopt;
}

QString DeviceCategory::rawValue() const
{
    return QString::fromLatin1(info(*this).raw);
}

QString DeviceCategory::displayName() const
{
    return QString::fromUtf8(info(*this).displayName);
}

QString DeviceCategory::shortDisplayName() const
{
    return QString::fromUtf8(info(*this).shortName);
}

QString DeviceCategory::symbolName() const
{
    return QString::fromLatin1(info(*this).symbol);
}

AdaptiveColor DeviceCategory::tint() const
{
    return info(*this).tint;
}

DeviceFamily DeviceCategory::family() const
{
    return info(*this).family;
}
