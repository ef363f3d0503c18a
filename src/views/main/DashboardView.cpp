#include "views/main/DashboardView.h"

#include "design/QVShadowCaster.h"

#include "design/AuroraBackground.h"
#include "design/GlassPanel.h"
#include "design/QVClock.h"
#include "design/QVSheet.h"
#include "state/RadarViewModel.h"
#include "views/devices/RadarScopeView.h"
#include "views/devices/RenameDeviceSheet.h"
#include "views/main/DashboardFooter.h"
#include "views/main/DashboardTopBar.h"
#include "views/main/DemoBanner.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceControlsBar.h"
#include "views/main/DeviceCosts.h"
#include "views/main/MetricsGridView.h"
#include "views/main/NetworkSidebarView.h"
#include "views/main/PreferencesBanner.h"
#include "views/main/RelativeTimeTicker.h"
#include "views/main/ShadowOverhang.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QWidget *place(const char *name, QWidget *parent)
{
    auto *slot = new QWidget(parent);
    slot->setObjectName(QLatin1String(name));
    slot->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(slot);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return slot;
}

} // namespace

DashboardView::DashboardView(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_ticker(std::make_unique<RelativeTimeTicker>(viewModel, std::move(scheduler)))
{
    setObjectName(QStringLiteral("dashboardView"));

    m_backdrop = new AuroraBackground(this);

    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("dashboardColumn"));
    m_column->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(m_column);
    // 20 on the sides and at the top (the window manager draws the title bar), 13 at the bottom.
    column->setContentsMargins(20, 20, 20, 13);
    column->setSpacing(0);

    m_topBar = new DashboardTopBar(m_viewModel, m_column);
    m_topBar->hostOverhangsIn(m_column);
    column->addWidget(m_topBar);

    m_banner = new DemoBanner(m_column);
    column->addWidget(m_banner);
    m_preferencesBanner = new PreferencesBanner(m_column);
    column->addWidget(m_preferencesBanner);

    auto *main = new QWidget(m_column);
    main->setObjectName(QStringLiteral("mainContent"));
    main->setAttribute(Qt::WA_TranslucentBackground);
    auto *mainRow = new QHBoxLayout(main);
    mainRow->setContentsMargins(0, 14, 0, 0);
    mainRow->setSpacing(16);
    m_sidebarSlot = place("networkSidebarSlot", main);
    m_sidebarSlot->setFixedWidth(sidebarWidth);
    mainRow->addWidget(m_sidebarSlot);
    auto *right = new QVBoxLayout;
    right->setSpacing(12);
    m_metricsSlot = place("metricsGridSlot", main);
    m_metricsSlot->setFixedHeight(MetricsGridView::stripHeight);
    right->addWidget(m_metricsSlot);
    m_controls = new DeviceControlsBar(m_viewModel, main);
    right->addWidget(m_controls);
    m_area = new DeviceAreaView(m_viewModel, main);
    right->addWidget(m_area, 1);
    mainRow->addLayout(right, 1);
    column->addWidget(main, 1);

    m_footer = new DashboardFooter(m_viewModel, m_column);
    column->addWidget(m_footer);

    // The glass panels of the sidebar and the key figures fill their places exactly; they live in the
    // column so their shadows hang over the surroundings instead of being cut at the row's edges.
    auto *sidebar = new NetworkSidebarView(m_viewModel, m_column);
    m_sidebar = sidebar;
    new ShadowOverhang(sidebar, m_sidebarSlot, QMarginsF());
    auto *metrics = new MetricsGridView(m_viewModel, m_column);
    m_metrics = metrics;
    new ShadowOverhang(metrics, m_metricsSlot, QMarginsF());
    // Their shadows fall beneath the cards and controls laid out after them, and a frame of a card
    // there repaints the card alone.
    for (auto *caster : m_column->findChildren<QVShadowCaster *>(Qt::FindDirectChildrenOnly))
        caster->setStackedUnder(main);
    connect(m_ticker.get(), &RelativeTimeTicker::tick, sidebar, &NetworkSidebarView::refresh);
    connect(sidebar, &NetworkSidebarView::aboutRequested, this, &DashboardView::aboutRequested);

    m_overlay = new DetailOverlay(this);
    // The radar turns beneath the scrim 20 times a second: the scrim leaves it out and the radar lays
    // the scrim's tint over itself, so its frames repaint the radar alone.
    if (auto *radar = sidebar->findChild<RadarScopeView *>(QStringLiteral("sidebarRadar")))
        m_overlay->setHole(radar, [radar](const QColor &tint) { radar->setCoverTint(tint); });

    connect(&m_viewModel, &RadarViewModel::changed, this, &DashboardView::refresh);
    connect(m_ticker.get(), &RelativeTimeTicker::tick, m_topBar, &DashboardTopBar::refresh);
    connect(m_topBar, &DashboardTopBar::aboutRequested, this, &DashboardView::aboutRequested);
    connect(m_topBar, &DashboardTopBar::helpRequested, this, &DashboardView::helpRequested);
    connect(m_banner, &DemoBanner::exitRequested, this, [this] { m_viewModel.exitDemo(); });
    connect(m_preferencesBanner, &PreferencesBanner::dismissed, this,
            [this] { m_viewModel.dismissPreferencesNotice(); });
    connect(m_area, &DeviceAreaView::renameRequested, this, &DashboardView::beginRename);
    connect(m_overlay, &DetailOverlay::closeRequested, this, &DashboardView::closeDetail);
    // Cards wholly behind the panel are not shown: their pulses stand still until it goes.
    connect(m_overlay, &DetailOverlay::coverChanged, this, [this](const QRect &panel) {
        DeviceGridView *grid = m_area->grid();
        grid->setCoveredRect(
            panel.isEmpty() ? QRect()
                            : QRect(grid->viewport()->mapFromGlobal(m_overlay->mapToGlobal(panel.topLeft())),
                                    panel.size()));
    });
    connect(m_overlay, &DetailOverlay::renameRequested, this, &DashboardView::beginRename);

    refresh();
}

DashboardView::~DashboardView() = default;

QWidget *DashboardView::wifiPillSlot() const
{
    return m_topBar->wifiPillSlot();
}

QWidget *DashboardView::updateBadgeSlot() const
{
    return m_topBar->updateBadgeSlot();
}

QWidget *DashboardView::settingsButton() const
{
    return m_topBar->settingsButton();
}

void DashboardView::refresh()
{
    m_topBar->refresh();
    m_banner->setVisible(m_viewModel.isDemo());
    m_preferencesBanner->setNotice(m_viewModel.preferencesNotice());
    m_controls->refresh();
    m_area->refresh();
    m_footer->refresh();
    const std::optional<Device> selected = m_viewModel.selectedDevice();
    const double watts = selected ? selected->power.averageWatts : 0.0;
    const bool wasOpen = m_overlay->isPresenting();
    m_overlay->present(selected, devicecosts::monthly(watts, m_viewModel.tariffPerKWh()),
                       devicecosts::annual(watts, m_viewModel.tariffPerKWh()));
    followDetail(wasOpen);
}

void DashboardView::beginRename(const Device &device)
{
    if (m_renameTarget)
        return; // one sheet at a time
    m_renameTarget = device;
    auto *sheet = new RenameDeviceSheet(
        device, m_viewModel.nameStore().name(DeviceNameStore::keyOf(device.host)),
        [this](const Device &, const std::optional<QString> &name) {
            endRename(std::optional<std::optional<QString>>(name));
        },
        this, m_viewModel.preferencesKept());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Every other way out (cancel, Escape, the window manager) renames nothing.
    connect(sheet, &QDialog::rejected, this, [this] { endRename(std::nullopt); });
    emit renameTargetChanged();
    QVSheet::open(sheet);
}

void DashboardView::endRename(std::optional<std::optional<QString>> savedName)
{
    if (!m_renameTarget)
        return;
    // The name goes under the host as it was when the sheet opened: a rescan meanwhile may have
    // emptied or rebuilt the device list, and the name must not be lost with it.
    const DiscoveredHost host = m_renameTarget->host;
    m_renameTarget.reset();
    if (savedName)
        m_viewModel.rename(host, *savedName);
    emit renameTargetChanged();
}

void DashboardView::closeDetail()
{
    // The scrim and the panel's close button close with a spring of their own.
    const QVTransaction animated(QVAnimation::spring(0.36, 0.9));
    m_viewModel.setSelectedDeviceID(std::nullopt);
}

void DashboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backdrop->setGeometry(rect());
    m_column->setGeometry(rect());
    m_overlay->setGeometry(rect());
    m_overlay->raise();
}
