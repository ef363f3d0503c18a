#include "DemoDevices.h"
#include "design/BrandBadge.h"
#include "views/devices/DeviceCardView.h"

#include "design/QVClock.h"
#include "design/QVTheme.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using testdevices::plain;

namespace {
double monthlyCost(const Device &d, double tariff = 0.25)
{
    return d.power.averageWatts * 24 * 30 / 1000 * tariff;
}
} // namespace

TEST(DeviceCard, DemonstrationTexts)
{
    struct Row {
        const char *address;
        const char *name;
        const char *categoryLine;
        const char *hardwareLine;
        const char *confidence;
        const char *watts;
        const char *energy;
        const char *cost;
    };
    const Row rows[] = {
        {"192.168.1.24", "Samsung Smart TV", "TV · 192.168.1.24", "8C:77:12:AA:10:01 · Samsung", "95 %", "35",
         "25,43 kWh", "6,36\u00A0€ / mois"},
        {"192.168.1.67", "Domotique · 67", "Domotique · 192.168.1.67", nullptr, "72 %", nullptr, "1,08 kWh",
         "0,27\u00A0€ / mois"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.address);
        const Device device = testdevices::demo(QString::fromLatin1(row.address));
        ASSERT_EQ(device.id(), QString::fromLatin1(row.address));
        const auto c = DeviceCardView::contentFor(device, monthlyCost(device));
        EXPECT_EQ(c.name, QString::fromUtf8(row.name));
        EXPECT_EQ(c.categoryLine(), QString::fromUtf8(row.categoryLine));
        if (row.hardwareLine) {
            EXPECT_EQ(c.hardwareLine(), QString::fromUtf8(row.hardwareLine));
        }
        EXPECT_EQ(c.confidenceText, QString::fromUtf8(row.confidence));
        if (row.watts) {
            EXPECT_EQ(c.wattsText, QString::fromUtf8(row.watts));
        }
        EXPECT_EQ(c.energyText, QString::fromUtf8(row.energy));
        EXPECT_EQ(c.costText, QString::fromUtf8(row.cost));
    }
}

TEST(DeviceCard, MissingDataAndTheAccessibleName)
{
    Device tv = plain(QStringLiteral("192.168.1.9"), 85, DeviceCategory::smartTV);
    tv.power.confidence = 0.62;
    const auto c = DeviceCardView::contentFor(tv, 1);
    EXPECT_EQ(c.hardware, QStringLiteral("MAC en cours de détection"));
    EXPECT_EQ(c.hardwareLine(), c.hardware) << "no maker: no separator";
    EXPECT_FALSE(c.serviceCount.has_value());
    EXPECT_TRUE(c.accessibleName.startsWith(
        tv.displayName() + QStringLiteral(", ") + DeviceCategory(DeviceCategory::smartTV).displayName() +
        QStringLiteral(", 85 watts estimés, MAC non disponible, confiance 62 %, ") +
        BrandBadge::accessibleNameFor(c.brand) + QStringLiteral(", ")))
        << c.accessibleName.toStdString();
    // The cost in words, as a speech engine reads it: no "€", no "/".
    EXPECT_TRUE(c.accessibleName.endsWith(QStringLiteral(", 1,00 euro par mois")))
        << c.accessibleName.toStdString();
    // A hardware address said in pairs, not read as a time.
    Device known = tv;
    known.host.macAddress = QStringLiteral("10:01:4f:aa:0b:c2");
    EXPECT_TRUE(DeviceCardView::contentFor(known, 1).accessibleName.contains(
        QStringLiteral("MAC 10 01 4f aa 0b c2, ")));

    tv.host.services = {QStringLiteral("_airplay._tcp"), QStringLiteral("_raop._tcp")};
    tv.power.activeWatts = 9.5;
    tv.power.standbyWatts = 12.4;
    const auto d = DeviceCardView::contentFor(tv, 1);
    EXPECT_EQ(d.serviceCount, 2);
    EXPECT_EQ(d.activeText, QStringLiteral("Actif 9,5 W"));
    EXPECT_EQ(d.standbyText, QStringLiteral("veille 12 W"));
    EXPECT_EQ(DeviceCardView::contentFor(plain(QStringLiteral("10.0.0.1"), 10), 1).energyText,
              QStringLiteral("7,2 kWh"));
}

TEST(DeviceCard, ConfidenceBadgeColourAndText)
{
    const std::tuple<double, QVColor, const char *> cases[] = {
        {0.75, QVTheme::mint, "75 %"},    {0.7499, QVTheme::amber, "75 %"}, {0.45, QVTheme::amber, "45 %"},
        {0.4499, QVTheme::coral, "45 %"}, {NAN, QVTheme::coral, "—"},
    };
    for (const auto &[confidence, colour, text] : cases) {
        SCOPED_TRACE(confidence);
        Device d = plain(QStringLiteral("10.0.0.1"), 10);
        d.power.confidence = confidence;
        const auto c = DeviceCardView::contentFor(d, 1);
        EXPECT_EQ(c.confidenceColour, colour);
        EXPECT_EQ(c.confidenceText, QString::fromUtf8(text));
    }
}

TEST(DeviceCard, PowerBarFillsFromSixPointsToFullAt120Watts)
{
    const std::pair<double, double> cases[] = {{0, 6}, {60, 150}, {120, 300}, {400, 300},
                                               {1, 6}, {NAN, 6},  {-5, 6}};
    for (const auto &[watts, width] : cases) {
        SCOPED_TRACE(watts);
        EXPECT_DOUBLE_EQ(DeviceCardView::barFillWidth(watts, 300), width);
    }
}

class CardWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    }
    void TearDown() override { QVClock::instance().unfreeze(); }

    static QStringList menuTexts(QMenu *menu)
    {
        QStringList texts;
        for (QAction *a : menu->actions())
            texts << (a->isSeparator() ? QStringLiteral("—") : a->text());
        return texts;
    }
};

TEST_F(CardWidget, ContextMenuCopiesAddressesAndAsksForRenameAndPanel)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    DeviceCardView card(tv, 6.36, false);
    QSignalSpy rename(&card, &DeviceCardView::renameRequested);
    QSignalSpy select(&card, &DeviceCardView::selectRequested);
    std::unique_ptr<QMenu> menu(card.createContextMenu(nullptr));
    EXPECT_EQ(menuTexts(menu.get()),
              (QStringList{QStringLiteral("Renommer…"), QStringLiteral("—"),
                           QStringLiteral("Copier l'adresse IP"), QStringLiteral("Copier l'adresse MAC"),
                           QStringLiteral("—"), QStringLiteral("Ouvrir la fiche")}));

    QClipboard *clipboard = QApplication::clipboard();
    auto *before = new QMimeData;
    before->setHtml(QStringLiteral("<b>old</b>"));
    clipboard->setMimeData(before);
    menu->findChild<QAction *>(QStringLiteral("copyIPAddressAction"))->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("192.168.1.24"));
    EXPECT_EQ(clipboard->mimeData()->formats(), QStringList{QStringLiteral("text/plain")})
        << "only the plain address";
    menu->findChild<QAction *>(QStringLiteral("copyMACAddressAction"))->trigger();
    EXPECT_EQ(clipboard->text(), QStringLiteral("8C:77:12:AA:10:01"));

    menu->findChild<QAction *>(QStringLiteral("renameDeviceAction"))->trigger();
    menu->findChild<QAction *>(QStringLiteral("openDeviceAction"))->trigger();
    ASSERT_EQ(rename.count(), 1);
    EXPECT_EQ(rename[0][0].toString(), tv.id());
    ASSERT_EQ(select.count(), 1);
    EXPECT_EQ(select[0][0].toString(), tv.id());

    DeviceCardView noMac(plain(QStringLiteral("10.0.0.7"), 5), 1, false);
    std::unique_ptr<QMenu> m_short(noMac.createContextMenu(nullptr));
    EXPECT_EQ(
        menuTexts(m_short.get()),
        (QStringList{QStringLiteral("Renommer…"), QStringLiteral("—"), QStringLiteral("Copier l'adresse IP"),
                     QStringLiteral("—"), QStringLiteral("Ouvrir la fiche")}));
}

TEST_F(CardWidget, AClickAnywhereSelectsOnceAndHoverSurvivesRebuilds)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    QWidget grid;
    auto *card = new DeviceCardView(tv, 6.36, false, &grid);
    card->setGeometry(20, 20, 300, 204);
    grid.resize(340, 250);
    grid.show();
    QSignalSpy select(card, &DeviceCardView::selectRequested);
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(3, 200)); // a transparent corner too
    QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(150, 100));
    EXPECT_EQ(select.count(), 2);
    QTest::mouseClick(card, Qt::RightButton, {}, QPoint(150, 100));
    EXPECT_EQ(select.count(), 2);

    QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), QPointF(10, 10));
    QApplication::sendEvent(card, &enter);
    ASSERT_TRUE(card->isHovered());
    Device renamed = tv;
    renamed.customName = QStringLiteral("Salon");
    card->setDevice(renamed, 7);
    card->setSelected(true);
    EXPECT_TRUE(card->isHovered());
    EXPECT_EQ(card->accessibleName().left(7), QStringLiteral("Salon, "));
}

// The hover look follows the pointer even where Qt lost the card's leave (a menu, then a sheet over the
// window, took the pointer away while the card was hovered): the next move of the pointer elsewhere in
// the window, or out of it, ends it.
TEST_F(CardWidget, HoverEndsWhenThePointerIsElsewhereThoughTheLeaveWasLost)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    for (const bool outOfWindow : {false, true}) {
        SCOPED_TRACE(outOfWindow ? "out of the window" : "elsewhere in the window");
        QWidget grid;
        auto *card = new DeviceCardView(tv, 6.36, false, &grid);
        card->setGeometry(20, 20, 300, 204);
        grid.resize(600, 250);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        // Qt counts the pointer outside the card, yet the card had its enter.
        QTest::mouseMove(grid.windowHandle(), QPoint(500, 200));
        QEnterEvent enter(QPointF(10, 10), QPointF(30, 30), grid.mapToGlobal(QPointF(30, 30)));
        QApplication::sendEvent(card, &enter);
        ASSERT_TRUE(card->isHovered());
        if (outOfWindow) {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(grid.windowHandle(), &leave);
        } else {
            QTest::mouseMove(grid.windowHandle(), QPoint(550, 100));
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !card->isHovered(); }));
        // A move over the card is no reason to end it.
        QApplication::sendEvent(card, &enter);
        QTest::mouseMove(grid.windowHandle(), QPoint(100, 100));
        EXPECT_TRUE(card->isHovered());
    }
}

TEST_F(CardWidget, HostileNamesStayLiteral)
{
    Device d = plain(QStringLiteral("10.0.0.7"), 5);
    d.customName = QStringLiteral("<b>%1</b> &amp; <img src=x>");
    d.host.vendor = QStringLiteral("<i>Maker</i>");
    const auto c = DeviceCardView::contentFor(d, 1);
    EXPECT_EQ(c.name, *d.customName);
    EXPECT_TRUE(c.accessibleName.startsWith(*d.customName));
    EXPECT_EQ(c.hardwareLine(), QStringLiteral("MAC en cours de détection · <i>Maker</i>"));
}

// Coming in or going out, a card fades as one picture: the disc of its glyph and its brand badge are
// as faded as its glass, not drawn at full strength over a half-faded card.
TEST_F(CardWidget, AFadingCardFadesItsGlyphAndBadgeWithIt)
{
    const Device device = testdevices::demo(QStringLiteral("192.168.1.24")); // a Samsung television
    DeviceCardView card(device, monthlyCost(device), false);
    card.resize(320, 204);
    auto render = [&card](double presence) {
        card.setPresence(presence);
        QImage image(card.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        card.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    };
    const QImage whole = render(1.0);
    const QImage half = render(0.5);
    const auto layout =
        DeviceCardView::layoutFor(DeviceCardView::cardRect(QRectF(card.rect()), 0), card.content());
    // The disc's upper left, clear of its symbol: moved by the 0.985 scale by two pixels at most.
    const QPoint disc = (layout.glyphCentre + QPointF(-10, -10)).toPoint();
    EXPECT_GT(qAlpha(whole.pixel(disc)), 230);
    EXPECT_NEAR(qAlpha(half.pixel(disc)), 0.5 * qAlpha(whole.pixel(disc)), 20);
    // The badge's most opaque pixel, and the card's glass beside it, both at about half.
    auto mostOpaque = [](const QImage &image, const QRect &area) {
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                most = std::max(most, qAlpha(image.pixel(x, y)));
        return most;
    };
    const QRect badge = layout.badge.toAlignedRect().adjusted(-2, -2, 2, 2);
    EXPECT_NEAR(mostOpaque(half, badge), 0.5 * mostOpaque(whole, badge), 20);
    const QRect glass = QRectF(layout.card.center(), QSizeF(20, 20)).toAlignedRect();
    EXPECT_NEAR(mostOpaque(half, glass), 0.5 * mostOpaque(whole, glass), 20);
}
