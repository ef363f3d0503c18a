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
    RadarViewModel &m_viewModel;
    QWidget *m_separator;
    QWidget *m_confidenceSymbol;
    QVLabel *m_confidenceText;
    QVLabel *m_preview;
};
