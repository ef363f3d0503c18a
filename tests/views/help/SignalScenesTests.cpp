// Geometry of the scan, Wi-Fi, estimate and identify illustrations, at the help window's card sizes and at
// the extremes where floors take over.
#include "views/help/scenes/EstimateScene.h"
#include "views/help/scenes/IdentifyScene.h"
#include "views/help/scenes/ScanScene.h"
#include "views/help/scenes/WifiScene.h"

#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"

#include <gtest/gtest.h>

namespace {

constexpr double eps = 1e-9;

void expectPoint(const QPointF &actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

} // namespace

TEST(ScanScene, RingsSweepAndDotsAtTheHelpWindowSizes)
{
    const ScanScene::Geometry g = ScanScene::geometry(QSizeF(122, 84));
    expectPoint(g.centre, 61, 41.16);
    const double rings[] = {26.88, 44.52, 62.16};
    const double opacities[] = {0.16, 0.29, 0.42};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(g.ringDiameters[i], rings[i], eps);
        EXPECT_NEAR(g.ringOpacities[i], opacities[i], eps);
    }
    EXPECT_NEAR(g.sweepWidth, 1.512, eps);
    EXPECT_NEAR(g.dotDiameter, 3.528, eps);
    EXPECT_NEAR(g.sweepCircle.width(), 62.16, eps);
    EXPECT_EQ(g.sweepCircle.center(), g.centre);
    EXPECT_NEAR(g.horizontalLine.width(), 0.78 * 84, eps);
    EXPECT_NEAR(g.verticalLine.height(), 0.78 * 84, eps);
    EXPECT_NEAR(g.boltSize, 7.56, eps);
    // The sweep starts at the top and runs 22 % of a turn clockwise.
    EXPECT_DOUBLE_EQ(g.sweepStart, -90);
    EXPECT_NEAR(g.sweepSpan, 79.2, eps);

    const std::pair<QVColor, QPointF> dots[] = {{QVTheme::cyan, {75.64, 25.2}},
                                                {QVTheme::mint, {42.7, 31.92}},
                                                {QVTheme::amber, {73.2, 57.12}},
                                                {QVTheme::coral, {47.58, 52.08}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(g.dots[i].colour, dots[i].first);
        expectPoint(g.dots[i].centre, dots[i].second.x(), dots[i].second.y());
    }

    const ScanScene::Geometry hero = ScanScene::geometry(QSizeF(158, 102));
    expectPoint(hero.centre, 79, 49.98);
    EXPECT_NEAR(hero.ringDiameters[2], 75.48, eps);
}

TEST(ScanScene, FloorsHoldOnSmallCardsAndRingsFollowTheShorterSide)
{
    const ScanScene::Geometry small = ScanScene::geometry(QSizeF(70, 40));
    EXPECT_DOUBLE_EQ(small.dotDiameter, 2.4);
    EXPECT_DOUBLE_EQ(small.sweepWidth, 1.2);
    // A tall card: the shorter side is the width.
    const ScanScene::Geometry tall = ScanScene::geometry(QSizeF(60, 200));
    EXPECT_NEAR(tall.ringDiameters[2], 0.74 * 60, eps);
    EXPECT_LE(tall.ringDiameters[2], 60);
}

TEST(WifiScene, ThreeRowsOnlyTheFirstJoined)
{
    const WifiScene::Geometry g = WifiScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.rowHeight, 15.54, eps);
    EXPECT_NEAR(g.spacing, 3.78, eps);
    EXPECT_NEAR(g.cornerRadius, 4.2, eps);
    EXPECT_NEAR(g.wifiSize, 6.888, eps);
    EXPECT_NEAR(g.nameSize, 7.728, eps);
    EXPECT_DOUBLE_EQ(g.lockSize, 5.04);
    const char *names[] = {"Nasa", "Maison", "Invités"};
    for (int i = 0; i < 3; ++i) {
        const WifiScene::Row &row = g.rows[i];
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(row.name, QString::fromUtf8(names[i]));
        EXPECT_EQ(row.shownName, row.name);
        EXPECT_EQ(row.selected, i == 0);
        EXPECT_EQ(row.checkSymbol.has_value(), i == 0);
        EXPECT_NEAR(row.frame.left(), 13.42, eps);
        EXPECT_NEAR(row.frame.width(), 95.16, eps);
        // Left to right inside the row's padding: symbol, name, lock (and check).
        EXPECT_GE(row.wifiSymbol.left(), row.frame.left() + 0.045 * 122 - eps);
        EXPECT_LT(row.wifiSymbol.right(), row.nameBox.left());
        EXPECT_LT(row.nameBox.right(), row.lockSymbol.left());
        const double last = row.checkSymbol ? row.checkSymbol->right() : row.lockSymbol.right();
        EXPECT_NEAR(last, row.frame.right() - 0.045 * 122, eps);
        if (row.checkSymbol) {
            EXPECT_LT(row.lockSymbol.right(), row.checkSymbol->left());
        }
    }
    // The column is centred on the card.
    EXPECT_NEAR(g.rows[0].frame.top(), 84 - g.rows[2].frame.bottom(), eps);
    EXPECT_NEAR(g.rows[1].frame.top() - g.rows[0].frame.bottom(), 3.78, eps);
}

TEST(WifiScene, FloorsAndOverflowOnLowCards)
{
    const WifiScene::Geometry low = WifiScene::geometry(QSizeF(90, 50));
    EXPECT_DOUBLE_EQ(low.rowHeight, 12);
    EXPECT_DOUBLE_EQ(low.nameSize, 6.4);
    EXPECT_DOUBLE_EQ(low.wifiSize, 6);
    EXPECT_DOUBLE_EQ(low.cornerRadius, 4);

    // Below about 39.5 points the column is taller than the card and overflows evenly.
    const WifiScene::Geometry tiny = WifiScene::geometry(QSizeF(60, 30));
    EXPECT_LT(tiny.rows[0].frame.top(), 0);
    EXPECT_GT(tiny.rows[2].frame.bottom(), 30);
    EXPECT_NEAR(-tiny.rows[0].frame.top(), tiny.rows[2].frame.bottom() - 30, eps);
    // A narrow row cuts the name short instead of running into the lock.
    for (const WifiScene::Row &row : tiny.rows) {
        EXPECT_GE(row.nameBox.width(), 0);
        EXPECT_LE(row.nameBox.right(), row.lockSymbol.left());
    }
}

TEST(EstimateScene, DialNeedleAndReading)
{
    const EstimateScene::Geometry g = EstimateScene::geometry(QSizeF(122, 84));
    expectPoint(g.centre, 61, 42);
    EXPECT_NEAR(g.dialCircle.width(), 53.76, eps);
    EXPECT_EQ(g.dialCircle.center(), g.centre);
    EXPECT_NEAR(g.dialWidth, 4.62, eps);
    // Open at the bottom: from the lower left, 270° clockwise to the lower right.
    EXPECT_DOUBLE_EQ(g.dialStart, 135);
    EXPECT_DOUBLE_EQ(g.dialSpan, 270);
    EXPECT_NEAR(g.needle.width(), 1.344, eps);
    EXPECT_NEAR(g.needle.height(), 14.28, eps);
    // The needle leans 38° right of straight up, towards the amber part.
    EXPECT_NEAR(g.needleTip.x(), 61 + 14.28 * std::sin(38 * M_PI / 180), 1e-9);
    EXPECT_NEAR(g.needleTip.y(), 42 - 14.28 * std::cos(38 * M_PI / 180), 1e-9);
    EXPECT_NEAR(g.readingSize, 11.34, eps);
    EXPECT_NEAR(g.captionSize, 5.208, eps);
    expectPoint(g.readingCentre, 61, 42 + 13.44);

    const EstimateScene::Geometry small = EstimateScene::geometry(QSizeF(50, 30));
    EXPECT_DOUBLE_EQ(small.dialWidth, 2);
    EXPECT_DOUBLE_EQ(small.needle.width(), 1);
    EXPECT_DOUBLE_EQ(small.readingSize, 8);
    EXPECT_DOUBLE_EQ(small.captionSize, 4.8);
}

TEST(IdentifyScene, TilesAboveTheCaption)
{
    const IdentifyScene::Geometry g = IdentifyScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.tileSide, 22.68, eps);
    EXPECT_NEAR(g.tileRadius, 6.3504, eps);
    EXPECT_NEAR(g.symbolSize, 9.5256, eps);
    const std::pair<const char *, QVColor> tiles[] = {
        {"tv.fill", QVTheme::cyan}, {"laptopcomputer", FAQArtwork::identityBlue}, {"wifi", QVTheme::mint}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.tiles[i].symbol, QLatin1String(tiles[i].first));
        EXPECT_EQ(g.tiles[i].colour, tiles[i].second);
        EXPECT_NEAR(g.tiles[i].box.width(), 22.68, eps);
        EXPECT_NEAR(g.tiles[i].box.top(), g.tiles[0].box.top(), eps);
    }
    EXPECT_NEAR(g.tiles[1].box.left() - g.tiles[0].box.right(), 4.27, eps);
    EXPECT_NEAR(g.tiles[0].box.left(), 122 - g.tiles[2].box.right(), eps);
    EXPECT_NEAR(g.captionBox.top() - g.tiles[0].box.bottom(), 5.04, eps);
    EXPECT_EQ(g.caption, QStringLiteral("icône de catégorie + marque"));
    EXPECT_NEAR(g.captionSize, 5.376, eps);
    EXPECT_EQ(FAQArtwork::identityBlue.resolve(QVColorScheme::dark), QColor(0x7EB6FF));
}

// Narrow cards: the caption shrinks to no less than 70 % of its size, then is cut on its one line.
TEST(IdentifyScene, CaptionShrinksThenIsCut)
{
    const double set = 5.376;
    double previous = set;
    for (double width : {122.0, 70.0, 55.0, 30.0}) {
        SCOPED_TRACE(width);
        const IdentifyScene::Geometry g = IdentifyScene::geometry(QSizeF(width, 84));
        EXPECT_LE(g.captionSize, previous + eps);
        EXPECT_GE(g.captionSize, 0.7 * set - eps);
        EXPECT_LE(g.captionBox.width(), width + eps);
        previous = g.captionSize;
    }
    EXPECT_NEAR(IdentifyScene::geometry(QSizeF(30, 84)).captionSize, 0.7 * set, eps);
    EXPECT_TRUE(IdentifyScene::geometry(QSizeF(30, 84)).caption.endsWith(QChar(0x2026)));
}
