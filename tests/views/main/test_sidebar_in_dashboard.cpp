// The sidebar and the key-figure strip in the dashboard's places: their glass fills the places
// exactly, and the one relative-time clock moves the sidebar's "il y a …" with the status pill's.
#include "DashboardRig.h"
#include "QtPrinters.h"

#include "design/FittingLabel.h"
#include "views/main/MetricsGridView.h"
#include "views/main/NetworkSidebarView.h"
#include "views/main/StatusPill.h"

#include <QFontMetricsF>

#include <chrono>

using namespace std::chrono_literals;

namespace {

QString sidebarStatus(DashboardRig &rig)
{
    return rig.find(QStringLiteral("sidebarScanStatusText"))->property("text").toString();
}

TEST(SidebarInDashboard, GlassFillsThePlacesExactly)
{
    DashboardRig rig;
    const struct {
        const char *panel;
        const char *place;
    } pairs[] = {{"networkSidebar", "networkSidebarSlot"}, {"metricsGrid", "metricsGridSlot"}};
    for (const auto &[panelName, placeName] : pairs) {
        SCOPED_TRACE(panelName);
        auto *panel = rig.find<GlassPanel>(QString::fromLatin1(panelName));
        auto *place = rig.find(QString::fromLatin1(placeName));
        ASSERT_TRUE(panel && place);
        const QRectF glass = panel->glassRect().translated(panel->mapTo(rig.view.get(), QPoint(0, 0)));
        const QRectF slot(place->mapTo(rig.view.get(), QPoint(0, 0)), QSizeF(place->size()));
        EXPECT_EQ(glass.toAlignedRect(), slot.toRect());
    }
    EXPECT_EQ(rig.find(QStringLiteral("networkSidebar"))
                  ->findChild<QWidget *>(QStringLiteral("sidebarRadar"))
                  ->height(),
              NetworkSidebarView::radarHeight);
}

// Texts set after the window was first laid out (the demonstration loaded into a shown window) must
// still get the width they need, in the sidebar and the key-figure strip: a right-aligned figure in
// too narrow a place loses its first digits.
TEST(SidebarInDashboard, EveryDemonstrationTextFitsItsPlace)
{
    DashboardRig rig;
    rig.vm().loadDemo();
    rig.settle();
    auto *sidebar = rig.find(QStringLiteral("networkSidebarSlot"));
    ASSERT_TRUE(sidebar);
    EXPECT_EQ(sidebar->width(), 306);

    auto *monthly = rig.find<FittingLabel>(QStringLiteral("sidebarMonthlyEnergy"));
    ASSERT_TRUE(monthly);
    EXPECT_EQ(monthly->shownText(), QStringLiteral("59,5 kWh/mois"));
    int checked = 0;
    QList<FittingLabel *> labels = rig.find(QStringLiteral("networkSidebar"))->findChildren<FittingLabel *>();
    labels += rig.find(QStringLiteral("metricsGrid"))->findChildren<FittingLabel *>();
    for (const FittingLabel *label : labels) {
        if (!label->isVisibleTo(rig.view.get()) || label->text().isEmpty())
            continue;
        SCOPED_TRACE((label->objectName() + QLatin1Char(' ') + label->text()).toStdString());
        const double width = label->contentsRect().width();
        const FittingLabel::Fit fit = FittingLabel::fit(label->text(), label->style(), width);
        EXPECT_LE(QFontMetricsF(fit.font).horizontalAdvance(fit.text), width + 0.01);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST(SidebarInDashboard, OneTickMovesTheSidebarAndThePillTogether)
{
    DashboardRig rig;
    auto *pill = rig.find<StatusPill>(QStringLiteral("statusPill"));
    ASSERT_TRUE(pill);
    rig.vm().startScan();
    rig.discovery->setHosts({makeHost(QStringLiteral("192.168.1.10"))});
    rig.discovery->complete(rig.scheduler->now(), 2.0);
    EXPECT_EQ(sidebarStatus(rig), QStringLiteral("Scan terminé à l'instant"));
    // From here only the clock moves.
    const std::pair<std::chrono::milliseconds, const char *> steps[] = {
        {8s, "Dernier scan il y a 8 secondes"},
        {20s, "Dernier scan il y a 20 secondes"}, // the last tick came at 20 s
        {2min, "Dernier scan il y a 2 minutes"},
    };
    for (const auto &[step, text] : steps) {
        rig.scheduler->advance(step);
        EXPECT_EQ(sidebarStatus(rig), QString::fromUtf8(text));
        EXPECT_EQ(pill->text(), sidebarStatus(rig));
    }
}

TEST(SidebarInDashboard, CreditAsksTheWindowForAbout)
{
    DashboardRig rig;
    QSignalSpy spy(rig.view.get(), &DashboardView::aboutRequested);
    rig.click(QStringLiteral("sidebarCreditButton"));
    EXPECT_EQ(spy.count(), 1);
}

} // namespace
