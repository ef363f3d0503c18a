#pragma once

#include <QWidget>

class QVLabel;
class RadarViewModel;

// The status line at the bottom of the window, 24 high: "100 % local", the estimates disclaimer,
// and, with devices, their average confidence; "APERÇU" during the demonstration.
class DashboardFooter : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 24;

    explicit DashboardFooter(RadarViewModel &viewModel, QWidget *parent = nullptr);
    void refresh();

    static QString confidenceText(double averageConfidence);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RadarViewModel &viewModel_;
    QWidget *separator_;
    QWidget *confidenceSymbol_;
    QVLabel *confidenceText_;
    QVLabel *preview_;
};
