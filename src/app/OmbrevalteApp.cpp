#include "app/OmbrevalteApp.h"

#include "app/AppearanceController.h"
#include "app/AuxiliaryWindows.h"
#include "state/ConsoleText.h"
#include "state/LaunchArguments.h"
#include "app/FramePacing.h"
#include "app/MainWindow.h"
#include "views/main/DashboardTopBar.h"
#include "views/main/DashboardView.h"
#include "app/MenuCommands.h"
#include "state/QtScheduler.h"
#include "state/RadarViewModel.h"
#include "state/AppAppearance.h"
#include "app/Snapshot.h"
#include "app/SystemColorScheme.h"
#include "app/TopBarPopovers.h"
#include "app/WindowGuard.h"
#include "app/WindowStyler.h"
#include "design/QVFocusOwner.h"
#include "design/QVKeyPress.h"
#include "updates/UpdateTrace.h"
#include "state/ProgramLauncher.h"
#include "views/updates/DownloadOpener.h"
#include "views/updates/UpdateSheetRouter.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QApplication>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>

#include <cstdio>

OmbrevalteApp::OmbrevalteApp(Options options, QObject *parent)
    : QObject(parent), focus_(std::make_unique<QVFocusOwner>()), arguments_(std::move(options.arguments)), settings_(options.settings),
      systemScheme_(std::move(options.systemScheme)),
      appearance_(std::make_shared<AppearanceController>(*settings_, *systemScheme_)),
      viewModel_(std::move(options.viewModel)), updates_(std::move(options.updates)),
      scheduler_(options.scheduler ? std::move(options.scheduler) : std::make_shared<QtScheduler>()),
      launcher_(options.launcher ? std::move(options.launcher)
                                 : std::make_shared<ProcessLauncher>(QProcessEnvironment::systemEnvironment())),
      auxiliary_(std::make_unique<HelpAuxiliaryWindows>(appearance_.get(), options.siteUrl, launcher_)),
      styler_(std::make_unique<WindowStyler>(appearance_.get())), guard_(std::make_unique<WindowGuard>())
{
    // The one owner of keyboard focus, handed to the kit before any window is made.
    QVFocusOwner::setCurrent(focus_.get());
    // Every fixed-size window and every sheet, whichever view makes it.
    qApp->installEventFilter(guard_.get());
    // A held key acts once, however the platform flags its repeats.
    QVHeldKeys::install();
    viewModel_->setAppearanceApplier(appearance_);
    mainWindow_ = std::make_unique<MainWindow>(*viewModel_, scheduler_);
    menus_ = std::make_unique<MenuCommands>(*mainWindow_->menuBar(), *viewModel_, *updates_, *auxiliary_,
                                            options.siteUrl, [this] { showMainWindow(); });
    auxiliary_->shareActions(menus_->windowWideActions());
    DashboardTopBar &bar = mainWindow_->dashboard().topBar();
    topBar_ = std::make_unique<TopBarPopovers>(*mainWindow_, TopBarPlaces{bar.wifiPillSlot(), bar.settingsButton()},
                                               *viewModel_, *updates_, *auxiliary_);
    connect(this, &OmbrevalteApp::openSettingsRequested, topBar_.get(),
            [topBar = topBar_.get()] { topBar->openSettings(PopoverFrame::Opening::byProgram); });
    connect(mainWindow_.get(), &MainWindow::contentShown, viewModel_.get(),
            &RadarViewModel::applyLaunchArguments);
    connect(mainWindow_.get(), &MainWindow::contentShown, this, &OmbrevalteApp::scheduleLaunchUpdateCheck);
    DashboardView &dashboard = mainWindow_->dashboard();
    connect(&dashboard, &DashboardView::aboutRequested, this, [this] { auxiliary_->showAbout(); });
    connect(&dashboard, &DashboardView::helpRequested, this, [this] { auxiliary_->showHelp(); });
    // Escape closes the panel as its own close button does.
    menus_->setCloseDetail([&dashboard] { dashboard.closeDetail(); });
    setUpUpdateSheets();
    // Styling repeats whenever the application becomes active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            styler_->configureWindows();
    });
}

OmbrevalteApp::~OmbrevalteApp()
{
    // Windows go before the view model they read.
    topBar_.reset();
    menus_.reset();
    mainWindow_.reset();
    auxiliary_.reset();
}

void OmbrevalteApp::launch()
{
    appearance_->applyAtLaunch(arguments_);
    // Sized and placed before it is mapped: shown first at Qt's own guess, a small window, it would be
    // stretched a turn later and show a white expanse around a miniature layout until the repaint at
    // the new size reaches the screen, which at a high scale takes long.
    styler_->configure(mainWindow_.get());
    mainWindow_->show();
    FramePacing::install(mainWindow_.get());
    mainWindow_->activateWindow();
    QTimer::singleShot(0, this, [this] { styler_->configureWindows(); });
    QTimer::singleShot(250, this, [this] { styler_->configureWindows(); });
    scheduleSnapshotIfRequested();
    showAuxiliaryIfRequested();
}

// A main window the user closed (it is only hidden) or minimised comes back as it was.
void OmbrevalteApp::showMainWindow()
{
    if (mainWindow_->isMinimized())
        mainWindow_->showNormal();
    else
        mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

// Pending offers and notices go to the sheet over the main window when its content is shown and
// whenever they change; the top bar's place for the badge gets the badge.
void OmbrevalteApp::setUpUpdateSheets()
{
    UpdateWindowPresenter::Dependencies deps;
    deps.scheduler = scheduler_;
    deps.opener = std::make_shared<DesktopDownloadOpener>(launcher_);
    deps.trace = [updates = updates_.get()](const QString &message) {
        updates->writeTrace(ombrevalte::updates::windowTracePrefix, message);
    };
    updatePresenter_ = std::make_unique<UpdateWindowPresenter>(std::move(deps));
    updateRouter_ = std::make_unique<UpdateSheetRouter>(*updates_, *updatePresenter_);
    connect(mainWindow_.get(), &MainWindow::contentShown, updateRouter_.get(), &UpdateSheetRouter::drain);
    if (QWidget *place = mainWindow_->dashboard().topBar().updateBadgeSlot())
        new UpdateBadgePlace(*updateRouter_, place);
}

// Every appearance schedules the check; the checker acts on the first one only, so the check
// happens once per process however often the window is shown again.
void OmbrevalteApp::scheduleLaunchUpdateCheck()
{
    scheduler_->schedule(std::chrono::milliseconds(launch::launchUpdateCheckDelayMs), mainWindow_.get(),
                         [updates = updates_.get()] { updates->checkAtLaunch(); });
}

void OmbrevalteApp::scheduleSnapshotIfRequested()
{
    const auto request = launch::snapshotRequest(arguments_);
    if (!request)
        return;
    const auto word = launch::optionValue(arguments_, QStringLiteral("--snapshot-window"));
    QTimer::singleShot(std::chrono::milliseconds(qint64(request->delaySeconds * 1000)), this, [path = request->path, word] {
        const snapshot::Result result = snapshot::capture(path, word);
        switch (result.outcome) {
        case snapshot::Outcome::written:
            console::printLine(QStringLiteral("Ombrevalte snapshot: ") + console::safe(path));
            QCoreApplication::exit(0);
            break;
        case snapshot::Outcome::failed:
            console::printErrorLine(QStringLiteral("Ombrevalte : impossible d'écrire l'image ") + console::safe(path)
                                    + QStringLiteral(" : ") + result.error);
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
        appearance_->apply(*chosen, false);
    if (launch::hasFlag(arguments, QStringLiteral("--demo"))) {
        if (!viewModel_->isDemo())
            viewModel_->loadDemo();
        if (const auto address = launch::selectedAddress(arguments))
            viewModel_->setSelectedDeviceID(*address);
    } else if (launch::hasFlag(arguments, QStringLiteral("--scan"))) {
        viewModel_->startScan();
    }
    showAuxiliary(launch::showAction(arguments));
}

void OmbrevalteApp::showAuxiliaryIfRequested()
{
    const launch::ShowAction action = launch::showAction(arguments_);
    if (action == launch::ShowAction::none)
        return;
    QTimer::singleShot(launch::showDelayMs, this, [this, action] { showAuxiliary(action); });
}

void OmbrevalteApp::showAuxiliary(launch::ShowAction action)
{
    switch (action) {
    case launch::ShowAction::about:
        auxiliary_->showAbout();
        break;
    case launch::ShowAction::help:
        auxiliary_->showHelp();
        break;
    case launch::ShowAction::update:
        updates_->checkManually();
        break;
    case launch::ShowAction::settings:
        emit openSettingsRequested();
        break;
    case launch::ShowAction::none:
        break;
    }
}
