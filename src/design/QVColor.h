#pragma once

#include "model/AdaptiveColor.h"

#include <QColor>
#include <QtGlobal>

class QWidget;

// The two appearances a colour can be drawn in.
enum class QVColorScheme { light, dark };

// A colour with one value for the light appearance and one for the dark
// appearance. It is plain data: it is resolved each time it is painted, for
// the appearance in effect where it is painted, so switching the appearance
// only needs a repaint.
struct QVColor {
    constexpr QVColor() = default;
    constexpr QVColor(quint32 light, quint32 dark, double lightAlpha, double darkAlpha)
        : light(light), dark(dark), lightAlpha(lightAlpha), darkAlpha(darkAlpha)
    {}
    // The model's colours (category and brand tints) paint like any other.
    constexpr QVColor(const AdaptiveColor &c) // NOLINT: implicit on purpose
        : light(c.light), dark(c.dark), lightAlpha(c.lightOpacity), darkAlpha(c.darkOpacity)
    {}

    quint32 light = 0; // 0xRRGGBB; the top byte is ignored
    quint32 dark = 0;  // 0xRRGGBB; the top byte is ignored
    double lightAlpha = 1.0;
    double darkAlpha = 1.0;

    // Builds a two-valued colour; every caller passes all four values.
    static constexpr QVColor adaptive(quint32 light, quint32 dark, double lightAlpha, double darkAlpha)
    {
        return QVColor{light, dark, lightAlpha, darkAlpha};
    }

    // The same colour with both opacities multiplied by `factor` (a gradient
    // stop "at opacity x" of a theme colour).
    constexpr QVColor withOpacity(double factor) const
    {
        return QVColor{light, dark, lightAlpha * factor, darkAlpha * factor};
    }

    QColor resolve(QVColorScheme scheme) const;
    // Resolved for the appearance in effect where `widget` paints.
    QColor resolve(const QWidget *widget) const;

    friend constexpr bool operator==(const QVColor &, const QVColor &) = default;
};

// A fixed sRGB colour from a packed value and an opacity (the few colours that
// do not follow the appearance, such as those of the application mark).
QColor qvFixedColor(quint32 rgb, double alpha = 1.0);
