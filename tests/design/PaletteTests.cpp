#include "design/PowerPalette.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(PowerPalette, InterpolatesBetweenStopsAndClamps)
{
    struct Case {
        double watts;
        double r, g, b;
    };
    const Case cases[] = {
        {-5, 0.33, 0.82, 0.99},        {0, 0.33, 0.82, 0.99},    {4, 0.335, 0.855, 0.835},
        {8, 0.34, 0.89, 0.68},         {35, 0.98, 0.78, 0.36},   {57.5, 0.99, 0.63, 0.34},
        {80, 1.00, 0.48, 0.32},        {115, 1.0, 0.39, 0.35},   {150, 1.0, 0.30, 0.38},
        {400, 1.0, 0.30, 0.38},        {NAN, 1.0, 0.30, 0.38},   {INFINITY, 1.0, 0.30, 0.38},
        {-INFINITY, 0.33, 0.82, 0.99}, {1e-9, 0.33, 0.82, 0.99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.watts);
        const auto rgb = PowerPalette::components(c.watts);
        EXPECT_NEAR(rgb.red, c.r, 1e-9);
        EXPECT_NEAR(rgb.green, c.g, 1e-9);
        EXPECT_NEAR(rgb.blue, c.b, 1e-9);
    }
}

TEST(PowerPalette, ColourCarriesTheCallersOpacity)
{
    const QColor c = PowerPalette::color(8, 0.4);
    EXPECT_NEAR(c.redF(), 0.34, 1e-3);
    EXPECT_NEAR(c.alphaF(), 0.4, 1e-3);
}
