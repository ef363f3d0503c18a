#pragma once

#include <QMainWindow>

#include <memory>

class DashboardView;
class RadarViewModel;
class Scheduler;

// The main window: hosts the dashboard. It carries the identifier "qv.main" from its construction.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QWidget *parent = nullptr);

    DashboardView &dashboard() const { return *m_dashboard; }

signals:
    // The content is shown (the first time and after each re-show).
    void contentShown();

protected:
    void showEvent(QShowEvent *event) override;

private:
    DashboardView *m_dashboard;
};
