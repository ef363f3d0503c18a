#pragma once

#include "design/QVColor.h"

#include <QPalette>
#include <optional>

// The interface colours every view paints with, and the functions that build
// the translucent fills, wells and shadows of the glass look. Light-appearance
// surfaces are tints of the primary text ink #0B1522; dark-appearance surfaces
// are tints of white.
namespace QVTheme {

inline constexpr quint32 surfaceInk = 0x0B1522;

// White at `alpha` in dark; #0B1522 at min(1, alpha × lightScale) in light.
constexpr QVColor surface(double alpha, double lightScale)
{
    const double lightAlpha = alpha * lightScale;
    return QVColor{surfaceInk, 0xFFFFFF, lightAlpha < 1.0 ? lightAlpha : 1.0, alpha};
}

// Black at `alpha` in dark; black at `lightAlpha`, or alpha × 0.28 without it, in light.
constexpr QVColor sunken(double alpha, std::optional<double> lightAlpha)
{
    return QVColor{0x000000, 0x000000, lightAlpha ? *lightAlpha : alpha * 0.28, alpha};
}

// Shadow colour: black at `alpha` in dark, at alpha × 0.3 in light.
constexpr QVColor shadow(double alpha)
{
    return QVColor{0x000000, 0x000000, alpha * 0.3, alpha};
}

inline constexpr QVColor backgroundTop = QVColor::adaptive(0xF6F9FD, 0x05070D, 1, 1);
inline constexpr QVColor backgroundBottom = QVColor::adaptive(0xE5EDF7, 0x0A101C, 1, 1);
inline constexpr QVColor backgroundDeep = QVColor::adaptive(0xEDF3FA, 0x070C15, 1, 1);
inline constexpr QVColor cyan = QVColor::adaptive(0x0B7E9F, 0x55D6FF, 1, 1);
inline constexpr QVColor cyanBright = QVColor::adaptive(0x18A5C9, 0x9BF0FF, 1, 1);
inline constexpr QVColor mint = QVColor::adaptive(0x0D8F6C, 0x57E3AD, 1, 1);
inline constexpr QVColor amber = QVColor::adaptive(0xA86F06, 0xFFC65C, 1, 1);
inline constexpr QVColor coral = QVColor::adaptive(0xC93F34, 0xFF6B5E, 1, 1);
inline constexpr QVColor violet = QVColor::adaptive(0x5B4BC4, 0x8B7BFF, 1, 1);
inline constexpr QVColor textPrimary = QVColor::adaptive(0x0B1522, 0xFFFFFF, 0.92, 0.94);
inline constexpr QVColor textSecondary = QVColor::adaptive(0x18283B, 0xFFFFFF, 0.68, 0.58);
inline constexpr QVColor textTertiary = QVColor::adaptive(0x24374D, 0xFFFFFF, 0.52, 0.36);
// No colour at all (a default QVColor is opaque black, not clear).
inline constexpr QVColor clear = QVColor::adaptive(0x000000, 0x000000, 0, 0);
inline constexpr QVColor hairline = surface(0.09, 1);
inline constexpr QVColor glassHighlight = surface(0.18, 0.45);
inline constexpr QVColor glassFillTop = surface(0.075, 0.55);
inline constexpr QVColor glassFillMid = surface(0.018, 0.35);
inline constexpr QVColor glassFillBottom = sunken(0.05, 0.035);
inline constexpr QVColor glassStrokeTop = surface(0.24, 0.45);
inline constexpr QVColor glassStrokeBottom = surface(0.045, 0.55);
inline constexpr QVColor controlFill = surface(0.055, 1);
inline constexpr QVColor controlFillHover = surface(0.10, 1);
inline constexpr QVColor controlStroke = surface(0.085, 1);
inline constexpr QVColor track = surface(0.075, 1);
inline constexpr QVColor scrim = QVColor::adaptive(0x0B1522, 0x000000, 0.20, 0.30);
inline constexpr QVColor panelTop = QVColor::adaptive(0xFFFFFF, 0x0A111C, 0.74, 0.58);
inline constexpr QVColor panelBottom = QVColor::adaptive(0xEDF3FA, 0x060A11, 0.90, 0.80);
inline constexpr QVColor panelStrokeTop = surface(0.22, 0.40);
inline constexpr QVColor panelStrokeBottom = surface(0.04, 0.55);
// The keyboard-focus ring and the line inside it: the ring contrasts at least 3:1 with every ground of its
// appearance (a deep cyan on the light ones, a pale cyan on the dark ones), the line with the ring and with
// any fill it lies on, selected capsules included. On the accent's own fill (a prominent button, a slider's
// track) the white line stands just under 3:1, so there the ring alone carries the change: deep enough to
// stand 4:1 against that fill and its antialiased edge.
inline constexpr QVColor focusRing = QVColor::adaptive(0x05303F, 0x9BF0FF, 1, 1);
inline constexpr QVColor focusRingInner = QVColor::adaptive(0xFFFFFF, 0x05070D, 1, 1);

// The frosted materials behind glass shapes, drawn over the window's own
// backdrop: thin for panels, buttons and cards, regular for the device detail.
// Without a blur behind it, a translucent thick material would let the text
// beneath read through sharp, so the regular one is opaque.
inline constexpr QVColor materialUltraThin = QVColor::adaptive(0xFFFFFF, 0x1A2130, 0.30, 0.34);
inline constexpr QVColor materialRegular = QVColor::adaptive(0xF5F8FC, 0x121925, 1.0, 1.0);

// A palette for stock Qt widgets (text fields, scroll areas, menus) placed
// inside themed views, so their text and selection follow the appearance.
QPalette palette(QVColorScheme scheme);

} // namespace QVTheme
