#pragma once

#include "design/GlassPanel.h"

class FittingLabel;
class ChildrenButton;
class QScrollArea;
class RadarScopeView;
class RadarViewModel;
class SectionLabel;
class SidebarEnergyGroup;
class SidebarInterfaceRows;
class SidebarLegendGroup;
class SidebarScanStatus;

// The left column of the main window: a glass panel that sums up the network being looked at. From
// top to bottom: the kind of network with the interface's name, the radar (232 high), the scan's
// state, the network and interface rows, the estimated load and yearly projection, the power legend
// with the two largest consumers and, at the foot, the disclaimer and the credit, which asks for the
// About window. It scrolls without a scroll bar when the window is too short. Everything is read
// from the view model; the column changes only the selection (through the radar).
class NetworkSidebarView : public GlassPanel {
    Q_OBJECT
public:
    static constexpr int radarHeight = 232;

    explicit NetworkSidebarView(RadarViewModel &viewModel, QWidget *parent = nullptr);

    // Re-reads the view model; also called on every tick of the relative-time clock, so "il y a …"
    // keeps up without any other change.
    void refresh();

    QScrollArea *scrollArea() const { return m_scroll; }
    RadarScopeView *radar() const { return m_radar; }

signals:
    void aboutRequested();

private:
    QWidget *buildHeader(QWidget *parent);
    QWidget *buildRadar(QWidget *parent);
    QWidget *buildCredits(QWidget *parent);

    RadarViewModel &m_viewModel;
    QScrollArea *m_scroll;
    SectionLabel *m_wifiTitle;
    SectionLabel *m_localTitle;
    FittingLabel *m_interfaceBadge;
    RadarScopeView *m_radar;
    SidebarScanStatus *m_scanStatus;
    SidebarInterfaceRows *m_interfaceRows;
    SidebarEnergyGroup *m_energy;
    SidebarLegendGroup *m_legend;
};
