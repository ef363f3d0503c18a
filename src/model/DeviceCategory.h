#pragma once

#include "model/AdaptiveColor.h"

#include <QHashFunctions>
#include <QMetaType>
#include <QString>

#include <array>
#include <optional>

// The four groups by which the main window filters and counts devices.
class DeviceFamily {
public:
    enum Value { screens, computing, smartHome, other };

    constexpr DeviceFamily() = default;
    constexpr DeviceFamily(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const std::array<DeviceFamily, 4> &allCases();
    static std::optional<DeviceFamily> fromRawValue(const QString &raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }

private:
    Value m_value = other;
};

// The closed list of device kinds; raw values equal the case names.
class DeviceCategory {
public:
    enum Value {
        smartTV,
        streamingBox,
        computer,
        mobile,
        router,
        printer,
        gameConsole,
        speaker,
        camera,
        nas,
        homeAutomation,
        unknown
    };
    static constexpr int count = 12;

    constexpr DeviceCategory() = default;
    constexpr DeviceCategory(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }

    static const std::array<DeviceCategory, count> &allCases();
    // Exact, case-sensitive match of the raw value.
    static std::optional<DeviceCategory> fromRawValue(const QString &raw);

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString displayName() const;
    QString shortDisplayName() const;
    QString symbolName() const;
    AdaptiveColor tint() const;
    DeviceFamily family() const;

private:
    Value m_value = unknown;
};

inline size_t qHash(DeviceCategory category, size_t seed = 0)
{
    return qHash(category.rawValue(), seed);
}

inline size_t qHash(DeviceFamily family, size_t seed = 0)
{
    return qHash(family.rawValue(), seed);
}

Q_DECLARE_METATYPE(DeviceCategory)
Q_DECLARE_METATYPE(DeviceFamily)
