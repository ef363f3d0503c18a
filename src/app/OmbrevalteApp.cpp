#include "app/OmbrevalteApp.h"

#include "app/AppearanceController.h"
#include "app/AuxiliaryWindows.h"
#include "app/FramePacing.h"
#include "app/MainWindow.h"
#include "app/MenuCommands.h"
#include "app/Snapshot.h"
#include "app/SystemColorScheme.h"
#include "app/TopBarPopovers.h"
#include "app/WindowGuard.h"
#include "app/WindowStyler.h"
#include "design/QVFocusOwner.h"
#include "design/QVKeyPress.h"
#include "state/AppAppearance.h"
#include "state/ConsoleText.h"
#include "state/LaunchArguments.h"
#include "state/ProgramLauncher.h"
#include "state/QtScheduler.h"
#include "state/RadarViewModel.h"
#include "updates/UpdateTrace.h"
#include "views/main/DashboardTopBar.h"
#include "views/main/DashboardView.h"
#include "views/updates/DownloadOpener.h"
#include "views/updates/UpdateSheetRouter.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QApplication>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

#include <cstdio>

OmbrevalteApp::OmbrevalteApp(Options options, QObject *parent)
    : QObject(parent), m_focus(std::make_unique<QVFocusOwner>()), m_arguments(std::move(options.arguments)),
      m_settings(options.settings), m_systemScheme(std::move(options.systemScheme)),
      m_appearance(std::make_shared<AppearanceController>(*m_settings, *m_systemScheme)),
      m_viewModel(std::move(options.viewModel)), m_updates(std::move(options.updates)),
      m_scheduler(options.scheduler ? std::move(options.scheduler) : std::make_shared<QtScheduler>()),
      m_launcher(options.launcher
                     ? std::move(options.launcher)
                     : std::make_shared<ProcessLauncher>(QProcessEnvironment::systemEnvironment())),
      m_auxiliary(std::make_unique<HelpAuxiliaryWindows>(m_appearance.get(), options.siteUrl, m_launcher)),
      m_styler(std::make_unique<WindowStyler>(m_appearance.get())), m_guard(std::make_unique<WindowGuard>())
{
    // The one owner of keyboard focus, handed to the kit before any window is made.
    QVFocusOwner::setCurrent(m_focus.get());
    // Every fixed-size window and every sheet, whichever view makes it.
    qApp->installEventFilter(m_guard.get());
    // A held key acts once, however the platform flags its repeats.
    QVHeldKeys::install();
    m_viewModel->setAppearanceApplier(m_appearance);
    m_mainWindow = std::make_unique<MainWindow>(*m_viewModel, m_scheduler);
    m_menus = std::make_unique<MenuCommands>(*m_mainWindow->menuBar(), *m_viewModel, *m_updates, *m_auxiliary,
                                             options.siteUrl, [this] { showMainWindow(); });
    m_auxiliary->shareActions(m_menus->windowWideActions());
    DashboardTopBar &bar = m_mainWindow->dashboard().topBar();
    m_topBar = std::make_unique<TopBarPopovers>(*m_mainWindow,
                                                TopBarPlaces{bar.wifiPillSlot(), bar.settingsButton()},
                                                *m_viewModel, *m_updates, *m_auxiliary);
    connect(this, &OmbrevalteApp::openSettingsRequested, m_topBar.get(),
            [topBar = m_topBar.get()] { topBar->openSettings(PopoverFrame::Opening::byProgram); });
    connect(m_mainWindow.get(), &MainWindow::contentShown, m_viewModel.get(),
            &RadarViewModel::applyLaunchArguments);
    connect(m_mainWindow.get(), &MainWindow::contentShown, this, &OmbrevalteApp::scheduleLaunchUpdateCheck);
    DashboardView &dashboard = m_mainWindow->dashboard();
    connect(&dashboard, &DashboardView::aboutRequested, this, [this] { m_auxiliary->showAbout(); });
    connect(&dashboard, &DashboardView::helpRequested, this, [this] { m_auxiliary->showHelp(); });
    // Escape closes the panel as its own close button does.
    m_menus->setCloseDetail([&dashboard] { dashboard.closeDetail(); });
    setUpUpdateSheets();
    // Styling repeats whenever the application becomes active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_styler->configureWindows();
    });
}

OmbrevalteApp::~OmbrevalteApp()
{
    // Windows go before the view model they read.
    m_topBar.reset();
    m_menus.reset();
    m_mainWindow.reset();
    m_auxiliary.reset();
}

void OmbrevalteApp::launch()
{
    m_appearance->applyAtLaunch(m_arguments);
    // Sized and placed before it is mapped: shown first at Qt's own guess, a small window, it would be
    // stretched a turn later and show a white expanse around a miniature layout until the repaint at
    // the new size reaches the screen, which at a high scale takes long.
    m_styler->configure(m_mainWindow.get());
    m_mainWindow->show();
    FramePacing::install(m_mainWindow.get());
    m_mainWindow->activateWindow();
    QTimer::singleShot(0, this, [this] { m_styler->configureWindows(); });
    QTimer::singleShot(250, this, [this] { m_styler->configureWindows(); });
    scheduleSnapshotIfRequested();
    showAuxiliaryIfRequested();
}

// A main window the user closed (it is only hidden) or minimised comes back as it was.
void OmbrevalteApp::showMainWindow()
{
    if (m_mainWindow->isMinimized())
        m_mainWindow->showNormal();
    else
        m_mainWindow->show();
    m_mainWindow->raise();
    m_mainWindow->activateWindow();
}

// Pending offers and notices go to the sheet over the main window when its content is shown and
// whenever they change; the top bar's place for the badge gets the badge.
void OmbrevalteApp::setUpUpdateSheets()
{
    UpdateWindowPresenter::Dependencies deps;
    deps.scheduler = m_scheduler;
    deps.opener = std::make_shared<DesktopDownloadOpener>(m_launcher);
    deps.trace = [updates = m_updates.get()](const QString &message) {
        updates->writeTrace(ombrevalte::updates::windowTracePrefix, message);
    };
    m_updatePresenter = std::make_unique<UpdateWindowPresenter>(std::move(deps));
    m_updateRouter = std::make_unique<UpdateSheetRouter>(*m_updates, *m_updatePresenter);
    connect(m_mainWindow.get(), &MainWindow::contentShown, m_updateRouter.get(), &UpdateSheetRouter::drain);
    if (QWidget *place = m_mainWindow->dashboard().topBar().updateBadgeSlot())
        new UpdateBadgePlace(*m_updateRouter, place);
}

// Every appearance schedules the check; the checker acts on the first one only, so the check
// happens once per process however often the window is shown again.
void OmbrevalteApp::scheduleLaunchUpdateCheck()
{
    m_scheduler->schedule(std::chrono::milliseconds(launch::launchUpdateCheckDelayMs), m_mainWindow.get(),
                          [updates = m_updates.get()] { updates->checkAtLaunch(); });
}

void OmbrevalteApp::scheduleSnapshotIfRequested()
{
    const auto request = launch::snapshotRequest(m_arguments);
    if (!request)
        return;
    const auto word = launch::optionValue(m_arguments, QStringLiteral("--snapshot-window"));
    QTimer::singleShot(
        std::chrono::milliseconds(qint64(request->delaySeconds * 1000)), this, [path = request->path, word] {
            const snapshot::Result result = snapshot::capture(path, word);
            switch (result.outcome) {
            case snapshot::Outcome::written:
                console::printLine(QStringLiteral("Ombrevalte snapshot: ") + console::safe(path));
                QCoreApplication::exit(0);
                break;
            case snapshot::Outcome::failed:
                console::printErrorLine(QStringLiteral("Ombrevalte : impossible d'écrire l'image ") +
                                        console::safe(path) + QStringLiteral(" : ") + result.error);
                QCoreApplication::exit(1);
                break;
            case snapshot::Outcome::noWindow:
                QCoreApplication::exit(0);
                break;
            }
        });
}

void OmbrevalteApp::secondStart(const QStringList &arguments)
{
    showMainWindow();
    if (const auto chosen = appearance::fromLaunchArguments(arguments))
        m_appearance->apply(*chosen, false);
    if (launch::hasFlag(arguments, QStringLiteral("--demo"))) {
        if (!m_viewModel->isDemo())
            m_viewModel->loadDemo();
        if (const auto address = launch::selectedAddress(arguments))
            m_viewModel->setSelectedDeviceID(*address);
    } else if (launch::hasFlag(arguments, QStringLiteral("--scan"))) {
        m_viewModel->startScan();
    }
    showAuxiliary(launch::showAction(arguments));
}

void OmbrevalteApp::showAuxiliaryIfRequested()
{
    const launch::ShowAction action = launch::showAction(m_arguments);
    if (action == launch::ShowAction::none)
        return;
    QTimer::singleShot(launch::showDelayMs, this, [this, action] { showAuxiliary(action); });
}

void OmbrevalteApp::showAuxiliary(launch::ShowAction action)
{
    switch (action) {
    case launch::ShowAction::about:
        m_auxiliary->showAbout();
        break;
    case launch::ShowAction::help:
        m_auxiliary->showHelp();
        break;
    case launch::ShowAction::update:
        m_updates->checkManually();
        break;
    case launch::ShowAction::settings:
        emit openSettingsRequested();
        break;
    case launch::ShowAction::none:
        break;
    }
}
