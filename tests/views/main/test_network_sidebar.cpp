// The network sidebar and the key-figure strip read as the user should read them: before any scan,
// in the demonstration, while scanning and after a failed scan, with outside text kept literal.
#include "AccessibilityAudit.h"
#include "HostileNames.h"
#include "PendingEvents.h"
#include "QtPrinters.h"
#include "SidebarRig.h"
#include "ViewsGallery.h"

#include "design/AuroraBackground.h"
#include "design/FittingLabel.h"
#include "design/GlassFields.h"
#include "design/QVAccessible.h"
#include "design/SectionLabel.h"
#include "model/SafeText.h"
#include "views/devices/RadarScopeView.h"
#include "views/main/FigureTexts.h"
#include "views/main/MetricsGridView.h"
#include "views/main/NetworkSidebarView.h"
#include "views/main/SidebarPieces.h"
#include "views/main/SidebarScanSection.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The formatters put a no-break space before the euro sign.
QString money(const char *text)
{
    return QString::fromUtf8(text).replace(QStringLiteral(" €"), QStringLiteral("\u00A0€"));
}

QString plainToolTip(const QWidget *widget)
{
    QTextDocument document;
    document.setHtml(widget->toolTip());
    return document.toRawText(); // keeps the no-break spaces that toPlainText turns into spaces
}

// The sidebar (glass 306 wide) and the strip on the window's backdrop, their shadows hanging over it.
struct Views {
    QWidget stage;
    AuroraBackground *backdrop;
    NetworkSidebarView sidebar;
    MetricsGridView strip;

    explicit Views(RadarViewModel &vm)
        : backdrop(new AuroraBackground(&stage)), sidebar(vm, &stage), strip(vm, &stage)
    {
        stage.resize(1300, 1040);
        backdrop->setGeometry(stage.rect());
        setSidebarHeight(1000);
        strip.setGeometry(QRect(346, 20, 930, MetricsGridView::stripHeight));
        stage.show();
        settle();
    }

    // Lets the layouts take in the texts just set.
    static void settle() { handlePendingEvents(); }

    void setSidebarHeight(int height) { sidebar.setGeometry(QRect(20, 20, 306, height)); }

    void saveGallery(const QString &state)
    {
        QVClock::instance().advance(2000); // the radar's dots have come in
        settle();
        const QMarginsF around(20, 20, 20, 20);
        for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
            QVAppearance::instance().setScheme(scheme);
            const QRect sidebarArea = QRectF(QRect(20, 20, 306, 1000)).marginsAdded(around).toAlignedRect();
            const QRect stripArea = QRectF(QRect(346, 20, 930, MetricsGridView::stripHeight))
                                        .marginsAdded(around)
                                        .toAlignedRect();
            EXPECT_FALSE(viewsgallery::save(stage.grab(sidebarArea).toImage(),
                                            QStringLiteral("sidebar-") + state, scheme)
                             .isEmpty());
            EXPECT_FALSE(viewsgallery::save(stage.grab(stripArea).toImage(),
                                            QStringLiteral("metrics-") + state, scheme)
                             .isEmpty());
        }
        QVAppearance::instance().setScheme(QVColorScheme::light);
    }
};

IPv4Interface interfaceOf(const char *name, const char *address, const char *network, int prefix,
                          bool limited)
{
    IPv4Interface info;
    info.name = QString::fromUtf8(name);
    info.address = QString::fromUtf8(address);
    info.networkAddress = QString::fromUtf8(network);
    info.prefixLength = prefix;
    info.isLimited = limited;
    return info;
}

class SidebarTest : public ::testing::Test {
protected:
    FrozenAnimations frozen;
    SidebarRig rig;
};

TEST_F(SidebarTest, DemonstrationShowsTheNetworkItsTotalsAndTheTwoLargestConsumers)
{
    rig.vm().loadDemo();
    Views views(rig.vm());
    const QWidget &s = views.sidebar;

    EXPECT_TRUE(shownIn(s, "sidebarTitleLocal"));
    EXPECT_FALSE(shownIn(s, "sidebarTitleWiFi"));
    EXPECT_EQ(s.findChild<SectionLabel *>("sidebarTitleLocal")->shownText(), QStringLiteral("RÉSEAU LOCAL"));
    const struct {
        const char *name;
        QString text;
    } sidebarTexts[] = {
        {"sidebarNetworkValue", QStringLiteral("Maison · démonstration")},
        {"sidebarKindValue", QStringLiteral("Aperçu synthétique")},
        {"sidebarSubnetValue", QStringLiteral("192.168.1.0/24")},
        {"sidebarGatewayValue", QStringLiteral("192.168.1.1")},
        {"sidebarDeviceCount", QStringLiteral("10 appareils")},
        {"sidebarTotalWatts", QStringLiteral("83")},
        {"sidebarMonthlyEnergy", QStringLiteral("59,5 kWh/mois")},
        {"sidebarMonthlyCost", money("14,87 € / mois")},
        {"sidebarRange", QStringLiteral("Fourchette 68 – 97 W")},
        {"sidebarAnnualCost", money("181 €")},
        {"sidebarAnnualEnergy", QStringLiteral("723,88 kWh/an")},
        {"sidebarAnnualNetwork", QStringLiteral("Maison · démonstration")},
        {"sidebarScanStatusText", QStringLiteral("Aperçu de démonstration")},
        {"sidebarLastScan", QStringLiteral("10:00 · 4,2 s")},
    };
    for (const auto &[name, text] : sidebarTexts)
        EXPECT_EQ(textOf(s, name), text) << name;
    EXPECT_TRUE(shownIn(s, "sidebarInterfaceBadge"));
    EXPECT_EQ(textOf(s, "sidebarInterfaceBadge"), rig.vm().interfaceInfo()->name);
    EXPECT_TRUE(s.findChild<StatusDot *>("sidebarStatusDot")->isLit());
    EXPECT_EQ(
        plainToolTip(s.findChild<QWidget *>("sidebarAnnualTile")),
        money("Estimation annuelle pour « \u2068Maison · démonstration\u2069 » : 723,88 kWh et 181 €."));

    const auto *first = s.findChild<QWidget *>("sidebarTopConsumer0");
    const auto *second = s.findChild<QWidget *>("sidebarTopConsumer1");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(shownIn(s, "sidebarTopConsumers"));
    EXPECT_EQ(textOf(*first, "sidebarTopConsumerName"), QStringLiteral("Samsung Smart TV"));
    EXPECT_EQ(textOf(*first, "sidebarTopConsumerWatts"), QStringLiteral("35 W"));
    EXPECT_EQ(textOf(*second, "sidebarTopConsumerName"), QStringLiteral("Nintendo Switch"));
    EXPECT_EQ(textOf(*second, "sidebarTopConsumerWatts"), QStringLiteral("14 W"));

    const QWidget &m = views.strip;
    const struct {
        const char *name;
        QString text;
    } stripTexts[] = {
        {"devicesMetricLabel", QStringLiteral("APPAREILS")},
        {"devicesMetricValue", QStringLiteral("10")},
        {"devicesMetricSubtitle", QStringLiteral("5 appareils maison")},
        {"powerMetricValue", QStringLiteral("83")},
        {"powerMetricUnit", QStringLiteral("W")},
        {"powerMetricSubtitle", QStringLiteral("fourchette 68–97 W")},
        {"energyMetricLabel", QStringLiteral("ÉNERGIE / 30 J")},
        {"energyMetricValue", QStringLiteral("59,5")},
        {"energyMetricUnit", QStringLiteral("kWh")},
        {"energyMetricSubtitle", QStringLiteral("projection à 30 jours")},
        {"costMetricValue", money("14,87 €")},
        {"costMetricSubtitle", money("tarif 0,250 €/kWh")},
        {"annualMetricValue", money("181 €")},
        {"annualMetricSubtitle", QStringLiteral("723,88 kWh/an")},
    };
    for (const auto &[name, text] : stripTexts)
        EXPECT_EQ(textOf(m, name), text) << name;
    EXPECT_EQ(
        plainToolTip(&views.strip),
        money("Estimation annuelle pour « \u2068Maison · démonstration\u2069 » : 723,88 kWh, 181 € par an."));
    // The figures cover every device, whatever the grid shows.
    rig.vm().setSearchText(QStringLiteral("Switch"));
    rig.vm().setSelectedFamily(DeviceFamily::screens);
    EXPECT_EQ(textOf(m, "devicesMetricValue"), QStringLiteral("10"));
    EXPECT_EQ(textOf(s, "sidebarDeviceCount"), QStringLiteral("10 appareils"));
    EXPECT_EQ(textOf(*first, "sidebarTopConsumerName"), QStringLiteral("Samsung Smart TV"));
    rig.vm().setSearchText(QString());
    rig.vm().setSelectedFamily(std::nullopt);

    views.saveGallery(QStringLiteral("demo"));
}

// A top consumer's row: the colour dot 6 from the row's edge, then 5 before the name (4.5 to 5.5 once
// the name sits on a whole pixel).
TEST_F(SidebarTest, TopConsumerNamesStandFiveFromTheirDot)
{
    rig.vm().loadDemo();
    Views views(rig.vm());
    for (const char *rowName : {"sidebarTopConsumer0", "sidebarTopConsumer1"}) {
        SCOPED_TRACE(rowName);
        const auto *row = views.sidebar.findChild<QWidget *>(QLatin1String(rowName));
        ASSERT_TRUE(row);
        const auto *name = row->findChild<QWidget *>(QStringLiteral("sidebarTopConsumerName"));
        const double dotRight = ShareBarBackground::padding + ShareBarBackground::dotDiameter;
        const double gap = name->geometry().left() - dotRight;
        EXPECT_GE(gap, 4.5);
        EXPECT_LE(gap, 5.5);
    }
}

TEST_F(SidebarTest, BeforeAnyScanEverythingReadsZeroInTheSingular)
{
    Views views(rig.vm());
    const QWidget &s = views.sidebar;
    const struct {
        const char *name;
        QString text;
    } texts[] = {
        {"sidebarDeviceCount", QStringLiteral("0 appareil")},
        {"sidebarTotalWatts", QStringLiteral("0")},
        {"sidebarRange", QStringLiteral("Fourchette 0 – 0 W")},
        {"sidebarMonthlyCost", money("0,00 € / mois")},
        {"sidebarAnnualCost", money("0 €")},
        {"sidebarNoInterface", QStringLiteral("Interface non encore analysée.")},
        {"sidebarNetworkValue", QStringLiteral("Aucun réseau")},
        {"sidebarScanStatusText", QStringLiteral("Aucun scan effectué")},
    };
    for (const auto &[name, text] : texts)
        EXPECT_EQ(textOf(s, name), text) << name;
    for (const char *hidden :
         {"sidebarInterfaceBadge", "sidebarInterfaceValue", "sidebarSubnetValue", "sidebarGatewayValue",
          "sidebarLimitedNote", "sidebarTopConsumers", "sidebarLastScan"})
        EXPECT_FALSE(shownIn(s, hidden)) << hidden;
    EXPECT_TRUE(shownIn(s, "sidebarNoInterface"));
    EXPECT_FALSE(s.findChild<StatusDot *>("sidebarStatusDot")->isLit());

    EXPECT_EQ(textOf(views.strip, "devicesMetricValue"), QStringLiteral("0"));
    EXPECT_EQ(textOf(views.strip, "devicesMetricSubtitle"), QStringLiteral("0 appareil maison"));
    EXPECT_EQ(textOf(views.strip, "costMetricValue"), money("0,00 €"));
    EXPECT_EQ(textOf(views.strip, "costMetricSubtitle"), money("tarif 0,250 €/kWh"));
    views.saveGallery(QStringLiteral("before-scan"));
}

TEST_F(SidebarTest, ScanningShowsTheStepItsTruncatedPercentageAndABreathingDot)
{
    Views views(rig.vm());
    const QWidget &s = views.sidebar;
    const auto *status = s.findChild<SidebarScanStatus *>();
    const auto *dot = s.findChild<ScanningDot *>();
    ASSERT_TRUE(status && dot);
    EXPECT_FALSE(dot->isTicking());

    rig.discovery->setInterface(interfaceOf("eth0", "192.168.1.23", "192.168.1.0", 24, false),
                                QStringLiteral("192.168.1.1"));
    const struct {
        ScanPhase phase;
        double progress;
        const char *caption;
        const char *percent;
    } steps[] = {
        {ScanPhase::preparing(), 0.02, "Préparation de l'interface", "2 %"},
        {ScanPhase::probing(), 0.29, "Réveil des hôtes (ARP)", "28 %"},
        {ScanPhase::enriching(), 0.34, "Analyse des services", "34 %"},
        {ScanPhase::finishing(), 0.88, "Résolution des noms", "88 %"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.caption);
        rig.discovery->setPhase(step.phase, step.progress);
        EXPECT_EQ(status->variant(), SidebarScanStatus::Variant::progress);
        EXPECT_TRUE(shownIn(s, "sidebarScanProgressVariant"));
        EXPECT_FALSE(shownIn(s, "sidebarScanStatusVariant"));
        EXPECT_EQ(textOf(s, "sidebarScanCaption"), QString::fromUtf8(step.caption));
        EXPECT_EQ(textOf(s, "sidebarScanPercent"), QString::fromUtf8(step.percent));
        // The bar and the figure come from the same value.
        EXPECT_DOUBLE_EQ(s.findChild<GlassProgressBar *>("sidebarScanProgressBar")->value() * 100,
                         QString::fromUtf8(step.percent).section(u' ', 0, 0).toDouble());
        EXPECT_TRUE(dot->isTicking());
    }
    EXPECT_EQ(textOf(s, "sidebarInterfaceValue"), QStringLiteral("eth0 · 192.168.1.23"));
    EXPECT_EQ(textOf(s, "sidebarGatewayValue"), QStringLiteral("192.168.1.1"));
    views.saveGallery(QStringLiteral("scanning"));

    // The pulse breathes between 0.45 and 1 with a period of 2π/3 s.
    const QDateTime t0 = QVClock::instance().now();
    for (qint64 ms : {0, 250, 700, 1300}) {
        const double opacity = ScanningDot::opacityAt(t0.addMSecs(ms));
        EXPECT_GE(opacity, 0.45);
        EXPECT_LE(opacity, 1.0);
        EXPECT_NEAR(ScanningDot::opacityAt(t0.addMSecs(ms + qint64(2094.395))), opacity, 1e-3);
    }

    rig.discovery->complete(rig.scheduler->now(), 12.5);
    EXPECT_EQ(status->variant(), SidebarScanStatus::Variant::status);
    EXPECT_FALSE(dot->isTicking());
    EXPECT_EQ(textOf(s, "sidebarLastScan"), QStringLiteral("10:00 · 13 s"));
}

TEST_F(SidebarTest, AFailedScanWarnsOnlyWhileNoDeviceIsKnown)
{
    Views views(rig.vm());
    const QWidget &s = views.sidebar;
    const auto *status = s.findChild<SidebarScanStatus *>();
    const QString message =
        QStringLiteral("Aucune interface IPv4 privée active. Branchez un câble ou rejoignez un "
                       "réseau Wi-Fi, puis relancez le scan <b>%1</b>.");
    rig.discovery->setPhase(ScanPhase::failed(message), 0.02);
    rig.discovery->setError(message);
    EXPECT_EQ(status->variant(), SidebarScanStatus::Variant::warning);
    EXPECT_TRUE(shownIn(s, "sidebarScanWarningVariant"));
    const auto *error = s.findChild<QLabel *>("sidebarScanError");
    EXPECT_EQ(error->text(), message);
    EXPECT_EQ(error->textFormat(), Qt::PlainText);
    EXPECT_TRUE(error->wordWrap());
    views.saveGallery(QStringLiteral("failed"));

    // The same error with devices already found: the status line, which then shows the error.
    DiscoveredHost host;
    host.ipAddress = QStringLiteral("192.168.1.40");
    rig.discovery->setHosts({host});
    EXPECT_EQ(status->variant(), SidebarScanStatus::Variant::status);
    EXPECT_EQ(textOf(s, "sidebarScanStatusText"), message);
}

// A message longer than three lines ends the third with an ellipsis instead of being cut through;
// one that fits is shown whole.
TEST_F(SidebarTest, AWarningLongerThanThreeLinesEndsInAnEllipsis)
{
    Views views(rig.vm());
    const QString longMessage =
        QStringLiteral("Le scan n'a pas pu démarrer : l'interface réseau choisie a disparu pendant "
                       "la préparation, puis aucune autre interface IPv4 privée n'a répondu. "
                       "Vérifiez le câble, la connexion Wi-Fi et les réglages du pare-feu, puis "
                       "relancez le scan depuis la barre du haut.");
    rig.discovery->setPhase(ScanPhase::failed(longMessage), 0.02);
    rig.discovery->setError(longMessage);
    Views::settle();
    const auto *error = views.sidebar.findChild<LineLimitedLabel *>("sidebarScanError");
    ASSERT_TRUE(error);
    const QStringList shown =
        LineLimitedLabel::shownLines(longMessage, error->font(), error->contentsRect().width(), 3);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown.last().endsWith(QChar(0x2026))) << shown.last().toStdString();
    EXPECT_LE(error->height(), int(std::ceil(QFontMetricsF(error->font()).lineSpacing() * 3)));
    views.saveGallery(QStringLiteral("failed-long"));
    EXPECT_GT(views.sidebar.grab().toImage().pixelColor(4, 200).alpha(), 0)
        << "the glass shows through the column";

    const QString shortMessage = QStringLiteral("Scan interrompu.");
    const QStringList whole =
        LineLimitedLabel::shownLines(shortMessage, error->font(), error->contentsRect().width(), 3);
    EXPECT_EQ(whole, QStringList{shortMessage});
}

TEST_F(SidebarTest, NetworkRowsFollowTheInterfaceTheGatewayAndWiFi)
{
    Views views(rig.vm());
    const QWidget &s = views.sidebar;
    rig.discovery->setInterface(interfaceOf("wlp2s0", "10.8.3.7", "10.8.0.0", 22, true), std::nullopt);
    EXPECT_EQ(textOf(s, "sidebarInterfaceBadge"), QStringLiteral("wlp2s0"));
    EXPECT_EQ(textOf(s, "sidebarSubnetValue"), QStringLiteral("10.8.0.0/22"));
    EXPECT_FALSE(shownIn(s, "sidebarGatewayValue"));
    EXPECT_TRUE(shownIn(s, "sidebarLimitedNote"));
    EXPECT_EQ(textOf(s, "sidebarLimitedText"), QStringLiteral("Scan limité à 512 hôtes"));
    EXPECT_FALSE(shownIn(s, "sidebarNoInterface"));

    // The header names the kind of network; a joined network with an empty name is no Wi-Fi.
    const struct {
        std::optional<QString> ssid;
        bool wifi;
    } cases[] = {{QStringLiteral("Box-7F2A"), true}, {QString(), false}, {std::nullopt, false}};
    for (const auto &c : cases) {
        rig.wifi->ssid = c.ssid;
        emit rig.wifi->changed();
        EXPECT_EQ(shownIn(s, "sidebarTitleWiFi"), c.wifi);
        EXPECT_EQ(shownIn(s, "sidebarTitleLocal"), !c.wifi);
    }
}

// Names and SSIDs come from the network: shown exactly as they are, never as markup or a pattern.
TEST_F(SidebarTest, OutsideTextStaysLiteralAndLongNamesAreCut)
{
    const QString ssid =
        QStringLiteral("<b>Salon</b> %1 & co — un nom de réseau beaucoup trop long pour la colonne");
    rig.wifi->ssid = ssid;
    rig.discovery->setInterface(interfaceOf("<i>eth0</i>", "10.0.0.2", "10.0.0.0", 24, false),
                                QStringLiteral("10.0.0.1"));
    Views views(rig.vm());
    const QWidget &s = views.sidebar;
    handlePendingEvents();

    EXPECT_EQ(textOf(s, "sidebarNetworkValue"), ssid);
    EXPECT_EQ(textOf(s, "sidebarAnnualNetwork"), ssid);
    EXPECT_EQ(textOf(s, "sidebarInterfaceBadge"), QStringLiteral("<i>eth0</i>"));
    EXPECT_EQ(plainToolTip(s.findChild<QWidget *>("sidebarAnnualTile")),
              QStringLiteral("Estimation annuelle pour « \u2068") + ssid + money("\u2069 » : 0 kWh et 0 €."));
    EXPECT_EQ(plainToolTip(&views.strip), QStringLiteral("Estimation annuelle pour « \u2068") + ssid +
                                              money("\u2069 » : 0 kWh, 0 € par an."));

    // The row cuts at its end, the tile in the middle; both keep the whole name.
    const QString row = s.findChild<FittingLabel *>("sidebarNetworkValue")->shownText();
    const QString tile = s.findChild<FittingLabel *>("sidebarAnnualNetwork")->shownText();
    // Both are isolated from the text around them.
    EXPECT_TRUE(row.endsWith(QStringLiteral("…\u2069"))) << row.toStdString();
    EXPECT_TRUE(row.startsWith(QStringLiteral("\u2068<b>Salon"))) << row.toStdString();
    EXPECT_TRUE(tile.contains(QStringLiteral("…")) && !tile.endsWith(QStringLiteral("…\u2069")))
        << tile.toStdString();
    EXPECT_TRUE(tile.endsWith(QStringLiteral("colonne\u2069"))) << tile.toStdString();
    // The labels stay whole beside a cut value.
    for (const QWidget *label : s.findChildren<FittingLabel *>()) {
        const auto *fitting = static_cast<const FittingLabel *>(label);
        if (fitting->style().elide == Qt::ElideNone && fitting->isVisibleTo(&s)) {
            EXPECT_EQ(fitting->shownText(), fitting->text()) << fitting->text().toStdString();
        }
    }
}

// A screen reader gets an outside name as it is drawn before any cut: controls and isolates inside the
// name by their code points, never the raw characters (nor with them deleted).
void expectSpokenAsDrawn(const FittingLabel *label)
{
    QAccessibleInterface *accessible =
        QAccessible::queryAccessibleInterface(const_cast<FittingLabel *>(label));
    ASSERT_TRUE(accessible);
    const QString spoken = accessible->text(QAccessible::Name);
    EXPECT_EQ(spoken, QVAccessible::spoken(text::isolatedName(text::Outside(label->text())).text()))
        << spoken.toStdString();
    for (const QChar c : spoken)
        EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            << spoken.toStdString();
}

// What the audit finds in the sidebar, but for markup that is a name's own text ("<b>%1</b> & co" is
// drawn as these characters, and read so).
QStringList auditProblems(const QWidget &sidebar, const QString &name)
{
    QStringList problems = AccessibilityAudit::problems(const_cast<QWidget *>(&sidebar));
    if (name.contains(QLatin1Char('<')))
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
    return problems;
}

// Every outside or user-given name in the sidebar and the strip: the SSID in the "Réseau" row, the
// annual line and both tool tips; the two largest consumers' names and the radar's label. Each shows on
// one line, controls visible, isolated so it cannot turn the text around it, cut with "…" in its room.
TEST_F(SidebarTest, HostileNamesShowIsolatedAndInReadingOrder)
{
    const QFont tipFont = QToolTip::font();
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        rig.wifi->ssid = name;
        emit rig.wifi->changed();
        Views views(rig.vm());
        const QWidget &s = views.sidebar;
        for (const char *label : {"sidebarNetworkValue", "sidebarAnnualNetwork"}) {
            const auto *fitting = s.findChild<FittingLabel *>(QLatin1String(label));
            ASSERT_TRUE(fitting) << label;
            const QString shown = fitting->shownText();
            EXPECT_TRUE(hostile::isIsolatedShownName(shown)) << label << " " << shown.toStdString();
            expectSpokenAsDrawn(fitting);
            EXPECT_LE(QFontMetricsF(FittingLabel::fit(fitting->text(), fitting->style(),
                                                      fitting->contentsRect().width())
                                        .font)
                          .horizontalAdvance(shown),
                      fitting->contentsRect().width() + 0.5)
                << label;
        }
        EXPECT_EQ(auditProblems(views.sidebar, name), QStringList());
        EXPECT_EQ(AccessibilityAudit::namesNotSpokenAsDrawn(&views.sidebar, {name}), QStringList());
        const QList<const QWidget *> tipped{s.findChild<QWidget *>("sidebarAnnualTile"), &views.strip};
        for (const QWidget *widget : tipped) {
            ASSERT_TRUE(widget);
            const QString tip = plainToolTip(widget);
            EXPECT_TRUE(tip.contains(QStringLiteral("« \u2068"))) << tip.toStdString();
            EXPECT_TRUE(hostile::drawnInReadingOrder(tip, tipFont)) << tip.toStdString();
        }
    }

    // The demonstration with its two largest consumers renamed.
    rig.vm().loadDemo();
    const QList<Device> top = rig.vm().topConsumers(2);
    ASSERT_EQ(top.size(), 2);
    const QList<QString> names = hostile::names();
    for (qsizetype i = 0; i + 1 < names.size(); i += 2) {
        rig.vm().rename(top[0].id(), names[i]);
        rig.vm().rename(top[1].id(), names[i + 1]);
        Views views(rig.vm());
        for (const char *row : {"sidebarTopConsumer0", "sidebarTopConsumer1"}) {
            const auto *rowWidget = views.sidebar.findChild<QWidget *>(QLatin1String(row));
            ASSERT_TRUE(rowWidget);
            const auto *label =
                rowWidget->findChild<FittingLabel *>(QStringLiteral("sidebarTopConsumerName"));
            ASSERT_TRUE(label);
            EXPECT_TRUE(hostile::isIsolatedShownName(label->shownText())) << label->shownText().toStdString();
            expectSpokenAsDrawn(label);
        }
        EXPECT_EQ(auditProblems(views.sidebar, names[i] + names[i + 1]), QStringList());
        EXPECT_EQ(AccessibilityAudit::namesNotSpokenAsDrawn(&views.sidebar, {names[i], names[i + 1]}),
                  QStringList());
    }
}

TEST_F(SidebarTest, RadarShowsEveryDeviceAndATapSelectsInTheWholeWindow)
{
    rig.vm().loadDemo();
    Views views(rig.vm());
    RadarScopeView *radar = views.sidebar.radar();
    ASSERT_TRUE(radar);
    EXPECT_EQ(radar->height(), NetworkSidebarView::radarHeight);
    EXPECT_EQ(radar->devices().size(), 10);
    rig.vm().setSearchText(QStringLiteral("Switch"));
    EXPECT_EQ(radar->devices().size(), 10);
    rig.vm().setSearchText(QString());

    const Device target = rig.vm().devices().at(3);
    QVClock::instance().advance(2000); // the dots have come in
    const auto centre = radar->dotCentre(target.id());
    ASSERT_TRUE(centre.has_value());
    QTest::mouseClick(radar, Qt::LeftButton, {}, centre->toPoint());
    EXPECT_EQ(rig.vm().selectedDeviceID(), std::optional<QString>(target.id()));
    EXPECT_EQ(radar->selectedDeviceID(), std::optional<QString>(target.id()));

    rig.vm().exitDemo();
    rig.discovery->setPhase(ScanPhase::probing(), 0.3);
    EXPECT_TRUE(radar->isScanning()); // the sweep of a running scan
}

TEST_F(SidebarTest, TariffChangesTheCostsAndToolTipsAtOnce)
{
    rig.vm().loadDemo();
    Views views(rig.vm());
    const QString watts = textOf(views.sidebar, "sidebarTotalWatts");
    const QString energy = textOf(views.strip, "energyMetricValue");
    rig.vm().setTariffPerKWh(0.5);
    EXPECT_EQ(textOf(views.sidebar, "sidebarMonthlyCost"), money("29,75 € / mois"));
    EXPECT_EQ(textOf(views.sidebar, "sidebarAnnualCost"), money("362 €"));
    EXPECT_EQ(textOf(views.strip, "costMetricValue"), money("29,75 €"));
    EXPECT_EQ(textOf(views.strip, "costMetricSubtitle"), money("tarif 0,500 €/kWh"));
    EXPECT_EQ(textOf(views.strip, "annualMetricValue"), money("362 €"));
    EXPECT_TRUE(plainToolTip(&views.strip).endsWith(money("723,88 kWh, 362 € par an.")));
    EXPECT_TRUE(plainToolTip(views.sidebar.findChild<QWidget *>("sidebarAnnualTile"))
                    .endsWith(money("kWh et 362 €.")));
    EXPECT_EQ(textOf(views.sidebar, "sidebarTotalWatts"), watts);
    EXPECT_EQ(textOf(views.strip, "energyMetricValue"), energy);
}

TEST_F(SidebarTest, CreditOpensAboutFromAnyPointOfItsLabel)
{
    Views views(rig.vm());
    auto *button = views.sidebar.findChild<QAbstractButton *>("sidebarCreditButton");
    ASSERT_TRUE(button);
    EXPECT_EQ(plainToolTip(button), QStringLiteral("À propos d'Ombrevalte"));
    QSignalSpy spy(&views.sidebar, &NetworkSidebarView::aboutRequested);
    const auto *name = button->findChild<QWidget *>("sidebarCreditName");
    // The first text, the gap before the name, and the name.
    const QPoint points[] = {QPoint(2, button->height() / 2), QPoint(name->x() - 2, button->height() / 2),
                             name->geometry().center()};
    for (const QPoint &point : points)
        QTest::mouseClick(button, Qt::LeftButton, {}, point);
    EXPECT_EQ(spy.count(), 3);
}

TEST_F(SidebarTest, ColumnScrollsWithoutABarAndKeepsTheCreditsAtTheFoot)
{
    rig.vm().loadDemo();
    Views views(rig.vm());
    QScrollArea *scroll = views.sidebar.scrollArea();
    const QWidget *credits = views.sidebar.findChild<QWidget *>("sidebarCredits");
    const QWidget *legend = views.sidebar.findChild<QWidget *>("sidebarTopConsumers");
    handlePendingEvents();
    // Tall: nothing to scroll, the credits sit at the foot.
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_GE(credits->mapTo(scroll->widget(), QPoint(0, credits->height())).y(),
              scroll->viewport()->height() - 16);

    // Short: the content scrolls, no bar shows, the credits follow the legend.
    views.setSidebarHeight(400);
    handlePendingEvents();
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const int gap = credits->mapTo(scroll->widget(), QPoint()).y() -
                    legend->mapTo(scroll->widget(), QPoint(0, legend->height())).y();
    EXPECT_GE(gap, 10);
}

TEST(SidebarPieces, ShareBarsStayWithinTheirTrack)
{
    const struct {
        double track;
        double share;
        double width;
    } cases[] = {
        {200, 1, 200},
        {200, 0.5, 100},
        {200, 0, 4},
        {200, 0.01, 4},
        {200, 1.5, 200},
        {200, -1, 4},
        {200, std::numeric_limits<double>::quiet_NaN(), 4},
        {200, std::numeric_limits<double>::infinity(), 4},
        {3, 1, 3},
        {0, 1, 0},
        {-10, 0.5, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.track << " " << c.share);
        EXPECT_DOUBLE_EQ(ShareBarBackground::barWidth(c.track, c.share), c.width);
    }
}

TEST(FigureTexts, CountsRangesTariffsAndLastScan)
{
    EXPECT_EQ(figuretexts::homeDevices(0), QStringLiteral("0 appareil maison"));
    EXPECT_EQ(figuretexts::homeDevices(1), QStringLiteral("1 appareil maison"));
    EXPECT_EQ(figuretexts::homeDevices(2), QStringLiteral("2 appareils maison"));
    EXPECT_EQ(figuretexts::sidebarRange(4.25, 1234), QStringLiteral("Fourchette 4,2 – 1\u202F234 W"));
    EXPECT_EQ(figuretexts::stripRange(0.5, 12), QStringLiteral("fourchette 0,5–12 W"));
    EXPECT_EQ(figuretexts::tariff(0.2), money("tarif 0,200 €/kWh"));

    const QDateTime at(QDate(2026, 3, 14), QTime(14, 5));
    EXPECT_EQ(figuretexts::lastScan(at, 4.2), QStringLiteral("14:05 · 4,2 s"));
    EXPECT_EQ(figuretexts::lastScan(at, 9.96), QStringLiteral("14:05 · 10,0 s"));
    EXPECT_EQ(figuretexts::lastScan(at, std::nullopt), std::nullopt);
    EXPECT_EQ(figuretexts::lastScan(std::nullopt, 4.2), std::nullopt);
    EXPECT_EQ(figuretexts::lastScan(at, std::numeric_limits<double>::quiet_NaN()), std::nullopt);
}

} // namespace
