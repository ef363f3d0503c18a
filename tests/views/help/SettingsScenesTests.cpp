// Geometry of the rename, appearance and annual illustrations (and the day and night tile's fixed colours).
#include "views/help/scenes/AnnualScene.h"
#include "views/help/scenes/AppearanceScene.h"
#include "views/help/scenes/MacScene.h"
#include "views/help/scenes/RenameScene.h"

#include "design/QVFonts.h"
#include "views/help/scenes/SceneKit.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

constexpr double eps = 1e-9;

} // namespace

TEST(MacScene, HeaderAddressAndCaption)
{
    const MacScene::Geometry g = MacScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.addressSetSize, 9.66, eps);
    // This machine's monospaced face runs a little wider, so the address may give up a few hundredths.
    EXPECT_GT(g.addressSize, 0.95 * 9.66);
    EXPECT_LE(g.addressSize, 9.66 + eps);
    EXPECT_NEAR(g.headerSize, 5.46, eps);
    EXPECT_NEAR(g.badgeSize, 4.872, eps);
    EXPECT_NEAR(g.captionSize, 5.544, eps);
    EXPECT_NEAR(g.chipSize, 5.88, eps);
    EXPECT_NEAR(g.spacing, 4.62, eps);
    EXPECT_NEAR(g.left, 11.59, eps);
    EXPECT_EQ(g.address, QStringLiteral("A4:83:E7:2C:19:0B"));
    EXPECT_NEAR(g.chipBox.left(), 11.59, eps);
    EXPECT_NEAR(g.headerBox.left(), g.chipBox.right() + 4, eps);
    EXPECT_NEAR(g.badge.right(), 122 - 11.59, eps);
    EXPECT_NEAR(g.chipBox.center().y(), g.badge.center().y(), eps);
    EXPECT_NEAR(g.addressBox.center().x(), 61, eps);
    EXPECT_NEAR(g.captionBox.center().x(), 61, eps);
    EXPECT_NEAR(g.captionBox.top() - g.addressBox.bottom(), 4.62, eps);
    // The stack is centred vertically.
    EXPECT_NEAR(std::min(g.chipBox.top(), g.badge.top()) - 0, 84 - g.captionBox.bottom(), 1e-6);

    EXPECT_DOUBLE_EQ(MacScene::geometry(QSizeF(122, 56)).addressSetSize, 6.5);
    EXPECT_DOUBLE_EQ(MacScene::geometry(QSizeF(122, 56)).addressSize, 6.5);
    EXPECT_GT(MacScene::geometry(QSizeF(122, 57)).addressSetSize, 6.5);
}

// The address stays on one line: it shrinks down to 60 % of its size, then is cut.
TEST(MacScene, AddressShrinksThenIsCut)
{
    const double set = 9.66;
    for (double width : {122.0, 90.0, 70.0, 40.0}) {
        SCOPED_TRACE(width);
        const MacScene::Geometry g = MacScene::geometry(QSizeF(width, 84));
        EXPECT_GE(g.addressSize, 0.6 * set - eps);
        EXPECT_LE(g.addressBox.width(), g.width + eps);
        EXPECT_GE(g.headerBox.width(), 0);
    }
    const MacScene::Geometry narrow = MacScene::geometry(QSizeF(40, 84));
    EXPECT_NEAR(narrow.addressSize, 0.6 * set, eps);
    EXPECT_TRUE(narrow.address.endsWith(QChar(0x2026)));
}

TEST(RenameScene, FieldCaretAndPencilBadge)
{
    const RenameScene::Geometry g = RenameScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.fieldRadius, 4.2, eps);
    EXPECT_NEAR(g.labelSize, 5.208, eps);
    EXPECT_NEAR(g.nameSize, 8.82, eps);
    EXPECT_NEAR(g.noteSize, 4.872, eps);
    EXPECT_NEAR(g.field.left(), 13.42, eps);
    EXPECT_NEAR(g.field.width(), 95.16, eps);
    EXPECT_NEAR(g.labelBox.left(), 13.42, eps);
    EXPECT_NEAR(g.noteBox.left(), 13.42, eps);
    // The form is centred vertically, rows 0.035 h apart.
    EXPECT_NEAR(g.labelBox.top(), 84 - g.noteBox.bottom(), eps);
    EXPECT_NEAR(g.field.top() - g.labelBox.bottom(), 2.94, eps);
    EXPECT_NEAR(g.noteBox.top() - g.field.bottom(), 2.94, eps);
    // The caret follows the name 2 points on, 0.14 h high, centred on the field.
    EXPECT_NEAR(g.nameBox.left(), 13.42 + 6.71, eps);
    EXPECT_NEAR(g.caret.left(), g.nameBox.right() + 2, eps);
    EXPECT_DOUBLE_EQ(g.caret.width(), 1);
    EXPECT_NEAR(g.caret.height(), 11.76, eps);
    EXPECT_NEAR(g.caret.center().y(), g.field.center().y(), eps);
    // The pencil: 16.8 points, moved 10.98 left and 7.56 up from the bottom-trailing corner.
    EXPECT_NEAR(g.pencilSize, 16.8, eps);
    EXPECT_NEAR(g.pencilBox.right(), 122 - 10.98, eps);
    EXPECT_NEAR(g.pencilBox.bottom(), 84 - 7.56, eps);
    EXPECT_TRUE(g.pencilBox.contains(g.pencilBacking));

    for (double h : {79.0, 60.0, 40.0}) {
        const RenameScene::Geometry low = RenameScene::geometry(QSizeF(122, h));
        EXPECT_DOUBLE_EQ(low.fieldRadius, 4) << h;
    }
    EXPECT_DOUBLE_EQ(RenameScene::geometry(QSizeF(122, 40)).pencilSize, 10);
    // A narrow field cuts the name short; the caret stays inside the field.
    const RenameScene::Geometry narrow = RenameScene::geometry(QSizeF(60, 84));
    EXPECT_LT(narrow.nameBox.width(), RenameScene::geometry(QSizeF(122, 84)).nameBox.width());
    EXPECT_LE(narrow.caret.right(), narrow.field.right());
}

TEST(AppearanceScene, TileHalvesAndLabels)
{
    const AppearanceScene::Geometry g = AppearanceScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.cornerRadius, 10.08, eps);
    EXPECT_NEAR(g.tile.left(), 13.42, eps);
    EXPECT_NEAR(122 - g.tile.right(), 13.42, eps);
    EXPECT_NEAR(g.tile.top(), 10.08, eps);
    EXPECT_NEAR(84 - g.tile.bottom(), 10.08, eps);
    EXPECT_NEAR(g.dayHalf.width(), g.nightHalf.width(), eps);
    EXPECT_NEAR(g.dayHalf.right(), g.nightHalf.left(), eps);
    EXPECT_NEAR(g.symbolSize, 15.96, eps);
    EXPECT_NEAR(g.wordSize, 6.048, eps);
    EXPECT_NEAR(g.sunCentre.x(), g.dayHalf.center().x(), eps);
    EXPECT_NEAR(g.moonCentre.x(), g.nightHalf.center().x(), eps);
    EXPECT_NEAR(g.dayWord.center().x(), g.dayHalf.center().x(), eps);
    EXPECT_LT(g.sunCentre.y(), g.dayWord.top());
    // Star offsets are fractions of the whole card, from the night half's centre.
    EXPECT_NEAR(g.stars[0].centre.x() - g.nightHalf.center().x(), -12.2, eps);
    EXPECT_NEAR(g.stars[0].centre.y() - g.nightHalf.center().y(), -15.12, eps);
    EXPECT_NEAR(g.stars[1].centre.x() - g.nightHalf.center().x(), 9.76, eps);
    EXPECT_NEAR(g.stars[1].centre.y() - g.nightHalf.center().y(), -8.4, eps);
    EXPECT_DOUBLE_EQ(g.stars[0].diameter, 1.6);
    EXPECT_DOUBLE_EQ(g.stars[1].diameter, 1.2);
}

// Day stays light and night stays dark in both appearances; only the rim follows the appearance.
TEST(AppearanceScene, HalvesKeepTheirColoursInEitherAppearance)
{
    ASSERT_TRUE(QVFonts::load().missing.isEmpty());
    const QSizeF size(122, 84);
    auto render = [&](QVColorScheme scheme) {
        QImage image(size.toSize(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        AppearanceScene::paint(painter, QRectF(QPointF(), size), scheme);
        return image;
    };
    const QImage light = render(QVColorScheme::light);
    const QImage dark = render(QVColorScheme::dark);
    const AppearanceScene::Geometry g = AppearanceScene::geometry(size);
    const QPoint day = QPointF(g.dayHalf.left() + 0.25 * g.dayHalf.width(), g.dayHalf.bottom() - 5).toPoint();
    const QPoint night =
        QPointF(g.nightHalf.right() - 0.25 * g.nightHalf.width(), g.nightHalf.bottom() - 5).toPoint();
    EXPECT_EQ(light.pixel(day), dark.pixel(day));
    EXPECT_EQ(light.pixel(night), dark.pixel(night));
    EXPECT_GT(qGray(light.pixel(day)), 200);
    EXPECT_LT(qGray(light.pixel(night)), 60);
    const QPoint rim = QPointF(g.tile.center().x() - 20, g.tile.top() + 0.2).toPoint();
    EXPECT_NE(light.pixel(rim), dark.pixel(rim));
}

TEST(AnnualScene, TwelveRisingBarsOnOneBaseline)
{
    const AnnualScene::Geometry g = AnnualScene::geometry(QSizeF(122, 84));
    EXPECT_NEAR(g.barRow.height(), 31.92, eps);
    EXPECT_NEAR(g.barSpacing, 1.464, eps);
    EXPECT_NEAR(g.left, 13.42, eps);
    const double heights[] = {9.576,  12.1296, 10.8528, 14.6832, 13.4064, 17.2368,
                              19.152, 15.96,   20.4288, 22.9824, 21.0672, 26.8128};
    ASSERT_EQ(g.bars.size(), std::size(heights));
    for (size_t i = 0; i < g.bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(g.bars[i].height(), heights[i], 1e-9);
        EXPECT_NEAR(g.bars[i].bottom(), g.barRow.bottom(), eps);
        EXPECT_NEAR(g.bars[i].width(), g.bars[0].width(), eps);
        if (i > 0) {
            EXPECT_NEAR(g.bars[i].left() - g.bars[i - 1].right(), 1.464, eps);
        }
        EXPECT_LT(g.bars[i].height(), g.barRow.height());
    }
    EXPECT_NEAR(g.bars.front().left(), 13.42, eps);
    EXPECT_NEAR(g.bars.back().right(), 122 - 13.42, eps);
    EXPECT_NEAR(g.baseline.height(), 0.6, eps);
    EXPECT_NEAR(g.baseline.width(), 95.16, eps);
    EXPECT_NEAR(g.baseline.top() - g.barRow.bottom(), 3.78, eps);
    // Header: the amount sits at the right edge, the label after the symbol.
    EXPECT_NEAR(g.amountBox.right(), 122 - 13.42, eps);
    EXPECT_NEAR(g.labelBox.left(), g.symbolBox.right() + 3, eps);
    EXPECT_NEAR(g.symbolSize, 5.88, eps);
    EXPECT_NEAR(g.labelSize, 5.04, eps);
    EXPECT_NEAR(g.amountSize, 5.712, eps);
}

TEST(AnnualScene, NarrowAndLowCardsKeepTwelveBarsAndTheirFloors)
{
    const AnnualScene::Geometry narrow = AnnualScene::geometry(QSizeF(30, 84));
    for (const QRectF &bar : narrow.bars)
        EXPECT_GE(bar.width(), 0);
    EXPECT_DOUBLE_EQ(narrow.barSpacing, 1);
    // The first bar reaches its 2.5-point floor only on a card lower than about 21.9 points.
    EXPECT_GT(AnnualScene::geometry(QSizeF(122, 22)).bars[0].height(), 2.5);
    EXPECT_DOUBLE_EQ(AnnualScene::geometry(QSizeF(122, 20)).bars[0].height(), 2.5);
}
