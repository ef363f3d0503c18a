// The application object over fakes: menus and shortcuts, window styling, appearance, --show.
#include "ApplicationFixture.h"
#include "PopupReplay.h"
#include "QtPrinters.h"

#include "app/AppearanceController.h"
#include "app/AuxiliaryWindows.h"
#include "app/MainWindow.h"
#include "app/MenuCommands.h"
#include "app/OmbrevalteApp.h"
#include "app/SystemColorScheme.h"
#include "app/WindowStyler.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVCrossFade.h"
#include "design/QVDesktopSettings.h"
#include "design/fakes/FakeDesktopSettings.h"
#include "state/UpdateCheckerAdapter.h"
#include "updates/UpdateChecker.h"
#include "updates/fakes/FakeUpdateFeedSource.h"
#include "views/main/DashboardView.h"

#include "app/TopBarPopovers.h"
#include "views/main/PopoverFrame.h"
#include "views/main/SettingsPopover.h"
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

TEST_F(ApplicationTest, MenuTitlesAndLinuxShortcuts)
{
    make();
    struct Case {
        const char *action;
        const char *title;
        const char *shortcutText;
        QKeySequence keys;
    };
    const Case cases[] = {
        {"action.about", "À propos d'Ombrevalte", "", {}},
        {"action.checkUpdates", "Vérifier les mises à jour…", "Ctrl+Maj+U",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U)},
        {"action.help", "Aide Ombrevalte", "Ctrl+?", QKeySequence(Qt::CTRL | Qt::Key_Question)},
        {"action.faq", "FAQ illustrée", "", {}},
        {"action.site", "Site de Orvandel Pradeck", "", {}},
        {"action.scan", "Scanner le réseau", "Ctrl+R", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"action.stopScan", "Arrêter le scan", "Ctrl+.", QKeySequence(Qt::CTRL | Qt::Key_Period)},
        {"action.demo", "Charger la démonstration", "Ctrl+Maj+D",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
        {"action.clearFilters", "Effacer les filtres", "Ctrl+Maj+L",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L)},
        {"action.closeDetail", "Fermer la fiche", "Échap", QKeySequence(Qt::Key_Escape)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        QAction *a = action(c.action);
        ASSERT_TRUE(a);
        EXPECT_EQ(MenuCommands::title(a), QString::fromUtf8(c.title));
        EXPECT_EQ(MenuCommands::shortcutText(a), QString::fromUtf8(c.shortcutText));
        EXPECT_EQ(a->shortcut(), c.keys);
        EXPECT_FALSE(a->text().contains(QStringLiteral("⌘")));
    }
    QStringList menus;
    for (QAction *menu : app->mainWindow().menuBar()->actions())
        menus << menu->text();
    EXPECT_EQ(menus, (QStringList{"Ombrevalte", "Réseau", "Aide"}));
}

TEST_F(ApplicationTest, EnabledStatesFollowTheState)
{
    RadarViewModel &vm = make().viewModel();
    EXPECT_TRUE(action("action.scan")->isEnabled());
    EXPECT_FALSE(action("action.stopScan")->isEnabled());
    EXPECT_FALSE(action("action.clearFilters")->isEnabled());
    EXPECT_FALSE(action("action.closeDetail")->isEnabled());

    action("action.scan")->trigger();
    EXPECT_FALSE(action("action.scan")->isEnabled());
    EXPECT_TRUE(action("action.stopScan")->isEnabled());
    action("action.stopScan")->trigger();
    EXPECT_EQ(rig.discovery->stopCalls, 1);
    EXPECT_TRUE(action("action.scan")->isEnabled());

    // Demonstration: title flips, scanning stays possible and leaves it.
    action("action.demo")->trigger();
    EXPECT_TRUE(vm.isDemo());
    EXPECT_EQ(MenuCommands::title(action("action.demo")), QStringLiteral("Quitter la démonstration"));
    EXPECT_TRUE(action("action.scan")->isEnabled());
    EXPECT_FALSE(action("action.stopScan")->isEnabled());
    action("action.demo")->trigger();
    EXPECT_FALSE(vm.isDemo());
    EXPECT_EQ(MenuCommands::title(action("action.demo")), QStringLiteral("Charger la démonstration"));
    vm.loadDemo();
    action("action.scan")->trigger();
    EXPECT_FALSE(vm.isDemo());
    EXPECT_EQ(rig.discovery->startCalls, 2);

    // Filters: blank search does not count; clearing keeps sort and selection.
    vm.setSearchText(QStringLiteral("   "));
    EXPECT_FALSE(action("action.clearFilters")->isEnabled());
    vm.setSearchText(QStringLiteral("tv"));
    vm.setSortOption(DeviceSort::name);
    vm.setSelectedDeviceID(QStringLiteral("nowhere"));
    EXPECT_TRUE(action("action.clearFilters")->isEnabled());
    EXPECT_TRUE(action("action.closeDetail")->isEnabled()); // even for an id no device has
    action("action.clearFilters")->trigger();
    EXPECT_TRUE(vm.searchText().isEmpty());
    EXPECT_EQ(vm.sortOption(), DeviceSort::name);
    EXPECT_EQ(vm.selectedDeviceID(), QStringLiteral("nowhere"));
    vm.setSelectedFamily(DeviceFamily::other);
    EXPECT_TRUE(action("action.clearFilters")->isEnabled());
    action("action.clearFilters")->trigger();
    EXPECT_FALSE(vm.selectedFamily());
    action("action.closeDetail")->trigger();
    EXPECT_FALSE(vm.selectedDeviceID());

    // The update command is off while a check runs.
    updates->setChecking(true);
    EXPECT_FALSE(action("action.checkUpdates")->isEnabled());
    updates->setChecking(false);
    action("action.checkUpdates")->trigger();
    EXPECT_EQ(updates->manualChecks, 1);
}

TEST_F(ApplicationTest, StylingNamesAndSizesTheMainWindowOnce)
{
    OmbrevalteApp &application = make();
    MainWindow &main = application.mainWindow();
    // The size it is mapped at is the one its first frame is laid out for.
    QSize shownAt;
    QObject::connect(&main, &MainWindow::contentShown, &main, [&] {
        if (shownAt.isEmpty())
            shownAt = main.size();
    });
    application.launch();
    EXPECT_EQ(main.objectName(), QStringLiteral("qv.main")); // from its construction
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle() == QLatin1String("Ombrevalte"); }, 2000));
    // The sizes are the content's; the in-window menu bar comes on top.
    const QSize bar = WindowStyler::chromeAbove(&main);
    EXPECT_GT(bar.height(), 0);
    EXPECT_EQ(main.minimumSize(), QSize(1120, 720) + bar);
    EXPECT_EQ(main.size(), QSize(1280, 840) + bar);
    EXPECT_EQ(shownAt, main.size());

    // The user makes it as small as it goes: activation does not set it back.
    main.resize(main.minimumSize());
    WindowStyler styler(&application.appearance());
    styler.configureWindows();
    EXPECT_EQ(main.size(), QSize(1120, 720) + bar);

    // Auxiliary windows and windows that already have an identifier.
    QWidget help(nullptr, Qt::Window);
    help.setObjectName(QStringLiteral("qv.aux.help"));
    help.resize(400, 300);
    QWidget other(nullptr, Qt::Window);
    other.setObjectName(QStringLiteral("mine"));
    QWidget popup(nullptr, Qt::Popup);
    styler.configure(&help);
    styler.configure(&other);
    styler.configure(&popup);
    EXPECT_EQ(help.size(), QSize(400, 300));
    EXPECT_NE(help.windowTitle(), QStringLiteral("Ombrevalte"));
    EXPECT_EQ(other.objectName(), QStringLiteral("mine"));
    EXPECT_EQ(other.minimumSize(), QSize(1120, 720));
    EXPECT_TRUE(popup.objectName().isEmpty());
}

TEST_F(ApplicationTest, AppearanceAppliesStoresAndFollowsTheDesktop)
{
    rig.settings->setValue(appearance::preferenceKey, "light");
    OmbrevalteApp &application = make({"ombrevalte", "--appearance", "dark"});
    application.launch();
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::dark);
    EXPECT_EQ(rig.settings->value(appearance::preferenceKey).toString(), QStringLiteral("light"));

    application.viewModel().setAppearance(AppAppearance::system);
    EXPECT_EQ(rig.settings->value(appearance::preferenceKey).toString(), QStringLiteral("system"));
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::light);
    EXPECT_FALSE(QVAppearance::ownScheme(&application.mainWindow()));
    system->setDark(true);
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::dark);

    application.viewModel().setAppearance(AppAppearance::light);
    EXPECT_EQ(QVAppearance::ownScheme(&application.mainWindow()), QVColorScheme::light);
    system->setDark(false);
    system->setDark(true); // a forced choice ignores the desktop
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::light);
}

TEST_F(ApplicationTest, ShowOpensTheAuxiliaryWindowsAfterADelay)
{
    const std::pair<const char *, const char *> cases[] = {{"Aide", "qv.aux.help"},
                                                           {"à propos", "qv.aux.about"}};
    for (const auto &[word, identifier] : cases) {
        SCOPED_TRACE(word);
        make({"ombrevalte", "--show", word}).launch();
        EXPECT_FALSE(window(identifier) && window(identifier)->isVisible());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return window(identifier) && window(identifier)->isVisible(); }, 3000));
        TearDown();
    }
    OmbrevalteApp &application = make({"ombrevalte", "--show", "maj"});
    application.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return updates->manualChecks == 1; }, 3000));
    TearDown();
    OmbrevalteApp &withSettings = make({"ombrevalte", "--show", "reglages"});
    QSignalSpy spy(&withSettings, &OmbrevalteApp::openSettingsRequested);
    withSettings.launch();
    EXPECT_TRUE(spy.wait(3000));
    // The request opens the settings popover, once however often it comes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return withSettings.topBar().settingsPopover() != nullptr; }, 2000));
    PopoverFrame *popover = withSettings.topBar().settingsPopover();
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->windowType(), Qt::Popup);
    EXPECT_NE(popover->findChild<SettingsPopover *>(), nullptr);
    emit withSettings.openSettingsRequested();
    EXPECT_EQ(withSettings.topBar().settingsPopover(), popover);
    int settingsPopovers = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        settingsPopovers += window->isVisible() && window->windowType() == Qt::Popup &&
                            window->findChild<SettingsPopover *>() != nullptr;
    EXPECT_EQ(settingsPopovers, 1);
    popover->close();

    // The dashboard's own settings button opens it under itself.
    auto *button = withSettings.mainWindow().findChild<QAbstractButton *>(QStringLiteral("settingsButton"));
    ASSERT_NE(button, nullptr);
    button->click();
    ASSERT_TRUE(withSettings.topBar().settingsPopover());
    EXPECT_TRUE(withSettings.topBar().settingsPopover()->isVisible());
    EXPECT_GE(withSettings.topBar().settingsPopover()->y(),
              button->mapToGlobal(QPoint(0, button->height())).y());
}

TEST_F(ApplicationTest, LaunchOptionsApplyWhenTheMainWindowShows)
{
    OmbrevalteApp &application = make({"ombrevalte", "--demo", "--select=192.168.1.24"});
    EXPECT_FALSE(application.viewModel().isDemo());
    application.launch();
    EXPECT_TRUE(application.viewModel().isDemo());
    EXPECT_EQ(application.viewModel().selectedDeviceID(), QStringLiteral("192.168.1.24"));
    EXPECT_EQ(application.mainWindow().objectName(), QStringLiteral("qv.main"));
    auto *overlay = application.mainWindow().findChild<QWidget *>(QStringLiteral("detailOverlay"));
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(ApplicationTest, LaunchUpdateCheckRuns1200msAfterTheWindowShows)
{
    OmbrevalteApp &application = make();
    const size_t ticking = rig.scheduler->pendingCount(); // the relative-time ticker's beat
    application.launch();
    EXPECT_EQ(rig.scheduler->pendingCount(), ticking + 1);
    rig.scheduler->advance(1199ms);
    EXPECT_EQ(updates->launchChecks, 0);
    EXPECT_EQ(updates->manualChecks, 0);
    rig.scheduler->advance(1ms);
    EXPECT_EQ(updates->launchChecks, 1);
    EXPECT_EQ(rig.scheduler->pendingCount(), ticking);
}

// The real checker over an in-process feed: however often the window shows, one download at most,
// and none with --no-update-check.
TEST_F(ApplicationTest, ShowingTheWindowAgainChecksForUpdatesOnlyOnce)
{
    using namespace ombrevalte::updates;
    struct Case {
        QStringList arguments;
        qsizetype downloads;
        QStringList trace;
    };
    const QString url = QStringLiteral("http://127.0.0.1:9/ombrevalte-version.json");
    const QString prefix = QStringLiteral("Ombrevalte mise à jour : ");
    const QList<Case> cases = {
        {{"--update-url=" + url}, 1, {prefix + "vérification automatique : " + url}},
        {{"--update-url=" + url, "--no-update-check"},
         0,
         {prefix + "vérification automatique désactivée (--no-update-check)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const QStringList arguments = QStringList{"ombrevalte", "--update-log"} + c.arguments;
        auto feed = std::make_shared<FakeUpdateFeedSource>();
        feed->setHeld(true); // the download stays in flight: a second launch check would be traced
        QStringList trace;
        UpdateChecker checker(UpdateChecker::Dependencies{
            UpdateChannel(arguments), feed, 10s, [] { return QDateTime(QDate(2026, 12, 16), QTime(10, 5)); },
            [&trace](const QString &line) { trace << line; }});
        OmbrevalteApp &application = make(arguments, std::make_unique<UpdateCheckerAdapter>(checker));
        application.launch();
        rig.scheduler->advance(1200ms);
        EXPECT_EQ(feed->requestedURLs().size(), c.downloads);
        const size_t ticking = rig.scheduler->pendingCount(); // the relative-time ticker's beat
        application.mainWindow().hide();
        application.mainWindow().show();
        EXPECT_EQ(rig.scheduler->pendingCount(), ticking + 1);
        rig.scheduler->advance(1200ms);
        EXPECT_EQ(feed->requestedURLs().size(), c.downloads);
        EXPECT_EQ(trace, c.trace);
        feed->release();
        app.reset();
    }
}

TEST_F(ApplicationTest, DashboardReachesTheAuxiliaryWindows)
{
    OmbrevalteApp &application = make();
    application.launch();
    DashboardView &dashboard = application.mainWindow().dashboard();
    auto *help = dashboard.findChild<QAbstractButton *>(QStringLiteral("helpButton"));
    ASSERT_TRUE(help);
    help->click();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window("qv.aux.help") && window("qv.aux.help")->isVisible(); }, 2000));
    auto *brand = dashboard.findChild<QWidget *>(QStringLiteral("brand"));
    ASSERT_TRUE(brand);
    QTest::mouseClick(brand, Qt::LeftButton, {}, brand->rect().center());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return window("qv.aux.about") && window("qv.aux.about")->isVisible(); }, 2000));
}

// A widget that fills its background but may not paint one (a translucent widget that QScrollArea::setWidget
// made fill) counts as opaque to the repaint manager, which then never repaints what lies beneath it: on a
// real display, a partial repaint of its children draws their translucent pixels over the old ones.
TEST_F(ApplicationTest, NoWidgetClaimsABackgroundItNeverPaints)
{
    OmbrevalteApp &application = make({"ombrevalte", "--demo"});
    application.launch();
    DashboardView &dashboard = application.mainWindow().dashboard();
    dashboard.findChild<QAbstractButton *>(QStringLiteral("helpButton"))->click();
    auto *brand = dashboard.findChild<QWidget *>(QStringLiteral("brand"));
    QTest::mouseClick(brand, Qt::LeftButton, {}, brand->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return window("qv.aux.help") && window("qv.aux.about"); }, 2000));
    QStringList liars;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        QList<QWidget *> widgets = top->findChildren<QWidget *>();
        widgets << top;
        for (QWidget *w : std::as_const(widgets))
            if (w->autoFillBackground() && w->testAttribute(Qt::WA_NoSystemBackground))
                liars << w->objectName() + QLatin1Char('(') + QLatin1String(w->metaObject()->className()) +
                             QLatin1Char(')');
    }
    EXPECT_TRUE(liars.isEmpty()) << liars.join(QStringLiteral(", ")).toStdString();
}

// Escape belongs to the window's "Fermer la fiche" command: it closes the detail overlay.
TEST_F(ApplicationTest, EscapeClosesTheDetailOverlay)
{
    OmbrevalteApp &application = make({"ombrevalte", "--demo", "--select=192.168.1.24"});
    application.launch();
    application.mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&application.mainWindow()));
    ASSERT_TRUE(application.viewModel().selectedDeviceID());
    QTest::keyClick(&application.mainWindow(), Qt::Key_Escape);
    EXPECT_FALSE(application.viewModel().selectedDeviceID().has_value());
}

} // namespace

namespace {

TEST(SystemAppearance, DesktopPreferenceIsFollowedAndTheFallbackIgnoresOurOwnPalette)
{
    const QPalette original = QApplication::palette();
    auto desktop = std::make_unique<FakeDesktopSettings>();
    FakeDesktopSettings *fake = desktop.get();
    PortalColorScheme scheme(std::move(desktop));
    QSignalSpy changes(&scheme, &ColorSchemeSource::changed);
    const bool desktopPaletteDark = QVDesktopSettings::schemeFromPalette() == QVColorScheme::dark;

    // The application installing a dark palette of its own must not turn "system" dark.
    QPalette dark = original;
    dark.setColor(QPalette::Window, Qt::black);
    QApplication::setPalette(dark);
    EXPECT_EQ(scheme.prefersDark(), desktopPaletteDark);
    QApplication::setPalette(original);

    fake->setColorScheme(QVColorScheme::dark);
    EXPECT_TRUE(scheme.prefersDark());
    fake->setColorScheme(QVColorScheme::light);
    EXPECT_FALSE(scheme.prefersDark());
    EXPECT_EQ(changes.count(), 2);
}

TEST(SystemAppearance, PortalValuesAndSchemes)
{
    struct Case {
        AppAppearance choice;
        bool desktopDark;
        QVColorScheme scheme;
    };
    for (const Case &c : {Case{AppAppearance::system, true, QVColorScheme::dark},
                          Case{AppAppearance::system, false, QVColorScheme::light},
                          Case{AppAppearance::light, true, QVColorScheme::light},
                          Case{AppAppearance::dark, false, QVColorScheme::dark}})
        EXPECT_EQ(AppearanceController::schemeFor(c.choice, c.desktopDark), c.scheme);
}

} // namespace

namespace {

struct CountingWindows : AuxiliaryWindows {
    void showAbout() override { ++about; }
    void showHelp() override { ++help; }
    int about = 0;
    int help = 0;
};

// The top bar's settings button toggles the popover under it; the press on the button that closes
// the popup from outside does not open it again, however long the button is held down, and the link
// to a window opens it once the popover is gone. The button is handed over, whatever its name.
TEST(TopBarPopovers, SettingsButtonTogglesThePopoverUnderIt)
{
    ViewModelRig rig;
    rig.make();
    FakeUpdates updates;
    CountingWindows windows;
    QWidget window;
    window.resize(600, 300);
    auto *button = new QPushButton(QStringLiteral("Réglages"), &window);
    button->setGeometry(400, 20, 32, 32);
    window.show();
    TopBarPopovers topBar(window, TopBarPlaces{nullptr, button}, *rig.viewModel, updates, windows);

    button->click();
    QPointer<PopoverFrame> frame = topBar.settingsPopover();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_GE(frame->y(), button->mapToGlobal(QPoint(0, button->height())).y());
    // Closed, it opens again at the next click at once, however soon.
    button->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 1000));
    button->click();
    ASSERT_TRUE(topBar.settingsPopover());
    EXPECT_TRUE(topBar.settingsPopover()->isVisible()) << "a click right after closing did nothing";

    // The popup has the mouse: a press on the button reaches it first and only closes it. Qt hands
    // the press that closes a popup on to the widget beneath (where the platform replays it) unless
    // the popup says not to; then the button never sees it, however long it stays down.
    frame = topBar.settingsPopover();
    const QPoint onButton = button->mapToGlobal(button->rect().center());
    const PopupReplay replay(frame);
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {},
                      frame->windowHandle()->mapFromGlobal(onButton));
    EXPECT_EQ(replay.replays, std::optional(false)) << "the press goes on to the button";
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 1000));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {},
                        button->mapTo(&window, button->rect().center()));
    EXPECT_TRUE(!topBar.settingsPopover() || !topBar.settingsPopover()->isVisible()) << "opened again";
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      button->mapTo(&window, button->rect().center()));
    ASSERT_TRUE(topBar.settingsPopover());
    EXPECT_TRUE(topBar.settingsPopover()->isVisible());

    // A link closes the popover and opens its window once the popover is gone, not before.
    frame = topBar.settingsPopover();
    frame->findChild<QAbstractButton *>(QStringLiteral("aboutLink"))->click();
    EXPECT_EQ(windows.about, 0) << "opened while the popover was there";
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.isNull(); }, 5000));
    EXPECT_EQ(windows.about, 1) << "not opened once the popover was gone";
    EXPECT_EQ(windows.help, 0);
}

} // namespace

// An appearance chosen in the settings cross-fades the windows over 0.2 s; one set otherwise (the
// desktop, a launch option) shows at once, as does any change with reduced motion.
TEST_F(ApplicationTest, AnAppearanceChosenInTheSettingsCrossFadesTheWindows)
{
    OmbrevalteApp &application = make({"ombrevalte", "--appearance", "light"});
    application.launch();
    QWidget &main = application.mainWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.isVisible(); }, 3000));
    emit application.openSettingsRequested();
    ASSERT_TRUE(QTest::qWaitFor([&] { return application.topBar().settingsPopover() != nullptr; }, 2000));
    auto *dark = application.topBar().settingsPopover()->findChild<QAbstractButton *>(
        QStringLiteral("appearanceChip-dark"));
    ASSERT_TRUE(dark);
    QTest::mouseClick(dark, Qt::LeftButton, {}, dark->rect().center());
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::dark);
    QVCrossFade *fade = QVCrossFade::over(&main);
    ASSERT_NE(fade, nullptr);
    EXPECT_GT(fade->opacity(), 0.5);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return QVCrossFade::over(&main) == nullptr;
        },
        3000))
        << "gone once faded";

    application.viewModel().setAppearance(AppAppearance::light);
    EXPECT_EQ(QVCrossFade::over(&main), nullptr);
    QVClock::instance().setReduceMotion(true);
    {
        const QVTransaction asTheSettingsDo(QVAnimation::easeInOut(0.2));
        application.viewModel().setAppearance(AppAppearance::dark);
    }
    EXPECT_EQ(QVCrossFade::over(&main), nullptr);
    QVClock::instance().setReduceMotion(false);
}

namespace {

TEST_F(ApplicationTest, ASecondStartBringsTheWindowBackAndActsOnWhatItAsksToSee)
{
    OmbrevalteApp &application = make({"ombrevalte", "--no-update-check"});
    application.launch();
    application.mainWindow().close();
    ASSERT_FALSE(application.mainWindow().isVisible());

    application.secondStart({"ombrevalte", "--demo", "--select=192.168.1.24", "--show", "about",
                             "--appearance", "dark", "--log"});
    EXPECT_TRUE(application.mainWindow().isVisible());
    EXPECT_TRUE(application.viewModel().isDemo());
    EXPECT_EQ(application.viewModel().selectedDeviceID(), std::optional<QString>("192.168.1.24"));
    EXPECT_EQ(QVAppearance::instance().scheme(), QVColorScheme::dark);
    EXPECT_TRUE(window("qv.aux.about") && window("qv.aux.about")->isVisible());

    // A launcher's plain activation carries no arguments: it only raises the window.
    application.mainWindow().showMinimized();
    application.secondStart({});
    EXPECT_FALSE(application.mainWindow().isMinimized());
    EXPECT_TRUE(application.viewModel().isDemo());
}

} // namespace
