#pragma once

#include "design/GlassPanel.h"

class FittingLabel;
class RadarViewModel;

// The strip of five key figures above the device grid: devices, power, energy over 30 days, cost
// per month and the yearly projection, each a tile with a label, a value and a subtitle, divided by
// fading hairlines. It covers every device, whatever the grid's search or filter, and computes
// nothing: each figure is a total of the view model.
class MetricsGridView : public GlassPanel {
    Q_OBJECT
public:
    static constexpr int stripHeight = 88;

    explicit MetricsGridView(RadarViewModel &viewModel, QWidget *parent = nullptr);
    void refresh();

    // One tile's parts; the objectNames are "<key>MetricValue", "<key>MetricUnit", "<key>MetricSubtitle".
    struct Tile {
        FittingLabel *value;
        FittingLabel *subtitle;
    };

    // The hairline between two tiles: 0.7 wide, 42 high, fading out at both ends.
    class Divider : public QWidget {
    public:
        explicit Divider(QWidget *parent = nullptr);
        static void paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme);

    protected:
        void paintEvent(QPaintEvent *event) override;
    };

private:
    Tile addTile(const char *key, const QString &label, const QString &symbol, const QVColor &tint,
                 const QString &unit);

    RadarViewModel &m_viewModel;
    Tile m_devices;
    Tile m_power;
    Tile m_energy;
    Tile m_cost;
    Tile m_annual;
};
