// The help and About windows from the keyboard: what Tab reaches and in which order, what Return
// presses, and the names and states a screen reader gets for the topics.
#include "AccessibilityAudit.h"
#include "HostileNames.h"
#include "KeyboardWalk.h"
#include "QtPrinters.h"

#include "views/help/AboutView.h"
#include "views/help/HelpCenterParts.h"
#include "views/help/HelpCenterView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A shown, active window holding one view, with the focus where the window gives it on opening.
template <typename View> struct Window {
    QWidget window;
    View *view;

    explicit Window(View *v) : view(v)
    {
        window.setWindowTitle(QStringLiteral("Fenêtre"));
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(view->minimumSizeHint().expandedTo(QSize(1000, 720)));
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus(Qt::OtherFocusReason);
    }
    template <typename T = QWidget> T *find(const QString &name) const
    {
        return view->template findChild<T *>(name);
    }
};

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("(aucune interface)");
}

bool accessiblySelected(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface && iface->state().selected;
}

const QStringList topicRows = {"helpTopicRow.all",     "helpTopicRow.start",  "helpTopicRow.wifi",
                               "helpTopicRow.devices", "helpTopicRow.energy", "helpTopicRow.privacy"};

} // namespace

TEST(HelpKeyboard, TabWalksTheTopicsTheLinksThenTheSearchAndTheFooter)
{
    Window help(new HelpCenterView);
    // The topics are one stop: the one shown.
    const QStringList round{"helpTopicRow.all", "helpSiteLink", "helpAboutLink", "helpSearchField",
                            "helpFooterAbout"};
    EXPECT_EQ(keyboardwalk::walk(&help.window, int(round.size()) * 2), round + round);
    // The arrow keys walk the topics, End and Home go to the last and the first.
    EXPECT_EQ(keyboardwalk::walk(&help.window, 1), QStringList{topicRows.first()});
    QStringList arrows{keyboardwalk::focusName()};
    for (int i = 1; i < topicRows.size(); ++i) {
        keyboardwalk::tap(&help.window, Qt::Key_Down);
        arrows << keyboardwalk::focusName();
    }
    EXPECT_EQ(arrows, topicRows);
    keyboardwalk::tap(&help.window, Qt::Key_Home);
    EXPECT_EQ(keyboardwalk::focusName(), topicRows.first());
    keyboardwalk::tap(&help.window, Qt::Key_End);
    EXPECT_EQ(keyboardwalk::focusName(), topicRows.last());
    // Shift+Tab walks back the same way, into the topics on the one left current.
    help.find<QWidget>(QStringLiteral("helpSearchField"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(keyboardwalk::walk(&help.window, 3, true),
              QStringList({"helpAboutLink", "helpSiteLink", "helpTopicRow.privacy"}));
    // A topic chosen with the pointer is where Tab comes into the topics.
    help.find<QWidget>(QStringLiteral("helpSiteLink"))->setFocus(Qt::TabFocusReason);
    help.find<QAbstractButton>(QStringLiteral("helpTopicRow.energy"))->click();
    EXPECT_EQ(keyboardwalk::walk(&help.window, 1, true), QStringList({"helpTopicRow.energy"}));

    // To screen readers the topics are a list, each at its place.
    QAccessibleInterface *wifi =
        QAccessible::queryAccessibleInterface(help.find<QWidget>(QStringLiteral("helpTopicRow.wifi")));
    QAccessibleInterface *list = wifi->parent();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->childCount(), int(topicRows.size()));
    EXPECT_EQ(list->indexOfChild(wifi), 2);
    // With a search that finds nothing, the reset button comes after the field and its clear button.
    help.view->setQuery(QStringLiteral("zzzz"));
    help.find<QWidget>(QStringLiteral("helpSearchField"))->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(keyboardwalk::walk(&help.window, 3),
              QStringList({"helpSearchClear", "helpShowAll", "helpFooterAbout"}));
}

TEST(HelpKeyboard, ReturnOrSpaceOnATopicChoosesItAndItReadsSelected)
{
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        Window help(new HelpCenterView);
        auto *wifi = help.find<HelpTopicRow>(QStringLiteral("helpTopicRow.wifi"));
        EXPECT_TRUE(accessiblySelected(help.find<QWidget>(QStringLiteral("helpTopicRow.all"))));
        EXPECT_FALSE(accessiblySelected(wifi));
        wifi->setFocus(Qt::TabFocusReason);
        keyboardwalk::hold(&help.window, key, 10);
        EXPECT_EQ(help.view->selectedTopic(), HelpTopic::wifi);
        EXPECT_TRUE(accessiblySelected(wifi));
        EXPECT_FALSE(accessiblySelected(help.find<QWidget>(QStringLiteral("helpTopicRow.all"))));
        EXPECT_EQ(keyboardwalk::focusName(), QStringLiteral("helpTopicRow.wifi"));
    }
}

TEST(HelpKeyboard, TopicNamesKeepTheirAmpersand)
{
    Window help(new HelpCenterView);
    const std::pair<const char *, const char *> names[] = {
        {"all", "Tout"},
        {"start", "Démarrage"},
        {"wifi", "Wi-Fi & réseau"},
        {"devices", "Appareils & noms"},
        {"energy", "Énergie & coûts"},
        {"privacy", "Confidentialité"},
    };
    for (const auto &[row, name] : names)
        EXPECT_EQ(accessibleName(help.find<QWidget>(QStringLiteral("helpTopicRow.") + row)),
                  QString::fromUtf8(name));
}

TEST(HelpKeyboard, TheSearchClearButtonIsReachedAfterTheFieldAndGivesTheFocusBack)
{
    Window help(new HelpCenterView);
    auto *field = help.find<QLineEdit>(QStringLiteral("helpSearchField"));
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(field, QStringLiteral("wifi"));
    EXPECT_EQ(keyboardwalk::walk(&help.window, 1), QStringList({"helpSearchClear"}));
    EXPECT_EQ(accessibleName(help.find<QWidget>(QStringLiteral("helpSearchClear"))),
              QStringLiteral("Effacer la recherche"));
    EXPECT_EQ(accessibleName(field), QStringLiteral("Rechercher dans l'aide"));
    keyboardwalk::tap(&help.window, Qt::Key_Space);
    EXPECT_EQ(help.view->query(), QString());
    EXPECT_EQ(keyboardwalk::focusName(), QStringLiteral("helpSearchField"));
}

TEST(AboutKeyboard, TabReachesTheLinkAndBothButtonsAndReturnPressesTheFocusedOne)
{
    Window about(new AboutView(QStringLiteral("exemple.test")));
    EXPECT_EQ(keyboardwalk::walk(&about.window, 4),
              QStringList({"aboutSiteLink", "aboutHelpButton", "aboutCloseButton", "aboutSiteLink"}));
    EXPECT_EQ(accessibleName(about.find<QWidget>(QStringLiteral("aboutHelpButton"))),
              QStringLiteral("Aide & FAQ"));
    EXPECT_EQ(accessibleName(about.find<QWidget>(QStringLiteral("aboutCloseButton"))),
              QStringLiteral("Fermer"));

    QSignalSpy help(about.view, &AboutView::helpRequested);
    QSignalSpy site(about.view, &AboutView::siteRequested);
    about.find<QWidget>(QStringLiteral("aboutHelpButton"))->setFocus(Qt::TabFocusReason);
    keyboardwalk::hold(&about.window, Qt::Key_Return, 10);
    EXPECT_EQ(help.count(), 1);
    EXPECT_TRUE(about.window.isVisible());
    about.find<QWidget>(QStringLiteral("aboutSiteLink"))->setFocus(Qt::TabFocusReason);
    keyboardwalk::tap(&about.window, Qt::Key_Return);
    EXPECT_EQ(site.count(), 1);
    EXPECT_TRUE(about.window.isVisible());
    about.find<QWidget>(QStringLiteral("aboutCloseButton"))->setFocus(Qt::TabFocusReason);
    keyboardwalk::tap(&about.window, Qt::Key_Return);
    EXPECT_FALSE(about.window.isVisible());
}

// What a screen reader finds in each window: every interactive element named, no markup, no "&" lost.
TEST(HelpKeyboard, ScreenReadersFindEveryControlOfHelpAndAboutNamed)
{
    {
        Window help(new HelpCenterView);
        help.view->setQuery(QStringLiteral("wifi")); // the clear button and the count show
        EXPECT_EQ(AccessibilityAudit::problems(&help.window), QStringList());
        help.view->setQuery(QStringLiteral("zzzz")); // the empty result and its reset button
        EXPECT_EQ(AccessibilityAudit::problems(&help.window), QStringList());
    }
    Window about(new AboutView(QStringLiteral("exemple.test")));
    const QList<AccessibilityAudit::Node> nodes = AccessibilityAudit::walk(&about.window);
    EXPECT_EQ(AccessibilityAudit::problems(nodes), QStringList())
        << AccessibilityAudit::describe(nodes).toStdString();
    // Nothing in it comes from outside: whatever it draws, it draws shown.
    EXPECT_EQ(AccessibilityAudit::namesNotSpokenAsDrawn(&about.window, hostile::names()), QStringList());
    const auto *title = AccessibilityAudit::find(nodes, about.find(QStringLiteral("aboutTitle")));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->name, QStringLiteral("Ombrevalte"));
}

// A search pasted with overrides, line breaks and invisible characters: the field shows them as marks
// in their places, the answer that finds nothing names the search isolated with its controls shown,
// and a screen reader gets the field, the count, the topics and that answer as they are drawn.
TEST(HelpKeyboard, ScreenReadersGetAPastedSearchAsDrawn)
{
    Window help(new HelpCenterView);
    auto *field = help.find<QLineEdit>(QStringLiteral("helpSearchField"));
    ASSERT_TRUE(field);
    const QList<QString> names = hostile::names();
    const auto audit = [&] {
        QStringList problems = AccessibilityAudit::problems(&help.window);
        // Markup that is a search's own text is drawn as these characters, and read so.
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        problems << AccessibilityAudit::namesNotSpokenAsDrawn(&help.window, names);
        return problems;
    };
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        field->insert(name);
        ASSERT_EQ(help.view->query(), name);
        ASSERT_TRUE(help.find<QWidget>(QStringLiteral("helpEmptyResults"))->isVisible());
        EXPECT_EQ(audit(), QStringList());
    }
    // Pasted around a word that finds answers: the count and the topics show.
    field->selectAll();
    field->insert(QStringLiteral("\u202Ewifi"));
    EXPECT_EQ(help.view->query(), QStringLiteral("\u202Ewifi"));
    EXPECT_EQ(audit(), QStringList());
    field->selectAll();
    field->insert(QStringLiteral("wifi"));
    ASSERT_TRUE(help.find<QWidget>(QStringLiteral("helpResultCount"))->isVisible());
    EXPECT_EQ(audit(), QStringList());
}
