// The help and About windows as the application hosts them: one of each, kept when closed, state
// and place surviving, appearance re-applied, no text field focused on show.
#include "AccessibilityAudit.h"
#include "PendingEvents.h"
#include "state/fakes/FakeProgramLauncher.h"

#include "app/AppearanceController.h"
#include "app/AuxiliaryWindows.h"
#include "app/SystemColorScheme.h"
#include "app/WindowGuard.h"
#include "design/QVAppearance.h"
#include "views/help/AboutView.h"
#include "views/help/HelpCenterView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AuxiliaryWindowsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QSettings settings{dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat};
    FixedColorScheme system{false};
    AppearanceController appearance{settings, system};
    std::shared_ptr<FakeProgramLauncher> launcher = std::make_shared<FakeProgramLauncher>();
    std::unique_ptr<HelpAuxiliaryWindows> windows = std::make_unique<HelpAuxiliaryWindows>(
        &appearance, QUrl(QStringLiteral("https://example.invalid/")), launcher);
    // The application's own rules for fixed-size windows, as the application installs them.
    WindowGuard guard;

    void SetUp() override { qApp->installEventFilter(&guard); }

    static QList<QWidget *> named(const char *identifier)
    {
        QList<QWidget *> found;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == QLatin1String(identifier))
                found.append(widget);
        }
        return found;
    }
    static QWidget *window(const char *identifier)
    {
        const QList<QWidget *> found = named(identifier);
        return found.isEmpty() ? nullptr : found.first();
    }
    void TearDown() override
    {
        windows.reset();
        qApp->removeEventFilter(&guard);
    }
};

} // namespace

// The site opens through the application's one launcher, by the desktop's handler.
TEST_F(AuxiliaryWindowsTest, TheSiteOpensThroughTheLauncher)
{
    windows->showAbout();
    ASSERT_EQ(named("qv.aux.about").size(), 1);
    auto *about = named("qv.aux.about").first()->findChild<AboutView *>();
    ASSERT_NE(about, nullptr);
    emit about->siteRequested();
    windows->openSite();
    const QStringList expected{QStringLiteral("xdg-open"), QStringLiteral("https://example.invalid/")};
    EXPECT_EQ(launcher->started, (QList<QStringList>{expected, expected}));
}

// Opening About, a screen reader reads its title and then, being told it is a dialog, the texts it
// shows of three words or more (as Orca reads a dialog's texts): the version and the tagline among them.
TEST_F(AuxiliaryWindowsTest, AboutIsADialogWhoseVersionAndTextAreReadAsItOpens)
{
    windows->showAbout();
    QWidget *about = window("qv.aux.about");
    ASSERT_TRUE(about);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    const QList<AccessibilityAudit::Node> nodes = AccessibilityAudit::walk(about);
    ASSERT_FALSE(nodes.isEmpty());
    EXPECT_EQ(nodes.first().role, QAccessible::Dialog);
    EXPECT_EQ(nodes.first().name, QStringLiteral("À propos d'Ombrevalte"));
    QStringList read;
    for (const AccessibilityAudit::Node &node : nodes)
        if (node.role == QAccessible::StaticText && node.name.split(u' ', Qt::SkipEmptyParts).size() >= 3)
            read << node.name;
    EXPECT_TRUE(std::any_of(read.cbegin(), read.cend(), [](const QString &t) {
        return t.startsWith(QStringLiteral("Version "));
    })) << read.join(u'|').toStdString();
    EXPECT_GE(read.size(), 3) << read.join(u'|').toStdString();
}

TEST_F(AuxiliaryWindowsTest, EachWindowIsBuiltOnceAtItsSize)
{
    const std::tuple<const char *, std::function<void()>, QSize, QSize> cases[] = {
        {"qv.aux.help", [this] { windows->showHelp(); }, QSize(1000, 720), QSize(880, 600)},
        {"qv.aux.about", [this] { windows->showAbout(); }, QSize(560, 640), QSize(560, 640)},
    };
    for (const auto &[identifier, show, size, minimum] : cases) {
        SCOPED_TRACE(identifier);
        show();
        show();
        ASSERT_EQ(named(identifier).size(), 1);
        QWidget *shown = window(identifier);
        EXPECT_TRUE(shown->isVisible());
        EXPECT_EQ(shown->size(), size);
        EXPECT_EQ(shown->minimumSize(), minimum);
        shown->close();
        EXPECT_FALSE(shown->isVisible());
        show();
        EXPECT_EQ(named(identifier).size(), 1);
        EXPECT_EQ(window(identifier), shown);
    }
    EXPECT_EQ(window("qv.aux.about")->maximumSize(), QSize(560, 640));
    EXPECT_FALSE(window("qv.aux.about")->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
}

TEST_F(AuxiliaryWindowsTest, ReopenedHelpKeepsSearchTopicAndPlaceWithoutFocusingTheField)
{
    windows->showHelp();
    QWidget *help = window("qv.aux.help");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    auto *view = help->findChild<HelpCenterView *>();
    auto *field = help->findChild<QLineEdit *>(QStringLiteral("helpSearchField"));
    handlePendingEvents(); // the window hands its focus out once shown
    EXPECT_NE(QApplication::focusWidget(), field);

    view->chooseTopic(HelpTopic::energy);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("kWh"));
    const QPoint centred = help->pos();
    help->move(centred + QPoint(137, 93));
    const QPoint place = help->pos();
    help->close();

    windows->showHelp();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    handlePendingEvents();
    // Where the reader left it (the offscreen platform may shift a frame by a pixel or two), not centred
    // again.
    EXPECT_LE((help->pos() - place).manhattanLength(), 4) << help->pos().x() << ',' << help->pos().y();
    EXPECT_EQ(view->query(), QStringLiteral("kWh"));
    EXPECT_EQ(view->selectedTopic(), HelpTopic::energy);
    EXPECT_EQ(field->text(), QStringLiteral("kWh"));
    EXPECT_NE(QApplication::focusWidget(), field);
    // Typing right after showing does not reach the field.
    QTest::keyClicks(QApplication::focusWidget() ? QApplication::focusWidget() : help, QStringLiteral("x"));
    EXPECT_EQ(view->query(), QStringLiteral("kWh"));
}

TEST_F(AuxiliaryWindowsTest, FermerAndHelpButtonLeaveTheOtherWindowsOpen)
{
    QWidget main;
    main.setObjectName(QStringLiteral("qv.main"));
    main.show();
    windows->showAbout();
    QWidget *about = window("qv.aux.about");
    main.activateWindow(); // the main window is the active one when Fermer is pressed
    about->findChild<QAbstractButton *>(QStringLiteral("aboutHelpButton"))->click();
    ASSERT_TRUE(window("qv.aux.help"));
    EXPECT_TRUE(window("qv.aux.help")->isVisible());
    EXPECT_TRUE(about->isVisible());
    about->findChild<QAbstractButton *>(QStringLiteral("aboutCloseButton"))->click();
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(window("qv.aux.help")->isVisible());
    // The help centre's About links bring the same About window back.
    window("qv.aux.help")->findChild<QAbstractButton *>(QStringLiteral("helpFooterAbout"))->click();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(named("qv.aux.about").size(), 1);
}

TEST_F(AuxiliaryWindowsTest, EachShowingTakesTheApplicationsAppearance)
{
    appearance.apply(AppAppearance::light, false);
    windows->showHelp();
    QWidget *help = window("qv.aux.help");
    EXPECT_EQ(QVAppearance::ownScheme(help), QVColorScheme::light);
    help->close();
    appearance.apply(AppAppearance::dark, false);
    QVAppearance::setWidgetScheme(help, QVColorScheme::light); // anything the hidden window was left with
    windows->showHelp();
    EXPECT_EQ(QVAppearance::ownScheme(help), QVColorScheme::dark);
    help->close();
    appearance.apply(AppAppearance::system, false);
    windows->showHelp();
    EXPECT_EQ(QVAppearance::ownScheme(help), std::nullopt);
}
