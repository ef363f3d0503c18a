// Geometry of the privacy, networks, creator, mark and update illustrations.
#include "views/help/scenes/CreatorScene.h"
#include "views/help/scenes/MarkScene.h"
#include "views/help/scenes/NetworksScene.h"
#include "views/help/scenes/PrivacyScene.h"
#include "views/help/scenes/UpdateScene.h"

#include "design/QVTheme.h"
#include "views/help/FAQArtwork.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

constexpr double eps = 1e-9;

void expectPoint(const QPointF &actual, double x, double y)
{
    EXPECT_NEAR(actual.x(), x, 1e-9);
    EXPECT_NEAR(actual.y(), y, 1e-9);
}

void expectSize(const QRectF &rect, double width, double height)
{
    EXPECT_NEAR(rect.width(), width, 1e-9);
    EXPECT_NEAR(rect.height(), height, 1e-9);
}

} // namespace

TEST(PrivacyScene, StageRingsShieldAndDots)
{
    const PrivacyScene::Geometry g = PrivacyScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.stage.height(), 55.44, eps);
    EXPECT_NEAR(g.stage.width(), 122, eps);
    EXPECT_NEAR(g.innerRing, 50.4, eps);
    EXPECT_NEAR(g.outerRing, 67.2, eps);
    EXPECT_NEAR(g.shieldSize, 25.2, eps);
    EXPECT_NEAR(g.dotDiameter, 3.024, eps);
    EXPECT_NEAR(g.captionSize, 5.04, eps);
    EXPECT_EQ(g.caption, QStringLiteral("scan local · aucun résultat transmis"));
    const std::pair<QVColor, QPointF> dots[] = {
        {QVTheme::cyan, {36.6, 23.52}}, {QVTheme::violet, {85.4, 28.56}}, {QVTheme::amber, {80.52, 55.44}}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g.dots[i].colour, dots[i].first);
        expectPoint(g.dots[i].centre - g.stage.topLeft(), dots[i].second.x(), dots[i].second.y());
    }
    // The dashed ring is taller than the stage: it reaches above and below it.
    EXPECT_GT(g.outerRing, g.stage.height());
    EXPECT_NEAR(g.captionBox.top() - g.stage.bottom(), 3.36, eps);
    EXPECT_NEAR(g.stage.top(), 84 - g.captionBox.bottom(), eps);
}

TEST(PrivacyScene, FloorsOnSmallCards)
{
    EXPECT_DOUBLE_EQ(PrivacyScene::geometry(QSizeF(60, 43)).shieldSize, 13);
    EXPECT_GT(PrivacyScene::geometry(QSizeF(60, 44)).shieldSize, 13);
    EXPECT_DOUBLE_EQ(PrivacyScene::geometry(QSizeF(100, 61)).dotDiameter, 2.2);
    EXPECT_GT(PrivacyScene::geometry(QSizeF(100, 62)).dotDiameter, 2.2);
    EXPECT_DOUBLE_EQ(PrivacyScene::geometry(QSizeF(200, 50)).captionSize, 4.6);
}

TEST(NetworksScene, HubNodesAndCaption)
{
    const NetworksScene::Geometry g = NetworksScene::geometry(QSizeF(122, 84));
    expectPoint(g.hub, 61, 36.12);
    EXPECT_NEAR(g.hubDiameter, 21.84, eps);
    EXPECT_NEAR(g.hubSymbolSize, 9.24, eps);
    EXPECT_NEAR(g.nodeDiameter, 12.6, eps);
    EXPECT_NEAR(g.nodeSymbolSize, 5.208, eps);
    const std::tuple<QPointF, const char *, QVColor> nodes[] = {
        {{24.4, 23.52}, "tv.fill", QVTheme::cyan},
        {{97.6, 21.84}, "iphone", FAQArtwork::identityBlue},
        {{20.74, 58.8}, "printer.fill", QVTheme::violet},
        {{101.26, 58.8}, "laptopcomputer", QVTheme::mint},
    };
    for (int i = 0; i < 4; ++i) {
        const auto &[centre, symbol, colour] = nodes[i];
        expectPoint(g.nodes[i].centre, centre.x(), centre.y());
        EXPECT_EQ(g.nodes[i].symbol, QLatin1String(symbol));
        EXPECT_EQ(g.nodes[i].colour, colour);
    }
    expectPoint(g.captionCentre, 61, 76.44);
    EXPECT_NEAR(g.captionSize, 5.292, eps);
    EXPECT_DOUBLE_EQ(NetworksScene::geometry(QSizeF(60, 40)).hubSymbolSize, 8);
    EXPECT_DOUBLE_EQ(NetworksScene::geometry(QSizeF(60, 40)).nodeSymbolSize, 4.5);
}

TEST(CreatorScene, MonogramShrinksWhileTheNameKeepsItsFloor)
{
    const CreatorScene::Geometry g = CreatorScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.disc.width(), 36.96, eps);
    EXPECT_NEAR(g.monogramSize, 14.28, eps);
    EXPECT_NEAR(g.nameSize, 7.728, eps);
    EXPECT_NEAR(g.roleSize, 5.04, eps);
    EXPECT_NEAR(g.disc.center().x(), 61, eps);
    EXPECT_NEAR(g.nameBox.top() - g.disc.bottom(), 2.94, eps);
    EXPECT_NEAR(g.roleBox.top(), g.nameBox.bottom(), eps);
    EXPECT_NEAR(g.disc.top(), 84 - g.roleBox.bottom(), eps);

    const CreatorScene::Geometry small = CreatorScene::geometry(QSizeF(50, 30));
    EXPECT_NEAR(small.monogramSize, 5.1, eps);
    EXPECT_DOUBLE_EQ(small.nameSize, 6.2);
    EXPECT_DOUBLE_EQ(small.roleSize, 4.6);
    EXPECT_LE(small.nameBox.width(), 50 + eps);
}

TEST(MarkScene, MarkSizeAndCaption)
{
    const MarkScene::Geometry g = MarkScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.mark.size, 43.68, eps);
    EXPECT_DOUBLE_EQ(g.mark.gaugeStart, 0.18);
    EXPECT_DOUBLE_EQ(g.mark.gaugeEnd, 0.84);
    EXPECT_DOUBLE_EQ(g.mark.gaugeRadius, 0.335);
    expectSize(g.markBox, 43.68, 43.68);
    EXPECT_NEAR(g.markBox.center().x(), 61, eps);
    EXPECT_NEAR(g.captionBox.top() - g.markBox.bottom(), 3.78, eps);
    EXPECT_NEAR(g.captionSize, 5.04, eps);
    EXPECT_EQ(g.caption, QStringLiteral("jauge d'énergie · réseau local"));
    EXPECT_NEAR(MarkScene::geometry(QSizeF(158, 102)).mark.size, 53.04, eps);
}

TEST(UpdateScene, WindowBadgeAndPlaceholderLines)
{
    const UpdateScene::Geometry g = UpdateScene::geometry(QSizeF(122, 84));
    expectSize(g.window, 72.24, 50.4);
    EXPECT_NEAR(g.windowRadius, 7.56, eps);
    EXPECT_NEAR(g.window.center().x(), 61, eps);
    expectSize(g.badge, 12.6, 12.6);
    EXPECT_NEAR(g.badgeSymbolSize, 8.4, eps);
    expectSize(g.titleLine, 28.56, 3.78);
    expectSize(g.subtitleLine, 18.48, 2.94);
    EXPECT_NEAR(g.titleLine.left(), g.badge.right() + 4.2, eps);
    EXPECT_NEAR(g.subtitleLine.left(), g.titleLine.left(), eps);
    EXPECT_NEAR(g.subtitleLine.top() - g.titleLine.bottom(), 2.1, eps);
    for (const QRectF &entry : g.changelog) {
        expectSize(entry, 16.8, 2.688);
        EXPECT_TRUE(g.window.contains(entry));
    }
    EXPECT_NEAR(g.changelog[1].left() - g.changelog[0].right(), 3.36, eps);
    EXPECT_NEAR(g.changelog[0].top() - std::max(g.badge.bottom(), g.subtitleLine.bottom()), 4.62, eps);
    EXPECT_TRUE(g.window.contains(g.badge));
    EXPECT_NEAR(g.captionBox.top() - g.window.bottom(), 2.94, eps);
}

TEST(UpdateScene, LinesKeepTheirFloorsOnSmallCards)
{
    const UpdateScene::Geometry below = UpdateScene::geometry(QSizeF(60, 43));
    EXPECT_DOUBLE_EQ(below.changelog[0].height(), 1.4);
    EXPECT_GT(below.changelog[0].width(), 2);
    EXPECT_GT(UpdateScene::geometry(QSizeF(60, 44)).changelog[0].height(), 1.4);
    const UpdateScene::Geometry tiny = UpdateScene::geometry(QSizeF(12, 9));
    EXPECT_DOUBLE_EQ(tiny.changelog[0].width(), 2);
    EXPECT_DOUBLE_EQ(tiny.titleLine.width(), 3.06);
    EXPECT_DOUBLE_EQ(tiny.subtitleLine.width(), 2);
    EXPECT_DOUBLE_EQ(tiny.titleLine.height(), 1.4);
}

// One-line captions never wrap: they shrink to 70 % and are then cut.
TEST(SceneCaptions, ShrinkThenCutOnNarrowCards)
{
    struct Case {
        const char *scene;
        double setSize;
        std::function<std::pair<double, double>(double)> sizeAndWidth;
    };
    const Case cases[] = {
        {"privacy", 5.04,
         [](double w) {
             auto g = PrivacyScene::geometry(QSizeF(w, 84));
             return std::pair{g.captionSize, g.captionBox.width()};
         }},
        {"mark", 5.04,
         [](double w) {
             auto g = MarkScene::geometry(QSizeF(w, 84));
             return std::pair{g.captionSize, g.captionBox.width()};
         }},
        {"update", 5.04,
         [](double w) {
             auto g = UpdateScene::geometry(QSizeF(w, 84));
             return std::pair{g.captionSize, g.captionBox.width()};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scene);
        EXPECT_NEAR(c.sizeAndWidth(400).first, c.setSize, eps);
        for (double width : {90.0, 60.0, 30.0}) {
            const auto [size, shown] = c.sizeAndWidth(width);
            EXPECT_GE(size, 0.7 * c.setSize - eps);
            EXPECT_LE(size, c.setSize + eps);
            EXPECT_LE(shown, width + eps);
        }
        EXPECT_NEAR(c.sizeAndWidth(30).first, 0.7 * c.setSize, eps);
    }
}
