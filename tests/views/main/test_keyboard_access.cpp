// The main window from the keyboard and through a screen reader's eyes: Tab in reading order, cards
// brought into sight, the device's panel taking and giving back the focus, names, roles and states.
#include "AccessibilityAudit.h"
#include "DashboardRig.h"
#include "DrawnText.h"
#include "HostileNames.h"

#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/QVFocusRing.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/DeviceDetailView.h"
#include "views/devices/RadarScopeView.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"

#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QScrollArea>

namespace {

// A demonstration in a window small enough that the grid scrolls, active so that focus is real.
struct KeyboardRig : DashboardRig {
    KeyboardRig() : DashboardRig(QSize(1180, 760))
    {
        vm().loadDemo();
        settle();
        QApplication::setActiveWindow(view.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(view.get());
    }

    DeviceGridView *grid() const { return find<DeviceAreaView>(QStringLiteral("deviceArea"))->grid(); }
    DetailOverlay *overlay() const { return find<DetailOverlay>(QStringLiteral("detailOverlay")); }

    QWidget *press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : view.get();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }

    // Which part of the window holds `w`, in reading order.
    int region(const QWidget *w) const
    {
        const char *parts[] = {"topBar", "demoBanner", "networkSidebar", "metricsGrid", "deviceControls"};
        for (int i = 0; i < 5; ++i) {
            const QWidget *part = find(QString::fromLatin1(parts[i]));
            if (part && (part == w || part->isAncestorOf(w)))
                return i;
        }
        if (w == find(QStringLiteral("scanButton")))
            return 0;
        if (qobject_cast<const DeviceCardView *>(w))
            return 5;
        return 6;
    }

    // Whether the card lies wholly within the grid's viewport.
    bool inSight(const QWidget *card) const
    {
        const QRect at(card->mapTo(grid()->viewport(), QPoint(0, 0)), card->size());
        return grid()->viewport()->rect().contains(at);
    }
};

QString describe(const QWidget *w)
{
    if (!w)
        return QStringLiteral("(rien)");
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('#') + w->objectName() +
           QStringLiteral(" « ") +
           QAccessible::queryAccessibleInterface(const_cast<QWidget *>(w))->text(QAccessible::Name) +
           QStringLiteral(" »");
}

} // namespace

TEST(KeyboardAccess, MainWindowTreeHasNamesAndNoMarkupWithTheDemonstrationAndThePanelOpen)
{
    KeyboardRig rig;
    ASSERT_EQ(rig.grid()->order().size(), 10);
    const auto check = [&](const char *when) {
        const QList<AccessibilityAudit::Node> nodes = AccessibilityAudit::walk(rig.view.get());
        const QStringList problems = AccessibilityAudit::problems(nodes);
        EXPECT_TRUE(problems.isEmpty()) << when << "\n"
                                        << problems.join(u'\n').toStdString() << "\n"
                                        << AccessibilityAudit::describe(nodes).toStdString();
        return nodes;
    };
    const QList<AccessibilityAudit::Node> nodes = check("grid");

    // Chips: checked, named with their counts; the sort button and the top bar's round buttons named.
    const auto *all = AccessibilityAudit::find(nodes, rig.find(QStringLiteral("chip.all")));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->name, QStringLiteral("Tous (10)"));
    EXPECT_TRUE(all->state.checked);
    const auto *sort = AccessibilityAudit::find(nodes, rig.find(QStringLiteral("sortButton")));
    ASSERT_NE(sort, nullptr);
    EXPECT_EQ(sort->name, QStringLiteral("Trier par : Puissance"));
    EXPECT_EQ(AccessibilityAudit::find(nodes, rig.find(QStringLiteral("helpButton")))->name,
              QStringLiteral("Aide et FAQ"));
    EXPECT_EQ(AccessibilityAudit::find(nodes, rig.find(QStringLiteral("settingsButton")))->name,
              QStringLiteral("Réglages"));
    // Decorations are not in the tree; the status pill's painted text is.
    EXPECT_EQ(AccessibilityAudit::find(nodes, rig.find(QStringLiteral("auroraBackground"))), nullptr);
    EXPECT_EQ(AccessibilityAudit::find(nodes, rig.find(QStringLiteral("brandMark"))), nullptr);

    // A card is an item of the grid's list whose press opens its panel, named by what it shows.
    QWidget *card = rig.grid()->cardFor(rig.grid()->order().first());
    ASSERT_TRUE(card);
    const auto *cardNode = AccessibilityAudit::find(nodes, card);
    ASSERT_NE(cardNode, nullptr);
    EXPECT_EQ(cardNode->role, QAccessible::ListItem);
    EXPECT_TRUE(cardNode->name.contains(QStringLiteral("Marque"))) << cardNode->name.toStdString();
    EXPECT_TRUE(cardNode->name.contains(QStringLiteral("watts"))) << cardNode->name.toStdString();
    ASSERT_TRUE(cardNode->actions.contains(QAccessibleActionInterface::pressAction()));
    QAccessible::queryAccessibleInterface(card)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    rig.settle();
    ASSERT_EQ(rig.vm().selectedDeviceID(), rig.grid()->order().first());
    const QList<AccessibilityAudit::Node> open = check("panel");
    const auto *panel = AccessibilityAudit::find(open, rig.overlay()->panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->role, QAccessible::Dialog);
    EXPECT_TRUE(panel->name.startsWith(QStringLiteral("Fiche appareil "))) << panel->name.toStdString();
}

// Devices renamed with hostile names: in the cards, the sidebar, the radar and the open panel, a screen
// reader gets every name as it is drawn.
TEST(KeyboardAccess, HostileNamesAreSpokenAsDrawnInTheMainWindowAndThePanel)
{
    KeyboardRig rig;
    const QList<QString> names = hostile::names();
    const QList<QString> ids = rig.grid()->order();
    for (qsizetype i = 0; i < ids.size() && i < names.size(); ++i)
        rig.vm().rename(ids[i], names[i]);
    rig.settle();
    const auto check = [&](const char *when) {
        QStringList problems = AccessibilityAudit::problems(rig.view.get());
        // Markup that is a name's own text is drawn as these characters, and read so.
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        problems << AccessibilityAudit::namesNotSpokenAsDrawn(rig.view.get(), names);
        EXPECT_EQ(problems, QStringList()) << when;
    };
    check("grid");
    QWidget *card = rig.grid()->cardFor(rig.grid()->order().first());
    ASSERT_TRUE(card);
    QAccessible::queryAccessibleInterface(card)->actionInterface()->doAction(
        QAccessibleActionInterface::pressAction());
    rig.settle();
    ASSERT_TRUE(rig.vm().selectedDeviceID().has_value());
    check("panel");
    // At rest the cards, the radar and the panel's name paint from kept pictures: the audit reads the
    // text they draw, not the pictures.
    const QString shown = QStringLiteral("\u2068Salon⟨U+202E⟩gnp");
    EXPECT_TRUE(drawntext::drawnBy(card).contains(shown)) << drawntext::drawnBy(card).toStdString();
    auto *radar = rig.view->findChild<RadarScopeView *>();
    ASSERT_TRUE(radar);
    EXPECT_TRUE(drawntext::drawnBy(radar).contains(shown)) << drawntext::drawnBy(radar).toStdString();
    QString panel;
    for (QWidget *w : rig.overlay()->panel()->findChildren<QWidget *>())
        if (w->isVisible())
            panel += drawntext::drawnBy(w);
    EXPECT_TRUE(panel.contains(shown)) << panel.toStdString();
}

// A search pasted with overrides, line breaks and invisible characters is drawn with them shown as marks,
// searched for as typed, and spoken as drawn, as is the window that answers it.
TEST(KeyboardAccess, APastedSearchIsSpokenAsDrawn)
{
    KeyboardRig rig;
    auto *search = rig.view->findChild<GlassSearchField *>();
    ASSERT_TRUE(search);
    const QList<QString> names = hostile::names();
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        search->lineEdit()->setFocus(Qt::OtherFocusReason);
        search->lineEdit()->selectAll();
        search->lineEdit()->insert(name);
        rig.settle();
        EXPECT_EQ(search->text(), name);
        EXPECT_EQ(rig.vm().searchText(), name);
        QStringList problems = AccessibilityAudit::problems(rig.view.get());
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        problems << AccessibilityAudit::namesNotSpokenAsDrawn(rig.view.get(), names);
        EXPECT_EQ(problems, QStringList());
    }
}

TEST(KeyboardAccess, TabWalksTheWindowInReadingOrderAndShiftTabWalksItBack)
{
    KeyboardRig rig;
    const int stops = int(rig.view->tabStops().size());
    ASSERT_GT(stops, 10);
    // From no focus at all, as after a click on the backdrop.
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();
    QList<QWidget *> walk;
    QList<bool> ringed;
    QList<bool> seenCard; // a focused card lies wholly in sight when it takes the focus
    for (int i = 0; i < stops; ++i) {
        QWidget *w = rig.press(Qt::Key_Tab);
        ASSERT_TRUE(w) << i;
        walk << w;
        ringed << QVFocusRing::shows(w);
        seenCard << (!qobject_cast<DeviceCardView *>(w) || rig.inSight(w));
    }
    QString seen;
    for (QWidget *w : walk)
        seen += describe(w) + QLatin1Char('\n');
    SCOPED_TRACE(seen.toStdString());

    QStringList cardOrder;
    QWidget *previous = nullptr;
    for (int i = 0; i < walk.size(); ++i) {
        QWidget *w = walk[i];
        EXPECT_TRUE(ringed[i]) << describe(w).toStdString();
        EXPECT_FALSE(qobject_cast<QAbstractScrollArea *>(w)) << describe(w).toStdString();
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << describe(w).toStdString();
        if (previous) {
            EXPECT_LE(rig.region(previous), rig.region(w))
                << describe(previous).toStdString() << " → " << describe(w).toStdString();
            // The top bar and the controls are single rows: left to right.
            if (rig.region(previous) == rig.region(w) && (rig.region(w) == 0 || rig.region(w) == 4)) {
                EXPECT_LT(previous->mapToGlobal(QPoint()).x(), w->mapToGlobal(QPoint()).x())
                    << describe(w).toStdString();
            }
        }
        if (auto *card = qobject_cast<DeviceCardView *>(w)) {
            cardOrder << card->device().id();
            EXPECT_TRUE(seenCard[i]) << describe(w).toStdString();
        }
        previous = w;
    }
    // The grid is one stop: its current card, the first until the arrow keys move on.
    EXPECT_EQ(cardOrder, QStringList{rig.grid()->order().first()});
    EXPECT_EQ(walk.first()->objectName(), QStringLiteral("brand"));

    // One more Tab comes round to the first stop; Shift+Tab walks the same stops backwards.
    EXPECT_EQ(rig.press(Qt::Key_Tab), walk.first());
    for (int i = stops - 1; i >= 0; --i) {
        QWidget *w = rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
        auto *card = qobject_cast<DeviceCardView *>(w);
        auto *expected = qobject_cast<DeviceCardView *>(walk.at(i));
        if (card && expected) {
            EXPECT_EQ(card->device().id(), expected->device().id()) << i;
            EXPECT_TRUE(rig.inSight(card));
        } else {
            EXPECT_EQ(w, walk.at(i)) << i << " " << describe(w).toStdString();
        }
    }
}

TEST(KeyboardAccess, PanelTakesTheFocusKeepsTabInsideAndGivesItBackToItsCard)
{
    KeyboardRig rig;
    const QString id = rig.grid()->order().at(7);
    rig.grid()->focusCard(7, Qt::TabFocusReason);
    auto *card = qobject_cast<DeviceCardView *>(QApplication::focusWidget());
    ASSERT_TRUE(card);
    ASSERT_EQ(card->device().id(), id);
    EXPECT_TRUE(rig.inSight(card));

    // A held Return opens the panel once.
    QSignalSpy opened(card, &DeviceCardView::selectRequested);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(card, &press);
    for (int i = 0; i < 5; ++i) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(QApplication::focusWidget(), &repeat);
    }
    EXPECT_EQ(opened.count(), 1);
    rig.settle();
    ASSERT_TRUE(rig.overlay()->isPresenting());
    DeviceDetailView *panel = rig.overlay()->panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QApplication::focusWidget());
    EXPECT_TRUE(panel->isAncestorOf(QApplication::focusWidget()))
        << describe(QApplication::focusWidget()).toStdString();
    EXPECT_TRUE(QVFocusRing::shows(QApplication::focusWidget()));
    for (int i = 0; i < 12; ++i) {
        QWidget *w = rig.press(i % 3 == 2 ? Qt::Key_Backtab : Qt::Key_Tab,
                               i % 3 == 2 ? Qt::ShiftModifier : Qt::KeyboardModifiers());
        ASSERT_TRUE(w && panel->isAncestorOf(w)) << i << " " << describe(w).toStdString();
    }

    // Return on the focused close button closes the panel; the focus goes back to the card.
    auto *close = panel->findChild<QAbstractButton *>(QStringLiteral("detailCloseButton"));
    ASSERT_TRUE(close);
    close->setFocus(Qt::TabFocusReason);
    rig.press(Qt::Key_Return);
    rig.settle();
    EXPECT_FALSE(rig.overlay()->isPresenting());
    auto *back = qobject_cast<DeviceCardView *>(QApplication::focusWidget());
    ASSERT_TRUE(back) << describe(QApplication::focusWidget()).toStdString();
    EXPECT_EQ(back->device().id(), id);
    EXPECT_TRUE(rig.inSight(back));
}
