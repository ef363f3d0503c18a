// The application's windows as a user drives them: the update badge in the top bar, Escape in the
// search field, the menu shortcuts from every window, the way back to a closed main window, sizes.
#include "ApplicationFixture.h"
#include "PendingEvents.h"

#include "app/MainWindow.h"
#include "app/Snapshot.h"
#include "app/WindowRules.h"
#include "app/WindowStyler.h"
#include "design/QVSheet.h"
#include "state/RadarViewModel.h"
#include "views/main/DashboardView.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;
using ombrevalte::updates::UpdateOffer;
using ombrevalte::updates::UpdateOutcome;

namespace {

UpdateOffer offer()
{
    UpdateOffer o;
    o.id = QStringLiteral("ombrevalte-3.4.0");
    o.displayName = QStringLiteral("Ombrevalte");
    o.currentVersionText = QStringLiteral("1.0.0");
    o.latestVersionText = QStringLiteral("3.4.0");
    o.changelog = {QStringLiteral("Un")};
    o.downloadURL = QUrl(QStringLiteral("https://orvandel.test/ombrevalte-3.4.0.tar.gz"));
    return o;
}

class WindowBehaviourTest : public ApplicationTest {
public:
    MainWindow &launched(QStringList arguments = {"ombrevalte"})
    {
        OmbrevalteApp &application = make(std::move(arguments));
        application.launch();
        MainWindow &main = application.mainWindow();
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        return main;
    }
    QLineEdit *searchField() const
    {
        auto *search = app->mainWindow().findChild<QWidget *>(QStringLiteral("deviceSearch"));
        return search ? search->findChild<QLineEdit *>() : nullptr;
    }
    QWidget *activated(QWidget *window)
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        return window;
    }
    // Where a key pressed now lands: the active window's focused widget.
    static QWidget *keyTarget()
    {
        QWidget *window = QApplication::activeWindow();
        return window && window->focusWidget() ? window->focusWidget() : window;
    }
    QString sheetTitle() const
    {
        rig.scheduler->advance(0ms); // the presenter shows on its next turn
        QDialog *sheet = app->updatePresenter().activeSheet();
        return sheet && sheet->isVisible() ? sheet->windowTitle() : QStringLiteral("(aucune)");
    }
};

// The badge is seen, not only built: it has a size, it is shown in a shown slot, and a click brings the
// offer back after "Plus tard". An offer known before the window first shows gets its badge too.
TEST_F(WindowBehaviourTest, UpdateBadgeIsSeenAndReopensTheOffer)
{
    for (const bool beforeLaunch : {false, true}) {
        SCOPED_TRACE(beforeLaunch ? "offer known before the window shows" : "offer arrives while shown");
        make();
        if (beforeLaunch)
            updates->setOutcome(UpdateOutcome::available(offer()));
        app->launch();
        MainWindow &main = app->mainWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        QWidget *slot = main.dashboard().updateBadgeSlot();
        if (!beforeLaunch) {
            EXPECT_FALSE(slot->isVisible());
            updates->setOutcome(UpdateOutcome::available(offer()));
        }
        auto *badge = main.findChild<UpdateBadgeView *>();
        ASSERT_TRUE(badge);
        ASSERT_TRUE(QTest::qWaitFor([&] { return badge->isVisible(); }, 2000));
        EXPECT_TRUE(slot->isVisible());
        EXPECT_EQ(badge->size(), UpdateBadgeView::capsuleSize(offer()).toSize());
        EXPECT_TRUE(slot->rect().contains(badge->geometry()));
        EXPECT_EQ(main.childAt(badge->mapTo(&main, badge->rect().center())), badge);

        QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
        EXPECT_EQ(sheetTitle(), QStringLiteral("Mise à jour disponible"));
        app->updatePresenter().dismiss(); // "Plus tard"
        EXPECT_EQ(sheetTitle(), QStringLiteral("(aucune)"));
        QTest::mouseClick(badge, Qt::LeftButton, {}, badge->rect().center());
        EXPECT_EQ(sheetTitle(), QStringLiteral("Mise à jour disponible"));
        app->updatePresenter().dismiss();

        updates->setOutcome(UpdateOutcome::upToDate(QStringLiteral("3.4.0")));
        EXPECT_TRUE(QTest::qWaitFor([&] { return !slot->isVisible(); }, 1000));
        TearDown();
    }
}

// Every command the help window advertises answers its key wherever the user is: in the main
// window, typing in its search field, or reading the help or About window.
TEST_F(WindowBehaviourTest, MenuShortcutsWorkFromEveryWindow)
{
    struct Shortcut {
        const char *name;
        QKeyCombination keys;
        std::function<void(WindowBehaviourTest &)> arrange;
        std::function<bool(WindowBehaviourTest &)> done;
        bool showsMain;
    };
    const Shortcut shortcuts[] = {
        {"Ctrl+R",
         Qt::CTRL | Qt::Key_R,
         {},
         [](WindowBehaviourTest &t) { return t.rig.discovery->startCalls == 1; },
         true},
        {"Ctrl+.", Qt::CTRL | Qt::Key_Period, [](WindowBehaviourTest &t) { t.app->viewModel().startScan(); },
         [](WindowBehaviourTest &t) { return t.rig.discovery->stopCalls == 1; }, true},
        {"Ctrl+Maj+D",
         Qt::CTRL | Qt::SHIFT | Qt::Key_D,
         {},
         [](WindowBehaviourTest &t) { return t.app->viewModel().isDemo(); },
         true},
        {"Ctrl+?",
         Qt::CTRL | Qt::Key_Question,
         {},
         [](WindowBehaviourTest &t) {
             QWidget *help = t.window("qv.aux.help");
             return help && help->isVisible() && QApplication::activeWindow() == help;
         },
         false},
        {"Ctrl+Maj+U",
         Qt::CTRL | Qt::SHIFT | Qt::Key_U,
         {},
         [](WindowBehaviourTest &t) { return t.updates->manualChecks == 1; },
         true},
    };
    struct Place {
        const char *name;
        std::function<QWidget *(WindowBehaviourTest &)> focus;
    };
    const Place places[] = {
        {"main window", [](WindowBehaviourTest &t) { return static_cast<QWidget *>(&t.app->mainWindow()); }},
        {"search field",
         [](WindowBehaviourTest &t) {
             QLineEdit *field = t.searchField();
             field->setFocus(Qt::MouseFocusReason);
             return static_cast<QWidget *>(field);
         }},
        {"help window",
         [](WindowBehaviourTest &t) {
             QMetaObject::invokeMethod(t.app->mainWindow().findChild<QAction *>("action.help"), "trigger");
             return t.activated(t.window("qv.aux.help"));
         }},
        {"About window",
         [](WindowBehaviourTest &t) {
             QMetaObject::invokeMethod(t.app->mainWindow().findChild<QAction *>("action.about"), "trigger");
             return t.activated(t.window("qv.aux.about"));
         }},
    };
    for (const Place &place : places) {
        for (const Shortcut &shortcut : shortcuts) {
            SCOPED_TRACE(std::string(shortcut.name) + " in the " + place.name);
            launched();
            if (shortcut.arrange)
                shortcut.arrange(*this);
            QWidget *focused = place.focus(*this);
            ASSERT_TRUE(focused);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return QApplication::activeWindow() == focused->window(); }, 2000));
            QTest::keyClick(keyTarget(), shortcut.keys.key(), shortcut.keys.keyboardModifiers());
            EXPECT_TRUE(QTest::qWaitFor([&] { return shortcut.done(*this); }, 1000));
            if (shortcut.showsMain) {
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] { return QApplication::activeWindow() == &app->mainWindow(); }, 1000));
            }
            TearDown();
        }
    }
}

// The main window closed while the help window stays open: the application goes on (the help
// window is still one of its windows), and the help window's advertised keys bring the main
// window back with what they did.
TEST_F(WindowBehaviourTest, ClosingTheMainWindowLeavesAWayBack)
{
    MainWindow &main = launched();
    QMetaObject::invokeMethod(main.findChild<QAction *>("action.help"), "trigger");
    QWidget *help = window("qv.aux.help");
    ASSERT_TRUE(help);
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_TRUE(help->isVisible());
    activated(help);
    QTest::keyClick(keyTarget(), Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return main.isVisible() && QApplication::activeWindow() == &main; }, 2000));
    EXPECT_TRUE(app->viewModel().isDemo());
    EXPECT_TRUE(help->isVisible());
}

// One owner of Escape per window: the search field takes it while it holds text, then the window's
// "Fermer la fiche" command has it again.
TEST_F(WindowBehaviourTest, EscapeInTheSearchFieldClearsItFirst)
{
    for (const bool panelOpen : {false, true}) {
        SCOPED_TRACE(panelOpen ? "with the detail panel open" : "without a panel");
        launched({"ombrevalte", "--demo"});
        RadarViewModel &vm = app->viewModel();
        QLineEdit *field = searchField();
        ASSERT_TRUE(field);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("tv"));
        EXPECT_EQ(vm.searchText(), QStringLiteral("tv"));
        if (panelOpen)
            vm.setSelectedDeviceID(QStringLiteral("192.168.1.24"));

        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_EQ(field->text(), QString());
        EXPECT_EQ(vm.searchText(), QString());
        EXPECT_EQ(vm.selectedDeviceID().has_value(), panelOpen) << "the first Escape only empties the field";

        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(vm.selectedDeviceID().has_value()) << "the next one is the window's";
        TearDown();
    }
}

// The sizes are the dashboard's, below the window's menu bar.
TEST_F(WindowBehaviourTest, SizesApplyToTheContentBelowTheMenuBar)
{
    MainWindow &main = launched();
    ASSERT_TRUE(QTest::qWaitFor([&] { return main.windowTitle() == QLatin1String("Ombrevalte"); }, 2000));
    // The application styles its windows at once and again 0.25 s after the launch: past that pass.
    ASSERT_TRUE(timersDueWithinHaveRun(260));
    const int bar = main.menuBar()->height();
    ASSERT_GT(bar, 0);
    EXPECT_EQ(main.dashboard().size(), DashboardView::defaultContentSize);
    EXPECT_EQ(main.minimumSize(), DashboardView::minimumContentSize + QSize(0, bar));
    main.resize(main.minimumSize());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return main.dashboard().size() == DashboardView::minimumContentSize; }, 5000))
        << main.dashboard().width() << 'x' << main.dashboard().height();
}

} // namespace

// A sheet shown inside its window, as on Wayland, is what --snapshot-window names: the picture is the
// sheet's, not the whole window's with the sheet over it; with no word the main window is still chosen.
TEST(SnapshotOfASheet, ASheetInsideItsWindowIsTheWindowItsWordNames)
{
    QTemporaryDir dir;
    QWidget host;
    host.setObjectName(QLatin1String(windows::mainIdentifier));
    host.resize(700, 500);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    auto *sheet = new QDialog(&host);
    sheet->setObjectName(QLatin1String(windows::updateIdentifier));
    sheet->setFixedSize(300, 200);
    sheet->setWindowModality(Qt::WindowModal);
    QVSheet::open(sheet, QVSheet::Form::inWindow);
    ASSERT_FALSE(sheet->isWindow());
    ASSERT_TRUE(QTest::qWaitFor([&] { return sheet->isVisible(); }, 2000));

    const struct {
        std::optional<QString> word;
        QSize size;
    } cases[] = {{QStringLiteral("update"), sheet->size()},
                 {std::nullopt, host.size()},
                 {QStringLiteral("main"), host.size()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.word.value_or(QStringLiteral("(none)"))));
        const QString path = dir.filePath(QStringLiteral("shot.png"));
        ASSERT_EQ(snapshot::capture(path, c.word).outcome, snapshot::Outcome::written);
        const QImage shot(path);
        EXPECT_EQ(shot.size(), c.size * host.devicePixelRatioF());
    }
    sheet->reject();
}
