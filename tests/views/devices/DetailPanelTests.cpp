#include "DemoDevices.h"
#include "views/devices/DetailWidgets.h"
#include "views/devices/DeviceDetailSections.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/DeviceTexts.h"
#include "views/devices/FlowLayout.h"

#include "design/GlassButtons.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "model/BrandCatalog.h"

#include <QApplication>
#include <QClipboard>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

using testdevices::plain;

TEST(FlowLayout, RowsWrapOnlyWhenTheWidthIsStrictlyPassed)
{
    struct Case {
        QList<double> widths;
        double available;
        QList<QList<int>> rows;
    };
    const Case cases[] = {
        {{}, 352, {}},
        {{100, 100, 100, 40}, 352, {{0, 1, 2}, {3}}}, // x = 100, 205, 310, then 355 wraps
        {{100, 100, 137}, 352, {{0, 1, 2}}},          // exactly 352 stays
        {{400, 20, 20}, 352, {{0}, {1, 2}}},          // a wide chip stands alone
        {{20, 400, 20}, 352, {{0}, {1}, {2}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FlowLayout::rows(c.widths, 5, c.available), c.rows);
    }
    // Widths: the text measured in the chip font, rounded up, plus 15.
    const FlowLayout::ChipStyle style = FlowLayout::tintedStyle(QVTheme::cyan);
    const double text = QFontMetricsF(FlowLayout::measureFont()).horizontalAdvance(QStringLiteral("AirPlay"));
    EXPECT_DOUBLE_EQ(FlowLayout::chipWidth(QStringLiteral("AirPlay"), style), std::ceil(text) + 15);

    // Equal labels both appear, and the widget spans the width it is given even when empty.
    FlowLayout twins({QStringLiteral("IPP"), QStringLiteral("IPP")}, QVTheme::cyan, 5, 352);
    EXPECT_EQ(twins.chipRects().size(), 2);
    EXPECT_NE(twins.chipRects()[0], twins.chipRects()[1]);
    FlowLayout none(QStringList{}, QVTheme::cyan, 5, 352);
    EXPECT_EQ(none.sizeHint().width(), 352);
    EXPECT_EQ(none.sizeHint().height(), 0);
}

TEST(DeviceTexts, ServiceNamesPortsAndConfidence)
{
    const std::pair<const char *, const char *> names[] = {
        {"_airplay._tcp", "AirPlay"},
        {"_AirPlay._tcp", "AirPlay"},
        {"_raop._tcp", "AirPlay Audio"},
        {"_googlecast._tcp", "Google Cast"},
        {"_ipps._tcp", "IPP"},
        {"_esphomelib._tcp", "Esphomelib"},
        {"_device-info._udp", "Device-Info"},
        {"_pdl-datastream._tcp", "Impression"},
    };
    for (const auto &[type, name] : names)
        EXPECT_EQ(DeviceTexts::serviceName(QString::fromLatin1(type)), QString::fromLatin1(name)) << type;
    // Sorted by the raw types, not the shown names; duplicates kept.
    EXPECT_EQ(DeviceTexts::serviceNames({QStringLiteral("_ipps._tcp"), QStringLiteral("_ipp._tcp"),
                                         QStringLiteral("_airplay._tcp"), QStringLiteral("_raop._tcp")}),
              (QStringList{QStringLiteral("AirPlay"), QStringLiteral("IPP"), QStringLiteral("IPP"),
                           QStringLiteral("AirPlay Audio")}));
    EXPECT_EQ(DeviceTexts::portTexts({8009, 22, 443, 62078}),
              (QStringList{QStringLiteral("22"), QStringLiteral("443"), QStringLiteral("8009"),
                           QStringLiteral("62078")}));
}

TEST(DeviceDetail, DemonstrationFigures)
{
    const Device tv = testdevices::demo(QStringLiteral("192.168.1.24"));
    const double w = tv.power.averageWatts;
    const auto t = DeviceDetailView::textsFor(tv, w * 24 * 30 / 1000 * 0.25, 24 * w * 365 / 1000 * 0.25);
    EXPECT_EQ(t.range, QStringLiteral("Fourchette 29 – 41 W"));
    EXPECT_EQ(t.projection, QStringLiteral("Projection sur 365 jours · 309,45 kWh"));
    EXPECT_EQ(t.annualCostTile, QStringLiteral("77\u00A0€"));
    EXPECT_EQ(t.monthlyCostTile, QStringLiteral("6,36\u00A0€"));
    EXPECT_EQ(t.monthlyEnergyTile, QStringLiteral("25,43 kWh"));
    EXPECT_EQ(t.confidenceText, QStringLiteral("95 %"));
    EXPECT_EQ(t.confidenceColour, QVTheme::mint);
    EXPECT_EQ(t.brandLine, QStringLiteral("SAMSUNG"));
    EXPECT_EQ(t.macAddress, QStringLiteral("8C:77:12:AA:10:01"));

    // 10 W: 7,2 kWh a month, 87,6 kWh a year; costs with 2 and 0 decimals; equal bounds still shown.
    const auto ten = DeviceDetailView::textsFor(plain(QStringLiteral("10.0.0.2"), 10), 1.8, 21.9);
    EXPECT_EQ(ten.monthlyEnergyTile, QStringLiteral("7,2 kWh"));
    EXPECT_EQ(ten.projection, QStringLiteral("Projection sur 365 jours · 87,6 kWh"));
    EXPECT_EQ(ten.monthlyCostTile, QStringLiteral("1,80\u00A0€"));
    EXPECT_EQ(ten.annualCostTile, QStringLiteral("22\u00A0€"));
    EXPECT_EQ(ten.range, QStringLiteral("Fourchette 10 – 10 W"));
}

TEST(DeviceDetail, IdentityRowsAndOptionalLines)
{
    Device d = plain(QStringLiteral("192.168.1.77"), 4);
    auto t = DeviceDetailView::textsFor(d, 0, 0);
    EXPECT_EQ(t.macAddress, QStringLiteral("Non disponible"));
    EXPECT_FALSE(t.hasMacAddress);
    EXPECT_EQ(t.hostname, QStringLiteral("—"));
    EXPECT_EQ(t.vendor, QStringLiteral("Non identifié"));
    EXPECT_FALSE(t.bonjourName.has_value());
    EXPECT_FALSE(t.showsCustomNameMark);
    EXPECT_FALSE(t.showsGatewayLine);

    d.host.hostname = QString(); // present but empty: shown empty, not as a dash
    d.host.bonjourNames = {QStringLiteral("Salon")};
    d.customName = QString();
    d.host.isGateway = true;
    t = DeviceDetailView::textsFor(d, 0, 0);
    EXPECT_EQ(t.hostname, QString());
    EXPECT_FALSE(t.bonjourName.has_value()) << "the Bonjour name is the shown name";
    EXPECT_FALSE(t.showsCustomNameMark) << "an empty custom name is no custom name";
    EXPECT_TRUE(t.showsGatewayLine);

    d.customName = QStringLiteral("Télé");
    t = DeviceDetailView::textsFor(d, 0, 0);
    EXPECT_EQ(t.bonjourName, QStringLiteral("Salon"));
    EXPECT_TRUE(t.showsCustomNameMark);

    // A long name takes two lines and is then cut.
    const QStringList lines = DeviceDetailSections::IdentityView::nameLines(
        QStringLiteral(
            "Le très long nom de l'appareil du salon qui ne tient jamais sur une seule ligne du panneau"),
        200);
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("…\u2069")));
}

class DetailWidget : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    }
    void TearDown() override { QVClock::instance().unfreeze(); }
};

TEST_F(DetailWidget, ButtonsReportAndCopyAndOutsideTextIsLiteral)
{
    Device d = testdevices::demo(QStringLiteral("192.168.1.24"));
    d.host.hostname = QStringLiteral("<b>salon</b>.local");
    d.host.openPorts = {22, 80, 443, 445, 548, 631, 5000, 7000, 62078, 8009, 9100};
    d.power.rationale = {QStringLiteral("<i>%1</i> & %2")};
    QWidget host;
    auto *panel = new DeviceDetailView(d, 6.36, 77.36, &host);
    panel->setGeometry(0, 0, DeviceDetailView::panelWidth, 760);
    host.resize(500, 800);
    host.show();

    QSignalSpy rename(panel, &DeviceDetailView::renameRequested);
    QSignalSpy close(panel, &DeviceDetailView::closeRequested);
    QTest::mouseClick(panel->findChild<GlassIconButton *>(QStringLiteral("detailRenameButton")),
                      Qt::LeftButton);
    EXPECT_EQ(rename.count(), 1);
    EXPECT_EQ(close.count(), 0) << "renaming never closes the panel";
    QTest::mouseClick(panel->findChild<GlassIconButton *>(QStringLiteral("detailCloseButton")),
                      Qt::LeftButton);
    EXPECT_EQ(close.count(), 1);
    QTest::keyClick(panel, Qt::Key_Escape);
    EXPECT_EQ(close.count(), 1) << "Escape belongs to the window's close action";

    auto *copyIP = panel->findChild<QAbstractButton *>(QStringLiteral("copyIPAddressButton"));
    auto *copyMAC = panel->findChild<QAbstractButton *>(QStringLiteral("copyMACAddressButton"));
    copyIP->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("192.168.1.24"));
    copyMAC->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("8C:77:12:AA:10:01"));
    // Heard one after the other, the two copy buttons say what each copies.
    EXPECT_EQ(copyIP->accessibleName(), QStringLiteral("Copier l'adresse IP"));
    EXPECT_EQ(copyMAC->accessibleName(), QStringLiteral("Copier l'adresse MAC"));
    // The painted cards tell a screen reader every text they show, titles with their values.
    const QString power = panel->findChild<QWidget *>(QStringLiteral("detailPowerSection"))->accessibleName();
    for (const char *part :
         {" W en moyenne, ", ", Actif ", ", Veille ", ", Cycle actif ", ", Confiance de l'inférence "})
        EXPECT_TRUE(power.contains(QString::fromUtf8(part))) << part << " in " << power.toStdString();
    const QString energy =
        panel->findChild<QWidget *>(QStringLiteral("detailEnergySection"))->accessibleName();
    for (const char *part : {"Consommation estimée, Sur 30 jours ", ", Coût mensuel ", ", Coût annuel ",
                             ", Projection sur 365 jours"})
        EXPECT_TRUE(energy.contains(QString::fromUtf8(part))) << part << " in " << energy.toStdString();

    EXPECT_EQ(panel->findChild<FittingLabel *>(QStringLiteral("detailHostnameRowValue"))->text(),
              *d.host.hostname);
    auto *reason = panel->findChild<QVLabel *>(QStringLiteral("detailReason0"));
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->textFormat(), Qt::PlainText);
    EXPECT_EQ(reason->text(), d.power.rationale[0]);

    // All eleven probed ports wrap inside the section's width.
    auto *ports = panel->findChild<FlowLayout *>(QStringLiteral("detailPorts"));
    ASSERT_TRUE(ports);
    EXPECT_GE(ports->rows().size(), 2);
    EXPECT_EQ(ports->items().size(), 12);
    for (const QRectF &r : ports->chipRects())
        EXPECT_LE(r.right(), 352);
}

TEST_F(DetailWidget, WithoutHardwareAddressOrServices)
{
    QWidget host;
    auto *panel = new DeviceDetailView(plain(QStringLiteral("10.0.0.3"), 3), 0, 0, &host);
    panel->setGeometry(0, 0, DeviceDetailView::panelWidth, 760);
    host.show();
    EXPECT_FALSE(panel->findChild<QAbstractButton *>(QStringLiteral("copyMACAddressButton")));
    EXPECT_FALSE(panel->findChild<QWidget *>(QStringLiteral("detailMacAutoBadge")));
    EXPECT_TRUE(panel->findChild<QWidget *>(QStringLiteral("detailArpNote")));
    EXPECT_TRUE(panel->findChild<QWidget *>(QStringLiteral("detailNoServices")));
    EXPECT_FALSE(panel->findChild<QWidget *>(QStringLiteral("detailPorts")));
    EXPECT_EQ(panel->findChild<QWidget *>(QStringLiteral("detailServiceCount"))->accessibleName(),
              QStringLiteral("0"));
    EXPECT_EQ(panel->findChild<FittingLabel *>(QStringLiteral("detailMacRowValue"))->text(),
              QStringLiteral("Non disponible"));
}

// The panel floats over the scrim and the dashboard: whatever lies behind it (the key-figure strip,
// the cards) must not read through its fill, in either appearance.
TEST(DetailPanel, NothingBehindReadsThroughTheFill)
{
    const QSize size(DeviceDetailView::panelWidth, 500);
    const QRectF panel(QPointF(0, 0), QSizeF(size));
    const double corner = 27; // the rounded corners and their antialiased rim are left out
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        auto paintOver = [&](Qt::GlobalColor behind) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(behind);
            QPainter painter(&image);
            DeviceDetailView::paintPanel(painter, panel, 40, 35, scheme);
            return image;
        };
        const QImage overWhite = paintOver(Qt::white);
        const QImage overBlack = paintOver(Qt::black);
        int showingThrough = 0;
        for (int y = 2; y < size.height() - 2; ++y) {
            for (int x = 2; x < size.width() - 2; ++x) {
                const bool inCorner =
                    (x < corner || x >= size.width() - corner) && (y < corner || y >= size.height() - corner);
                if (inCorner)
                    continue;
                const QRgb a = overWhite.pixel(x, y);
                const QRgb b = overBlack.pixel(x, y);
                const int difference = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                                 std::abs(qBlue(a) - qBlue(b))});
                showingThrough += difference > 1;
            }
        }
        EXPECT_EQ(showingThrough, 0) << (scheme == QVColorScheme::dark ? "dark" : "light");
    }
}

// A child reaching into a corner is cut along the panel's rounded outline; the panel keeps its
// rectangle for layout and hit tests.
TEST_F(DetailWidget, ChildrenAreCutToTheRoundedCorners)
{
    QWidget host;
    host.setAutoFillBackground(true);
    QPalette hostPalette = host.palette();
    hostPalette.setColor(QPalette::Window, Qt::blue);
    host.setPalette(hostPalette);
    host.resize(DeviceDetailView::panelWidth + 40, 640);
    auto *panel = new DeviceDetailView(testdevices::demo(QStringLiteral("192.168.1.24")), 6.36, 77.36, &host);
    panel->setGeometry(20, 20, DeviceDetailView::panelWidth, 600);
    auto *filler = new QWidget(panel); // stands for any content that reaches the corners
    filler->setAutoFillBackground(true);
    QPalette fillerPalette = filler->palette();
    fillerPalette.setColor(QPalette::Window, Qt::red);
    filler->setPalette(fillerPalette);
    filler->setGeometry(panel->rect());
    host.show();
    filler->show();
    filler->raise();

    const QImage shot = host.grab().toImage();
    const QRect r = panel->geometry();
    const QPoint corners[] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    for (const QPoint &corner : corners)
        EXPECT_EQ(QColor(shot.pixel(corner)).name().toStdString(), "#0000ff")
            << corner.x() << "," << corner.y();
    // Inside the outline, and along the straight edges, the child shows.
    const QPoint inside[] = {r.center(), QPoint(r.center().x(), r.top()), QPoint(r.left(), r.center().y()),
                             r.topLeft() + QPoint(10, 10)};
    for (const QPoint &point : inside)
        EXPECT_EQ(QColor(shot.pixel(point)).name().toStdString(), "#ff0000") << point.x() << "," << point.y();

    const QRegion mask = DeviceDetailView::cornerMask(QSize(DeviceDetailView::panelWidth, 600));
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, DeviceDetailView::panelWidth, 600));
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_TRUE(mask.contains(QPoint(DeviceDetailView::panelWidth / 2, 0)));
}

// The header's glyph stands on a square of its own that is opaque: it must lie on the panel's opaque
// fill, clear of the rounded corners, so that nothing behind the panel shows there whatever it is.
TEST_F(DetailWidget, TheGlyphsSquareShowsNothingOfWhatLiesBehind)
{
    QWidget host;
    host.setAutoFillBackground(true);
    host.resize(DeviceDetailView::panelWidth + 40, 640);
    auto *panel = new DeviceDetailView(testdevices::demo(QStringLiteral("192.168.1.24")), 6.36, 77.36, &host);
    panel->setGeometry(20, 20, DeviceDetailView::panelWidth, 600);
    host.show();
    QApplication::processEvents();
    auto *spot = panel->findChild<QWidget *>(QStringLiteral("detailGlyph"));
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->testAttribute(Qt::WA_OpaquePaintEvent));
    const QRect square = panel->glyphSquare();
    ASSERT_TRUE(square.contains(spot->geometry()));
    const int corner = 27;
    EXPECT_TRUE(QRect(corner, 0, panel->width() - 2 * corner, panel->height()).contains(square) ||
                QRect(0, corner, panel->width(), panel->height() - 2 * corner).contains(square))
        << "clear of the rounded corners";
    // It sits where the identity row wants the glyph.
    auto *identity = panel->findChild<QWidget *>(QStringLiteral("detailIdentity"));
    ASSERT_NE(identity, nullptr);
    const QRectF row(identity->mapTo(panel, QPoint(0, 0)), QSizeF(identity->size()));
    const QPointF centre = DeviceDetailSections::IdentityView::glyphCentre(
        row, DeviceDetailView::textsFor(panel->device(), 6.36, 77.36));
    EXPECT_LE(QLineF(QRectF(square).center(), centre).length(), 1.0);
    // The opaque square stops at the divider: below it the content scrolls.
    auto *divider = panel->findChild<QWidget *>(QStringLiteral("detailDivider"));
    ASSERT_NE(divider, nullptr);
    EXPECT_LE(spot->geometry().bottom(), divider->geometry().top() - 1);
    EXPECT_GT(square.bottom(), divider->geometry().bottom()) << "the halo reaches below the divider";

    auto shotOver = [&](Qt::GlobalColor behind) {
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, behind);
        host.setPalette(palette);
        return host.grab(square.translated(panel->pos())).toImage();
    };
    EXPECT_EQ(shotOver(Qt::blue), shotOver(Qt::red));
}

// What scrolls under the header's divider stays visible: the header glyph's square covers nothing of it,
// and its halo's edge there lies beneath the content.
TEST_F(DetailWidget, ContentScrolledUnderTheDividerShows)
{
    QWidget host;
    host.resize(DeviceDetailView::panelWidth + 40, 640);
    auto *panel = new DeviceDetailView(testdevices::demo(QStringLiteral("192.168.1.24")), 6.36, 77.36, &host);
    panel->setGeometry(20, 20, DeviceDetailView::panelWidth, 600);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto *scroll = panel->findChild<QScrollArea *>(QStringLiteral("detailScroll"));
    auto *divider = panel->findChild<QWidget *>(QStringLiteral("detailDivider"));
    ASSERT_TRUE(scroll && divider);
    const QRect band = panel->glyphSquare() & QRect(0, divider->geometry().bottom() + 1, panel->width(), 100);
    ASSERT_FALSE(band.isEmpty());
    // A marker child of the content, scrolled so that it lies right under the divider, in the band.
    QWidget *content = scroll->widget();
    auto *marker = new QWidget(content);
    marker->setAutoFillBackground(true);
    QPalette palette = marker->palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 255));
    marker->setPalette(palette);
    marker->setGeometry(0, 300, content->width(), 40);
    marker->show();
    scroll->verticalScrollBar()->setValue(300);
    QApplication::processEvents();
    QTRY_COMPARE(marker->mapTo(panel, QPoint(0, 0)).y(), divider->geometry().bottom() + 1);
    host.repaint();
    const QImage shown =
        host.screen()->grabWindow(host.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    int magenta = 0;
    const QRect inHost = band.translated(panel->pos());
    for (int y = inHost.top(); y <= inHost.bottom(); ++y)
        for (int x = inHost.left(); x <= inHost.right(); ++x)
            magenta += shown.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_EQ(magenta, inHost.width() * inHost.height()) << "the content under the divider is hidden";
}

// The header's brand badge hangs 5 points right of and below the pulse, over the divider: it is drawn
// whole there, so what lies under the divider in its square depends on the brand (two brands, all
// else alike, differ there on every row down to the badge's lower edge).
TEST_F(DetailWidget, TheBrandBadgeHangsWholeOverTheDivider)
{
    const Device samsung = testdevices::demo(QStringLiteral("192.168.1.24"));
    Device apple = samsung;
    apple.host.vendor = QStringLiteral("Apple"); // earlier in the catalogue than Samsung
    ASSERT_TRUE(BrandCatalog::brand(samsung) && BrandCatalog::brand(apple));
    ASSERT_NE(BrandCatalog::brand(samsung)->name, BrandCatalog::brand(apple)->name);
    struct Shot {
        QImage image;
        QRect badge;
        int dividerBottom = 0;
    };
    auto shoot = [](const Device &device) {
        QWidget host;
        host.resize(DeviceDetailView::panelWidth + 40, 640);
        auto *panel = new DeviceDetailView(device, 6.36, 77.36, &host);
        panel->setGeometry(20, 20, DeviceDetailView::panelWidth, 600);
        host.show();
        QApplication::processEvents();
        auto *identity = panel->findChild<QWidget *>(QStringLiteral("detailIdentity"));
        auto *divider = panel->findChild<QWidget *>(QStringLiteral("detailDivider"));
        Shot shot;
        if (!identity || !divider)
            return shot;
        const QRectF row(identity->mapTo(panel, QPoint(0, 0)), QSizeF(identity->size()));
        const QPointF centre = DeviceDetailSections::IdentityView::glyphCentre(
            row, DeviceDetailView::textsFor(panel->device(), 6.36, 77.36));
        shot.badge = DeviceDetailSections::IdentityView::badgeRect(centre).toAlignedRect();
        shot.dividerBottom = divider->geometry().bottom();
        shot.image = panel->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        return shot;
    };
    const Shot a = shoot(samsung);
    const Shot b = shoot(apple);
    ASSERT_FALSE(a.image.isNull());
    ASSERT_EQ(a.badge, b.badge);
    ASSERT_EQ(a.dividerBottom, b.dividerBottom);
    EXPECT_GE(a.badge.bottom() - a.dividerBottom, 3) << "the badge hangs over the divider";
    QStringList rowsAlike;
    for (int y = a.dividerBottom + 1; y < a.badge.bottom(); ++y) {
        bool differs = false;
        for (int x = a.badge.left(); x <= a.badge.right() && !differs; ++x)
            differs = a.image.pixel(x, y) != b.image.pixel(x, y);
        if (!differs)
            rowsAlike << QString::number(y - a.badge.top());
    }
    EXPECT_TRUE(rowsAlike.isEmpty()) << "rows of the badge not drawn under the divider: "
                                     << qPrintable(rowsAlike.join(QStringLiteral(", "))) << " of "
                                     << a.badge.height();
}
