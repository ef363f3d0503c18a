#pragma once

#include "model/Device.h"

#include <QWidget>

#include <memory>
#include <optional>

class AuroraBackground;
class DashboardFooter;
class DashboardTopBar;
class DemoBanner;
class PreferencesBanner;
class DetailOverlay;
class DeviceAreaView;
class DeviceControlsBar;
class MetricsGridView;
class NetworkSidebarView;
class RadarViewModel;
class RelativeTimeTicker;
class Scheduler;

// The content of the main window: the drifting backdrop; a column of the top bar, the
// demonstration banner, the main content (the sidebar's place 306 wide, then the key figures'
// place, the controls and the device area) and the footer; and, over everything, the detail
// overlay of the selected device. It keeps only presentation state: the device being renamed.
// The settings popover and the Wi-Fi pill are attached from outside through the settings button
// and the Wi-Fi pill's place.
class DashboardView : public QWidget {
    Q_OBJECT
public:
    // The window's sizes (its minimum is kept by the window styling).
    static constexpr QSize minimumContentSize{1120, 720};
    static constexpr QSize defaultContentSize{1280, 840};
    static constexpr int sidebarWidth = 306;

    DashboardView(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QWidget *parent = nullptr);
    ~DashboardView() override;

    RadarViewModel &viewModel() const { return m_viewModel; }
    // The one clock of relative times; every view showing "il y a …" re-reads its text on its tick.
    RelativeTimeTicker &ticker() const { return *m_ticker; }
    // The top bar, whose places the application shell fills (Wi-Fi pill, update badge, settings).
    DashboardTopBar &topBar() const { return *m_topBar; }

    // Places other views fill (each has a layout without margins).
    QWidget *networkSidebarSlot() const { return m_sidebarSlot; }
    QWidget *metricsGridSlot() const { return m_metricsSlot; }
    QWidget *wifiPillSlot() const;
    QWidget *updateBadgeSlot() const;
    QWidget *settingsButton() const;

    // The device whose name is being edited, if any. Beginning opens the rename sheet over the
    // window; the sheet's save ends it with the name (none: back to the detected name), its cancel
    // with nothing.
    const std::optional<Device> &renameTarget() const { return m_renameTarget; }
    void beginRename(const Device &device);
    void endRename(std::optional<std::optional<QString>> savedName);

    // Re-reads the view model into every row.
    void refresh();
    // Closes the device's panel as its close button and the scrim do.
    void closeDetail();

    // One stop of the keyboard's Tab walk: a widget, or the card of the grid's device at `card` (built
    // when the walk reaches it).
    struct TabStop {
        QWidget *widget = nullptr;
        int card = -1;
        bool operator==(const TabStop &) const = default;
    };
    // The Tab walk in reading order: the top bar left to right, the demonstration banner, the sidebar,
    // the key figures, the controls, the cards row by row, then what else the device area and the footer
    // hold; while the device's panel is open, the panel's controls alone.
    QList<TabStop> tabStops() const;

signals:
    void aboutRequested();
    void helpRequested();
    void renameTargetChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void followDetail(bool wasOpen);

    RadarViewModel &m_viewModel;
    std::unique_ptr<RelativeTimeTicker> m_ticker;
    AuroraBackground *m_backdrop;
    QWidget *m_column;
    DashboardTopBar *m_topBar;
    DemoBanner *m_banner;
    PreferencesBanner *m_preferencesBanner;
    QWidget *m_sidebarSlot;
    QWidget *m_metricsSlot;
    DeviceControlsBar *m_controls;
    DeviceAreaView *m_area;
    DashboardFooter *m_footer;
    NetworkSidebarView *m_sidebar;
    MetricsGridView *m_metrics;
    DetailOverlay *m_overlay;
    std::optional<Device> m_renameTarget;
};
