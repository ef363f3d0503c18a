#include "app/MainWindow.h"

#include "app/WindowRules.h"
#include "views/main/DashboardView.h"

MainWindow::MainWindow(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QWidget *parent)
    : QMainWindow(parent), dashboard_(new DashboardView(viewModel, std::move(scheduler), this))
{
    setObjectName(QLatin1String(windows::mainIdentifier));
    setCentralWidget(dashboard_);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    emit contentShown();
}
