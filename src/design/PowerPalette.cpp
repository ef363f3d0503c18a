#include "design/PowerPalette.h"

#include <algorithm>
#include <array>

namespace {

struct Stop {
    double watts;
    PowerPalette::Components rgb;
};

constexpr std::array<Stop, 5> stops{{
    {0, {0.33, 0.82, 0.99}},
    {8, {0.34, 0.89, 0.68}},
    {35, {0.98, 0.78, 0.36}},
    {80, {1.00, 0.48, 0.32}},
    {150, {1.00, 0.30, 0.38}},
}};

} // namespace

PowerPalette::Components PowerPalette::components(double watts)
{
    // Comparisons with NaN are all false, so NaN falls through to the last stop.
    double value = watts;
    if (value <= 0)
        value = 0;
    else if (value > 150)
        value = 150;
    if (stops.front().watts >= value)
        return stops.front().rgb;
    for (std::size_t i = 1; i < stops.size(); ++i) {
        if (stops[i].watts >= value) {
            const Stop &p = stops[i - 1];
            const Stop &s = stops[i];
            const double t = (value - p.watts) / std::max(0.001, s.watts - p.watts);
            return {p.rgb.red + (s.rgb.red - p.rgb.red) * t, p.rgb.green + (s.rgb.green - p.rgb.green) * t,
                    p.rgb.blue + (s.rgb.blue - p.rgb.blue) * t};
        }
    }
    return stops.back().rgb;
}

QColor PowerPalette::color(double watts, double opacity)
{
    const Components c = components(watts);
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue),
                            float(std::clamp(opacity, 0.0, 1.0)));
}
