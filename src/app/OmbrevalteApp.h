#pragma once

#include <QObject>
#include <QStringList>
#include <QUrl>

#include <memory>

class AppearanceController;
class AuxiliaryWindows;
class ColorSchemeSource;
class TopBarPopovers;
class MainWindow;
class MenuCommands;
class ProgramLauncher;
class QVFocusOwner;
class QSettings;
class RadarViewModel;
class Scheduler;
class UpdateService;
class UpdateSheetRouter;
class UpdateWindowPresenter;
class WindowGuard;
class WindowStyler;
namespace launch {
enum class ShowAction;
}

// The application: owns the one view model, the main window with its menus, the appearance and the
// auxiliary windows, and runs the launch sequence (appearance, window styling, --snapshot, --show, and
// the launch update check after the main window's content appears).
class OmbrevalteApp : public QObject {
    Q_OBJECT
public:
    struct Options {
        QStringList arguments;
        QSettings *settings = nullptr; // the user's preferences; outlives the application
        std::unique_ptr<ColorSchemeSource> systemScheme;
        std::unique_ptr<RadarViewModel> viewModel; // built over the same preferences
        std::unique_ptr<UpdateService> updates;
        std::shared_ptr<Scheduler> scheduler; // delayed work; the main loop's timers when none
        QUrl siteUrl;
        // Starts the browser and any other program; one with this process's environment when none.
        std::shared_ptr<ProgramLauncher> launcher;
    };

    explicit OmbrevalteApp(Options options, QObject *parent = nullptr);
    ~OmbrevalteApp() override;

    // Shows the main window and schedules the launch work. Call once the event loop is about to run.
    void launch();
    // Brings the main window forward: shown again after it was closed, restored when minimised.
    void showMainWindow();
    // Another start of the program in this session: its window comes forward, and the options that
    // ask for something to see (--demo with --select, --scan, --show, --appearance) act here; those
    // that set up a launch (update check, console logs) belong to the launch that already happened.
    void secondStart(const QStringList &arguments);

    RadarViewModel &viewModel() const { return *m_viewModel; }
    MainWindow &mainWindow() const { return *m_mainWindow; }
    AppearanceController &appearance() const { return *m_appearance; }
    UpdateService &updates() const { return *m_updates; }
    TopBarPopovers &topBar() const { return *m_topBar; }
    UpdateWindowPresenter &updatePresenter() const { return *m_updatePresenter; }

signals:
    // "qv.openSettings": the main window opens its settings.
    void openSettingsRequested();

private:
    void setUpUpdateSheets();
    void scheduleLaunchUpdateCheck();
    void scheduleSnapshotIfRequested();
    void showAuxiliaryIfRequested();
    void showAuxiliary(launch::ShowAction action);

    // First made, last gone: every window's controls reach it while they live.
    std::unique_ptr<QVFocusOwner> m_focus;
    QStringList m_arguments;
    QSettings *m_settings;
    std::unique_ptr<ColorSchemeSource> m_systemScheme;
    std::shared_ptr<AppearanceController> m_appearance;
    std::unique_ptr<RadarViewModel> m_viewModel;
    std::unique_ptr<UpdateService> m_updates;
    std::shared_ptr<Scheduler> m_scheduler;
    std::shared_ptr<ProgramLauncher> m_launcher;
    std::unique_ptr<AuxiliaryWindows> m_auxiliary;
    std::unique_ptr<WindowStyler> m_styler;
    std::unique_ptr<WindowGuard> m_guard;
    std::unique_ptr<MainWindow> m_mainWindow;
    std::unique_ptr<MenuCommands> m_menus;
    std::unique_ptr<TopBarPopovers> m_topBar;
    // After the main window: its sheet and badge go with it first.
    std::unique_ptr<UpdateWindowPresenter> m_updatePresenter;
    std::unique_ptr<UpdateSheetRouter> m_updateRouter;
};
