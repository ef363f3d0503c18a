#pragma once

#include <QWidget>

class FittingLabel;
class RadarViewModel;
class ShareBarBackground;

// The sidebar's energy group: the estimated load with its device count, monthly energy and cost and
// its range, then the mint tile of the yearly projection with its tool tip.
class SidebarEnergyGroup : public QWidget {
    Q_OBJECT
public:
    explicit SidebarEnergyGroup(QWidget *parent = nullptr);
    void refresh(const RadarViewModel &viewModel);

private:
    FittingLabel *m_count;
    FittingLabel *m_watts;
    FittingLabel *m_monthlyEnergy;
    FittingLabel *m_monthlyCost;
    FittingLabel *m_range;
    QWidget *m_annualTile;
    FittingLabel *m_annualCost;
    FittingLabel *m_annualEnergy;
    FittingLabel *m_annualNetwork;
};

// The sidebar's legend group: the power colour bar with "0 W", "35 W" and "80 W +", then the two
// devices of highest average power, each on a bar of its share of the total.
class SidebarLegendGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int topCount = 2;

    explicit SidebarLegendGroup(QWidget *parent = nullptr);
    void refresh(const RadarViewModel &viewModel);

private:
    struct ConsumerRow {
        ShareBarBackground *row;
        FittingLabel *name;
        FittingLabel *watts;
    };
    QWidget *m_topConsumers;
    ConsumerRow m_rows[topCount];
};
