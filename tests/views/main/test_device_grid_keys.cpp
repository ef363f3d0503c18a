// The device grid from the keyboard and through a screen reader's eyes: one Tab stop however many cards
// it holds, the arrow keys, Home, End and the page keys moving among the cards in reading order, and a
// list of items whose places count every card, built or not.
#include "AccessibilityAudit.h"
#include "DashboardRig.h"

#include "design/QVFocusRing.h"
#include "design/QVItemList.h"
#include "state/DemoData.h"
#include "views/devices/DeviceCardView.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/DeviceGridGeometry.h"

#include <QAccessibleActionInterface>

#include <functional>

namespace {

// The demonstration's ten hosts again and again, each copy on addresses of its own: `count` devices of
// every kind the demonstration shows.
QList<DiscoveredHost> demonstrationLike(int count)
{
    const QList<DiscoveredHost> demo =
        DemoData::make(QDateTime(QDate(2026, 3, 14), QTime(10, 0), Qt::UTC)).hosts;
    QList<DiscoveredHost> hosts;
    for (int i = 0; i < count; ++i) {
        DiscoveredHost host = demo[i % demo.size()];
        host.ipAddress = QStringLiteral("10.0.%1.%2").arg(i / 200).arg(i % 200 + 1);
        if (host.macAddress)
            host.macAddress = QStringLiteral("02:00:00:00:%1:%2")
                                  .arg(i / 256, 2, 16, QLatin1Char('0'))
                                  .arg(i % 256, 2, 16, QLatin1Char('0'))
                                  .toUpper();
        hosts << host;
    }
    return hosts;
}

struct GridRig : DashboardRig {
    explicit GridRig(int devices) : DashboardRig(QSize(1180, 760))
    {
        discovery->setHosts(demonstrationLike(devices));
        settle();
        QApplication::setActiveWindow(view.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(view.get());
    }

    DeviceGridView *grid() const { return find<DeviceAreaView>(QStringLiteral("deviceArea"))->grid(); }
    QWidget *list() const { return find(QStringLiteral("deviceGridContent")); }

    // A key as the platform delivers it: to the window, which hands it to the focused widget.
    QWidget *press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(view->windowHandle(), key, modifiers);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
    DeviceCardView *focusedCard() const
    {
        return qobject_cast<DeviceCardView *>(QApplication::focusWidget());
    }
    int focusedIndex() const
    {
        const DeviceCardView *card = focusedCard();
        return card ? int(grid()->order().indexOf(card->device().id())) : -1;
    }
    bool inSight(const QWidget *card) const
    {
        const QRect at(card->mapTo(grid()->viewport(), QPoint(0, 0)), card->size());
        return grid()->viewport()->rect().contains(at);
    }
    int columns() const { return DeviceGridGeometry::columnCount(grid()->viewport()->width()); }
};

} // namespace

TEST(DeviceGridKeys, TwoHundredFiftyCardsAreOneTabStopAndTheArrowKeysReachEveryCard)
{
    GridRig rig(250);
    ASSERT_EQ(rig.grid()->order().size(), 250);
    if (QApplication::focusWidget())
        QApplication::focusWidget()->clearFocus();

    // Once round the window with Tab: the grid is passed with one press.
    const int stops = int(rig.view->tabStops().size());
    ASSERT_LT(stops, 60);
    int onCards = 0;
    QWidget *first = nullptr;
    for (int i = 0; i < stops; ++i) {
        QWidget *w = rig.press(Qt::Key_Tab);
        if (i == 0)
            first = w;
        onCards += qobject_cast<DeviceCardView *>(w) != nullptr;
    }
    EXPECT_EQ(onCards, 1);
    EXPECT_EQ(rig.press(Qt::Key_Tab), first);

    // Into the grid on its first card; Right walks every card in the grid's order, each in sight with the
    // ring.
    while (!rig.focusedCard())
        ASSERT_NE(rig.press(Qt::Key_Tab), first);
    ASSERT_EQ(rig.focusedIndex(), 0);
    QStringList reached{rig.focusedCard()->device().id()};
    for (int i = 1; i < 250; ++i) {
        rig.press(Qt::Key_Right);
        DeviceCardView *card = rig.focusedCard();
        ASSERT_TRUE(card) << i;
        reached << card->device().id();
        EXPECT_TRUE(rig.inSight(card)) << i;
        EXPECT_TRUE(QVFocusRing::shows(card)) << i;
    }
    EXPECT_EQ(reached, rig.grid()->order());

    // Tab leaves the grid from its last card and Shift+Tab comes back to that same card.
    QWidget *after = rig.press(Qt::Key_Tab);
    EXPECT_FALSE(qobject_cast<DeviceCardView *>(after));
    rig.press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(rig.focusedIndex(), 249);
}

TEST(DeviceGridKeys, EachKeyMovesTheCurrentCardInReadingOrder)
{
    // 250 cards in rows of `c`: the last row is short when 250 is no multiple of `c`.
    GridRig rig(250);
    const int c = rig.columns();
    ASSERT_GE(c, 2);
    const int n = 250;
    const int last = n - 1;
    rig.grid()->focusCard(0, Qt::TabFocusReason);
    const int page = static_cast<QVItemList *>(rig.list())->pageStep();
    ASSERT_GE(page, c);
    ASSERT_EQ(page % c, 0);
    // The row above the last one, at a column the short last row lacks (or the last column).
    const int aboveShortRow = (last / c - 1) * c + c - 1;

    struct Case {
        const char *what;
        int from;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    };
    const Case cases[] = {
        {"Right", 0, Qt::Key_Right, {}, 1},
        {"Left at the first", 0, Qt::Key_Left, {}, 0},
        {"Left", 5, Qt::Key_Left, {}, 4},
        {"Right at a row's end goes on to the next row", c - 1, Qt::Key_Right, {}, c},
        {"Down keeps the column", 1, Qt::Key_Down, {}, 1 + c},
        {"Up keeps the column", 1 + 2 * c, Qt::Key_Up, {}, 1 + c},
        {"Up in the first row", 1, Qt::Key_Up, {}, 1},
        {"Down to the short last row", aboveShortRow, Qt::Key_Down, {}, std::min(last, aboveShortRow + c)},
        {"Down in the last row", last, Qt::Key_Down, {}, last},
        {"Right at the last", last, Qt::Key_Right, {}, last},
        {"Home", 100, Qt::Key_Home, {}, 0},
        {"End", 100, Qt::Key_End, {}, last},
        {"Ctrl+End", 3, Qt::Key_End, Qt::ControlModifier, last},
        {"Page Down", 2, Qt::Key_PageDown, {}, 2 + page},
        {"Page Up", 2 + page, Qt::Key_PageUp, {}, 2},
        {"Page Up near the top", 2, Qt::Key_PageUp, {}, 0},
        {"Page Down near the end", last - 1, Qt::Key_PageDown, {}, last},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        rig.grid()->focusCard(k.from, Qt::TabFocusReason);
        ASSERT_EQ(rig.focusedIndex(), k.from);
        rig.press(k.key, k.modifiers);
        EXPECT_EQ(rig.focusedIndex(), k.to);
        EXPECT_EQ(rig.grid()->currentIndex(), k.to);
        ASSERT_TRUE(rig.focusedCard());
        EXPECT_TRUE(rig.inSight(rig.focusedCard()));
    }
    // Return opens the current card's panel.
    rig.grid()->focusCard(7, Qt::TabFocusReason);
    rig.press(Qt::Key_Return);
    EXPECT_EQ(rig.vm().selectedDeviceID(), rig.grid()->order().at(7));
}

TEST(DeviceGridKeys, ScreenReadersGetAListOfEveryCardWithItsPlace)
{
    GridRig rig(250);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(rig.list());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Appareils"));
    ASSERT_EQ(list->childCount(), 250);

    // A built card: an item of the list at its place in the grid ("3 sur 250").
    rig.grid()->focusCard(2, Qt::TabFocusReason);
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(rig.focusedCard());
    EXPECT_EQ(card->role(), QAccessible::ListItem);
    EXPECT_EQ(card->parent(), list);
    EXPECT_EQ(list->indexOfChild(card), 2);
    EXPECT_EQ(list->child(2), card);
    EXPECT_TRUE(card->state().focused);
    EXPECT_TRUE(card->text(QAccessible::Name).contains(QStringLiteral("watts estimés")))
        << card->text(QAccessible::Name).toStdString();

    // A card far down, not built yet, stands in the list with its name and place; pressing it brings
    // the keyboard there.
    ASSERT_FALSE(rig.grid()->cardFor(rig.grid()->order().at(230)));
    QAccessibleInterface *far = list->child(230);
    ASSERT_TRUE(far);
    EXPECT_EQ(far->role(), QAccessible::ListItem);
    EXPECT_EQ(far->parent(), list);
    EXPECT_EQ(list->indexOfChild(far), 230);
    EXPECT_EQ(far->text(QAccessible::Name), rig.grid()->cardName(230));
    EXPECT_TRUE(far->text(QAccessible::Name).contains(QStringLiteral("watts estimés")));
    ASSERT_TRUE(far->actionInterface());
    far->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QApplication::processEvents();
    EXPECT_EQ(rig.focusedIndex(), 230);
    QAccessibleInterface *built = list->child(230);
    EXPECT_EQ(built->object(), rig.focusedCard());
    EXPECT_EQ(list->indexOfChild(built), 230);

    // Every item of the list is named, and nothing else in the window breaks the audit.
    const QList<AccessibilityAudit::Node> nodes = AccessibilityAudit::walk(rig.view.get());
    const QStringList problems = AccessibilityAudit::problems(nodes);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    int items = 0;
    for (const AccessibilityAudit::Node &node : nodes)
        items += node.role == QAccessible::ListItem && node.path.contains(QStringLiteral("Appareils"));
    EXPECT_EQ(items, 250);
}

TEST(DeviceGridKeys, FilteringAndARescanKeepTheCurrentCardWhileItIsShown)
{
    GridRig rig(30);
    rig.grid()->focusCard(17, Qt::TabFocusReason);
    const QString id = rig.grid()->order().at(17);

    // The same hosts found again: the same card stays current.
    rig.discovery->setHosts(demonstrationLike(30));
    rig.settle();
    EXPECT_EQ(rig.grid()->order().at(rig.grid()->currentIndex()), id);

    // A search that keeps the device (its address): it stays current, at its new place.
    rig.vm().setSearchText(id);
    rig.settle();
    ASSERT_TRUE(rig.grid()->order().contains(id));
    EXPECT_EQ(rig.grid()->order().at(rig.grid()->currentIndex()), id);
    rig.vm().setSearchText(QString());
    rig.settle();
    EXPECT_EQ(rig.grid()->order().at(rig.grid()->currentIndex()), id);

    // Tab from the controls comes into the grid on it, and only that card takes Tab.
    int tabbable = 0;
    for (DeviceCardView *card : rig.list()->findChildren<DeviceCardView *>())
        tabbable += (card->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
    EXPECT_EQ(tabbable, 1);
    const QList<DashboardView::TabStop> stops = rig.view->tabStops();
    const auto onGrid =
        std::find_if(stops.cbegin(), stops.cend(), [](const DashboardView::TabStop &s) { return !s.widget; });
    ASSERT_NE(onGrid, stops.cend());
    EXPECT_EQ(rig.grid()->order().at(onGrid->card), id);
}
