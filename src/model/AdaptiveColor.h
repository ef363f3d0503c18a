#pragma once

#include <QHashFunctions>
#include <QtGlobal>

// A colour that differs between the light and the dark appearance, as plain data.
// The design system resolves it for the appearance in effect where it is drawn.
struct AdaptiveColor {
    quint32 light = 0x000000; // packed sRGB 0xRRGGBB
    quint32 dark = 0x000000;  // packed sRGB 0xRRGGBB
    double lightOpacity = 1.0;
    double darkOpacity = 1.0;

    constexpr bool operator==(const AdaptiveColor &) const = default;

    static constexpr AdaptiveColor opaque(quint32 lightRgb, quint32 darkRgb)
    {
        return {lightRgb, darkRgb, 1.0, 1.0};
    }
};

inline size_t qHash(const AdaptiveColor &color, size_t seed = 0)
{
    return qHashMulti(seed, color.light, color.dark, color.lightOpacity, color.darkOpacity);
}
