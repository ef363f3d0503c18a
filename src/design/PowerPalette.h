#pragma once

#include <QColor>

// Maps an average power draw to a colour: cool (cyan, green) for little,
// warm (amber, orange, red) for much. Callers choose their own opacity.
namespace PowerPalette {

struct Components {
    double red = 0;
    double green = 0;
    double blue = 0;
    friend bool operator==(const Components &, const Components &) = default;
};

// sRGB components in 0–1, linearly interpolated between the stops at 0, 8,
// 35, 80 and 150 W; values are clamped to 0…150 and NaN gives the last stop.
Components components(double watts);

// The components as a colour at `opacity`.
QColor color(double watts, double opacity = 1.0);

} // namespace PowerPalette
