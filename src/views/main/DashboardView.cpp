#include "views/main/DashboardView.h"

#include "design/QVShadowCaster.h"

#include "state/RadarViewModel.h"
#include "views/main/DashboardFooter.h"
#include "views/main/DashboardTopBar.h"
#include "views/main/DemoBanner.h"
#include "views/main/PreferencesBanner.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceControlsBar.h"
#include "views/main/DeviceCosts.h"
#include "views/main/MetricsGridView.h"
#include "views/main/NetworkSidebarView.h"
#include "views/main/RelativeTimeTicker.h"
#include "views/main/ShadowOverhang.h"
#include "views/devices/RadarScopeView.h"
#include "views/devices/RenameDeviceSheet.h"
#include "design/AuroraBackground.h"
#include "design/GlassPanel.h"
#include "design/QVClock.h"
#include "design/QVSheet.h"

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
    : QWidget(parent), viewModel_(viewModel), ticker_(std::make_unique<RelativeTimeTicker>(viewModel, std::move(scheduler)))
{
    setObjectName(QStringLiteral("dashboardView"));

    backdrop_ = new AuroraBackground(this);

    column_ = new QWidget(this);
    column_->setObjectName(QStringLiteral("dashboardColumn"));
    column_->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(column_);
    // 20 on the sides and at the top (the window manager draws the title bar), 13 at the bottom.
    column->setContentsMargins(20, 20, 20, 13);
    column->setSpacing(0);

    topBar_ = new DashboardTopBar(viewModel_, column_);
    topBar_->hostOverhangsIn(column_);
    column->addWidget(topBar_);

    banner_ = new DemoBanner(column_);
    column->addWidget(banner_);
    preferencesBanner_ = new PreferencesBanner(column_);
    column->addWidget(preferencesBanner_);

    auto *main = new QWidget(column_);
    main->setObjectName(QStringLiteral("mainContent"));
    main->setAttribute(Qt::WA_TranslucentBackground);
    auto *mainRow = new QHBoxLayout(main);
    mainRow->setContentsMargins(0, 14, 0, 0);
    mainRow->setSpacing(16);
    sidebarSlot_ = place("networkSidebarSlot", main);
    sidebarSlot_->setFixedWidth(sidebarWidth);
    mainRow->addWidget(sidebarSlot_);
    auto *right = new QVBoxLayout;
    right->setSpacing(12);
    metricsSlot_ = place("metricsGridSlot", main);
    metricsSlot_->setFixedHeight(MetricsGridView::stripHeight);
    right->addWidget(metricsSlot_);
    controls_ = new DeviceControlsBar(viewModel_, main);
    right->addWidget(controls_);
    area_ = new DeviceAreaView(viewModel_, main);
    right->addWidget(area_, 1);
    mainRow->addLayout(right, 1);
    column->addWidget(main, 1);

    footer_ = new DashboardFooter(viewModel_, column_);
    column->addWidget(footer_);

    // The glass panels of the sidebar and the key figures fill their places exactly; they live in the
    // column so their shadows hang over the surroundings instead of being cut at the row's edges.
    auto *sidebar = new NetworkSidebarView(viewModel_, column_);
    sidebar_ = sidebar;
    new ShadowOverhang(sidebar, sidebarSlot_, QMarginsF());
    auto *metrics = new MetricsGridView(viewModel_, column_);
    metrics_ = metrics;
    new ShadowOverhang(metrics, metricsSlot_, QMarginsF());
    // Their shadows fall beneath the cards and controls laid out after them, and a frame of a card
    // there repaints the card alone.
    for (auto *caster : column_->findChildren<QVShadowCaster *>(Qt::FindDirectChildrenOnly))
        caster->setStackedUnder(main);
    connect(ticker_.get(), &RelativeTimeTicker::tick, sidebar, &NetworkSidebarView::refresh);
    connect(sidebar, &NetworkSidebarView::aboutRequested, this, &DashboardView::aboutRequested);

    overlay_ = new DetailOverlay(this);
    // The radar turns beneath the scrim 20 times a second: the scrim leaves it out and the radar lays
    // the scrim's tint over itself, so its frames repaint the radar alone.
    if (auto *radar = sidebar->findChild<RadarScopeView *>(QStringLiteral("sidebarRadar")))
        overlay_->setHole(radar, [radar](const QColor &tint) { radar->setCoverTint(tint); });

    connect(&viewModel_, &RadarViewModel::changed, this, &DashboardView::refresh);
    connect(ticker_.get(), &RelativeTimeTicker::tick, topBar_, &DashboardTopBar::refresh);
    connect(topBar_, &DashboardTopBar::aboutRequested, this, &DashboardView::aboutRequested);
    connect(topBar_, &DashboardTopBar::helpRequested, this, &DashboardView::helpRequested);
    connect(banner_, &DemoBanner::exitRequested, this, [this] { viewModel_.exitDemo(); });
    connect(preferencesBanner_, &PreferencesBanner::dismissed, this, [this] { viewModel_.dismissPreferencesNotice(); });
    connect(area_, &DeviceAreaView::renameRequested, this, &DashboardView::beginRename);
    connect(overlay_, &DetailOverlay::closeRequested, this, &DashboardView::closeDetail);
    // Cards wholly behind the panel are not shown: their pulses stand still until it goes.
    connect(overlay_, &DetailOverlay::coverChanged, this, [this](const QRect &panel) {
        DeviceGridView *grid = area_->grid();
        grid->setCoveredRect(panel.isEmpty() ? QRect()
                                             : QRect(grid->viewport()->mapFromGlobal(overlay_->mapToGlobal(panel.topLeft())),
                                                     panel.size()));
    });
    connect(overlay_, &DetailOverlay::renameRequested, this, &DashboardView::beginRename);

    refresh();
}

DashboardView::~DashboardView() = default;

QWidget *DashboardView::wifiPillSlot() const
{
    return topBar_->wifiPillSlot();
}

QWidget *DashboardView::updateBadgeSlot() const
{
    return topBar_->updateBadgeSlot();
}

QWidget *DashboardView::settingsButton() const
{
    return topBar_->settingsButton();
}

void DashboardView::refresh()
{
    topBar_->refresh();
    banner_->setVisible(viewModel_.isDemo());
    preferencesBanner_->setNotice(viewModel_.preferencesNotice());
    controls_->refresh();
    area_->refresh();
    footer_->refresh();
    const std::optional<Device> selected = viewModel_.selectedDevice();
    const double watts = selected ? selected->power.averageWatts : 0.0;
    const bool wasOpen = overlay_->isPresenting();
    overlay_->present(selected, devicecosts::monthly(watts, viewModel_.tariffPerKWh()),
                      devicecosts::annual(watts, viewModel_.tariffPerKWh()));
    followDetail(wasOpen);
}

void DashboardView::beginRename(const Device &device)
{
    if (renameTarget_)
        return; // one sheet at a time
    renameTarget_ = device;
    auto *sheet = new RenameDeviceSheet(
        device, viewModel_.nameStore().name(DeviceNameStore::keyOf(device.host)),
        [this](const Device &, const std::optional<QString> &name) { endRename(std::optional<std::optional<QString>>(name)); },
        this, viewModel_.preferencesKept());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // Every other way out (cancel, Escape, the window manager) renames nothing.
    connect(sheet, &QDialog::rejected, this, [this] { endRename(std::nullopt); });
    emit renameTargetChanged();
    QVSheet::open(sheet);
}

void DashboardView::endRename(std::optional<std::optional<QString>> savedName)
{
    if (!renameTarget_)
        return;
    // The name goes under the host as it was when the sheet opened: a rescan meanwhile may have
    // emptied or rebuilt the device list, and the name must not be lost with it.
    const DiscoveredHost host = renameTarget_->host;
    renameTarget_.reset();
    if (savedName)
        viewModel_.rename(host, *savedName);
    emit renameTargetChanged();
}

void DashboardView::closeDetail()
{
    // The scrim and the panel's close button close with a spring of their own.
    const QVTransaction animated(QVAnimation::spring(0.36, 0.9));
    viewModel_.setSelectedDeviceID(std::nullopt);
}

void DashboardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    backdrop_->setGeometry(rect());
    column_->setGeometry(rect());
    overlay_->setGeometry(rect());
    overlay_->raise();
}
