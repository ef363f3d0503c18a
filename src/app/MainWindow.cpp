#include "app/MainWindow.h"

#include "app/WindowRules.h"
#include "design/QVModifiers.h"
#include "views/main/DashboardView.h"

#include <QScrollArea>

MainWindow::MainWindow(RadarViewModel &viewModel, std::shared_ptr<Scheduler> scheduler, QWidget *parent)
    : QMainWindow(parent), m_dashboard(new DashboardView(viewModel, std::move(scheduler)))
{
    setObjectName(QLatin1String(windows::mainIdentifier));
    // The dashboard keeps its smallest size; a window that a small screen holds smaller than that
    // shows it in a scrolling area rather than cut off.
    m_dashboard->setMinimumSize(windows::minimumSize.toSize());
    auto *area = new QScrollArea(this);
    area->setObjectName(QStringLiteral("dashboardScroll"));
    area->setFocusPolicy(Qt::NoFocus);
    area->setWidgetResizable(true);
    qvHideScrollBackground(area);
    qvSetScrollContent(area, m_dashboard);
    qvKeepFocusInSight(area);
    setCentralWidget(area);
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    emit contentShown();
}
