#include "design/QVAppearance.h"
#include "design/QVTheme.h"

#include <QPainter>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Expected {
    const char *name;
    QVColor colour;
    quint32 darkRgb;
    double darkAlpha;
    quint32 lightRgb;
    double lightAlpha;
};

void expectColour(const QColor &actual, quint32 rgb, double alpha)
{
    EXPECT_EQ(actual.rgb() & 0xFFFFFF, rgb) << std::hex << (actual.rgb() & 0xFFFFFF) << " vs " << rgb;
    EXPECT_NEAR(actual.alphaF(), alpha, 1e-4);
}

void expectBoth(const QVColor &colour, quint32 darkRgb, double darkAlpha, quint32 lightRgb, double lightAlpha)
{
    expectColour(colour.resolve(QVColorScheme::dark), darkRgb, darkAlpha);
    expectColour(colour.resolve(QVColorScheme::light), lightRgb, lightAlpha);
}

} // namespace

TEST(ThemeColours, EveryNamedColourResolvesPerAppearance)
{
    const Expected table[] = {
        {"backgroundTop", QVTheme::backgroundTop, 0x05070D, 1, 0xF6F9FD, 1},
        {"backgroundBottom", QVTheme::backgroundBottom, 0x0A101C, 1, 0xE5EDF7, 1},
        {"backgroundDeep", QVTheme::backgroundDeep, 0x070C15, 1, 0xEDF3FA, 1},
        {"cyan", QVTheme::cyan, 0x55D6FF, 1, 0x0B7E9F, 1},
        {"cyanBright", QVTheme::cyanBright, 0x9BF0FF, 1, 0x18A5C9, 1},
        {"mint", QVTheme::mint, 0x57E3AD, 1, 0x0D8F6C, 1},
        {"amber", QVTheme::amber, 0xFFC65C, 1, 0xA86F06, 1},
        {"coral", QVTheme::coral, 0xFF6B5E, 1, 0xC93F34, 1},
        {"violet", QVTheme::violet, 0x8B7BFF, 1, 0x5B4BC4, 1},
        {"textPrimary", QVTheme::textPrimary, 0xFFFFFF, 0.94, 0x0B1522, 0.92},
        {"textSecondary", QVTheme::textSecondary, 0xFFFFFF, 0.58, 0x18283B, 0.68},
        {"textTertiary", QVTheme::textTertiary, 0xFFFFFF, 0.36, 0x24374D, 0.52},
        {"hairline", QVTheme::hairline, 0xFFFFFF, 0.09, 0x0B1522, 0.09},
        {"glassHighlight", QVTheme::glassHighlight, 0xFFFFFF, 0.18, 0x0B1522, 0.081},
        {"glassFillTop", QVTheme::glassFillTop, 0xFFFFFF, 0.075, 0x0B1522, 0.04125},
        {"glassFillMid", QVTheme::glassFillMid, 0xFFFFFF, 0.018, 0x0B1522, 0.0063},
        {"glassFillBottom", QVTheme::glassFillBottom, 0x000000, 0.05, 0x000000, 0.035},
        {"glassStrokeTop", QVTheme::glassStrokeTop, 0xFFFFFF, 0.24, 0x0B1522, 0.108},
        {"glassStrokeBottom", QVTheme::glassStrokeBottom, 0xFFFFFF, 0.045, 0x0B1522, 0.02475},
        {"controlFill", QVTheme::controlFill, 0xFFFFFF, 0.055, 0x0B1522, 0.055},
        {"controlFillHover", QVTheme::controlFillHover, 0xFFFFFF, 0.10, 0x0B1522, 0.10},
        {"controlStroke", QVTheme::controlStroke, 0xFFFFFF, 0.085, 0x0B1522, 0.085},
        {"track", QVTheme::track, 0xFFFFFF, 0.075, 0x0B1522, 0.075},
        {"scrim", QVTheme::scrim, 0x000000, 0.30, 0x0B1522, 0.20},
        {"panelTop", QVTheme::panelTop, 0x0A111C, 0.58, 0xFFFFFF, 0.74},
        {"panelBottom", QVTheme::panelBottom, 0x060A11, 0.80, 0xEDF3FA, 0.90},
        {"panelStrokeTop", QVTheme::panelStrokeTop, 0xFFFFFF, 0.22, 0x0B1522, 0.088},
        {"panelStrokeBottom", QVTheme::panelStrokeBottom, 0xFFFFFF, 0.04, 0x0B1522, 0.022},
    };
    EXPECT_EQ(std::size(table), 28u);
    for (const Expected &row : table) {
        SCOPED_TRACE(row.name);
        expectBoth(row.colour, row.darkRgb, row.darkAlpha, row.lightRgb, row.lightAlpha);
    }
}

TEST(ThemeColours, ColourFunctionsFollowTheirFormulas)
{
    {
        SCOPED_TRACE("surface caps the light opacity at 1");
        expectBoth(QVTheme::surface(0.5, 3), 0xFFFFFF, 0.5, 0x0B1522, 1.0);
    }
    {
        SCOPED_TRACE("sunken without a light opacity");
        expectBoth(QVTheme::sunken(0.18, std::nullopt), 0x000000, 0.18, 0x000000, 0.0504);
    }
    {
        SCOPED_TRACE("sunken with a light opacity ignores its first argument in light");
        expectBoth(QVTheme::sunken(0.05, 0.035), 0x000000, 0.05, 0x000000, 0.035);
        expectBoth(QVTheme::sunken(0.9, 0.035), 0x000000, 0.9, 0x000000, 0.035);
    }
    {
        SCOPED_TRACE("shadow");
        expectBoth(QVTheme::shadow(0.38), 0x000000, 0.38, 0x000000, 0.114);
    }
    {
        SCOPED_TRACE("adaptive ignores the top byte and clamps opacities to 0…1");
        expectBoth(QVColor::adaptive(0xFF0B7E9F, 0xAA55D6FF, 0.25, 0.75), 0x55D6FF, 0.75, 0x0B7E9F, 0.25);
        expectBoth(QVColor::adaptive(0x123456, 0x654321, -0.5, 2.0), 0x654321, 1.0, 0x123456, 0.0);
    }
}

class AppearanceTest : public ::testing::Test {
protected:
    void SetUp() override { QVAppearance::instance().setScheme(QVColorScheme::light); }
    void TearDown() override { QVAppearance::instance().setScheme(QVColorScheme::light); }
};

TEST_F(AppearanceTest, WidgetsFollowTheApplicationUnlessAnAncestorHasItsOwnScheme)
{
    QWidget window;
    QWidget panel(&window);
    QWidget child(&panel);
    QWidget other;
    EXPECT_EQ(QVAppearance::schemeOf(&child), QVColorScheme::light);
    EXPECT_EQ(QVAppearance::schemeOf(nullptr), QVColorScheme::light);

    QSignalSpy spy(&QVAppearance::instance(), &QVAppearance::schemeChanged);
    QVAppearance::instance().setScheme(QVColorScheme::dark);
    QVAppearance::instance().setScheme(QVColorScheme::dark);
    EXPECT_EQ(spy.count(), 1) << "setting the same scheme again is no change";
    EXPECT_EQ(QVAppearance::schemeOf(&child), QVColorScheme::dark);

    QVAppearance::setWidgetScheme(&window, QVColorScheme::light);
    EXPECT_EQ(QVAppearance::schemeOf(&child), QVColorScheme::light);
    EXPECT_EQ(QVAppearance::schemeOf(&other), QVColorScheme::dark);

    QVAppearance::setWidgetScheme(&panel, QVColorScheme::dark);
    EXPECT_EQ(QVAppearance::schemeOf(&child), QVColorScheme::dark) << "the nearest ancestor wins";
    EXPECT_EQ(QVAppearance::schemeOf(&window), QVColorScheme::light);

    QVAppearance::setWidgetScheme(&panel, std::nullopt);
    QVAppearance::setWidgetScheme(&window, std::nullopt);
    EXPECT_EQ(QVAppearance::schemeOf(&child), QVColorScheme::dark);
}

namespace {
class Swatch : public QWidget {
public:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QVTheme::cyan.resolve(this)); }
};
} // namespace

TEST_F(AppearanceTest, SwitchingTheAppearanceRepaintsWithoutRebuildingViews)
{
    Swatch swatch;
    swatch.resize(8, 8);
    EXPECT_EQ(swatch.grab().toImage().pixel(4, 4) & 0xFFFFFF, 0x0B7E9Fu);
    QVAppearance::instance().setScheme(QVColorScheme::dark);
    EXPECT_EQ(swatch.grab().toImage().pixel(4, 4) & 0xFFFFFF, 0x55D6FFu);
}
