// A list of many items as one Tab stop: where each key moves, which item Tab reaches, and the list that
// screen readers get; and the one factory that gives each painted control its interface by its class.
#include "design/QVAccessible.h"
#include "design/QVItemList.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

TEST(ItemList, EachKeyMovesToItsItem)
{
    struct Case {
        const char *what;
        int key;
        int current, count, columns, page;
        int to;
    };
    const Case cases[] = {
        // A list: one item a row.
        {"Down", Qt::Key_Down, 0, 6, 1, 3, 1},
        {"Up", Qt::Key_Up, 4, 6, 1, 3, 3},
        {"Up at the first", Qt::Key_Up, 0, 6, 1, 3, 0},
        {"Down at the last", Qt::Key_Down, 5, 6, 1, 3, 5},
        {"Right in a list", Qt::Key_Right, 2, 6, 1, 3, 3},
        {"Home", Qt::Key_Home, 4, 6, 1, 3, 0},
        {"End", Qt::Key_End, 1, 6, 1, 3, 5},
        {"Page Down", Qt::Key_PageDown, 1, 6, 1, 3, 4},
        {"Page Down stops at the last", Qt::Key_PageDown, 4, 6, 1, 3, 5},
        {"Page Up stops at the first", Qt::Key_PageUp, 2, 6, 1, 3, 0},
        // A grid of 10 in rows of 3: 0 1 2 / 3 4 5 / 6 7 8 / 9.
        {"Right wraps into the next row", Qt::Key_Right, 2, 10, 3, 6, 3},
        {"Left wraps into the row above", Qt::Key_Left, 3, 10, 3, 6, 2},
        {"Down keeps the column", Qt::Key_Down, 1, 10, 3, 6, 4},
        {"Up keeps the column", Qt::Key_Up, 7, 10, 3, 6, 4},
        {"Up in the first row", Qt::Key_Up, 2, 10, 3, 6, 2},
        {"Down onto the short last row", Qt::Key_Down, 8, 10, 3, 6, 9},
        {"Down in the last row", Qt::Key_Down, 9, 10, 3, 6, 9},
        {"Page Down keeps the column", Qt::Key_PageDown, 1, 10, 3, 6, 7},
        {"Page Up keeps the column", Qt::Key_PageUp, 7, 10, 3, 6, 1},
        // Not a key of the list, or nothing in it.
        {"Return", Qt::Key_Return, 2, 10, 3, 6, -1},
        {"Tab", Qt::Key_Tab, 2, 10, 3, 6, -1},
        {"An empty list", Qt::Key_Down, 0, 0, 1, 1, -1},
    };
    for (const Case &k : cases)
        EXPECT_EQ(QVItemList::keyTarget(k.key, k.current, k.count, k.columns, k.page), k.to) << k.what;
}

namespace {

// A window with a button, a list of five buttons and a button after it.
struct ListWindow {
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("Avant"), &window);
    QVItemList *list = new QVItemList(&window);
    QList<QPointer<QPushButton>> items;
    QPushButton *after = new QPushButton(QStringLiteral("Après"), &window);

    ListWindow()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        auto *rows = new QVBoxLayout(list);
        list->setAccessibleName(QStringLiteral("Sujets"));
        QList<QWidget *> widgets;
        for (const char *name : {"Un", "Deux", "Trois", "Quatre", "Cinq"}) {
            auto *item = new QPushButton(QString::fromUtf8(name), list);
            item->setFocusPolicy(Qt::TabFocus);
            rows->addWidget(item);
            items << item;
            widgets << item;
        }
        list->setItems(widgets, before);
        column->addWidget(list);
        column->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
        before->setFocus(Qt::TabFocusReason);
    }
    QWidget *press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(window.windowHandle(), key, modifiers);
        QApplication::processEvents();
        return QApplication::focusWidget();
    }
};

} // namespace

TEST(ItemList, TabPassesTheListInOneStepOnItsCurrentItem)
{
    ListWindow w;
    EXPECT_EQ(w.press(Qt::Key_Tab), w.items[0]);
    EXPECT_EQ(w.press(Qt::Key_Down), w.items[1]);
    EXPECT_EQ(w.press(Qt::Key_End), w.items[4]);
    EXPECT_EQ(w.press(Qt::Key_Up), w.items[3]);
    EXPECT_EQ(w.press(Qt::Key_Tab), w.after);
    // Back into the list on the item left current.
    EXPECT_EQ(w.press(Qt::Key_Backtab, Qt::ShiftModifier), w.items[3]);
    EXPECT_EQ(w.press(Qt::Key_Backtab, Qt::ShiftModifier), w.before);

    // The current item goes: the one at its place takes Tab.
    w.list->setCurrentIndex(3);
    QList<QWidget *> kept{w.items[0], w.items[1], w.items[2], w.items[4]};
    delete w.items[3].data();
    w.list->setItems(kept, w.before);
    EXPECT_EQ(w.list->currentItem(), w.items[4]);
    EXPECT_EQ(w.press(Qt::Key_Tab), w.items[4]);
    // A reordering keeps the current item wherever it goes.
    w.list->setItems({w.items[4], w.items[0], w.items[1], w.items[2]}, w.before);
    EXPECT_EQ(w.list->currentIndex(), 0);
    EXPECT_EQ(w.list->currentItem(), w.items[4]);
}

TEST(ItemList, ScreenReadersGetAListOfItemsWithTheirPlaces)
{
    ListWindow w;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(w.list);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Sujets"));
    ASSERT_EQ(list->childCount(), 5);
    for (int i = 0; i < 5; ++i) {
        QAccessibleInterface *item = list->child(i);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->object(), w.items[i]);
        EXPECT_EQ(list->indexOfChild(item), i);
        EXPECT_EQ(item->parent(), list);
    }
}

namespace {

// Painted controls of the program whose class names begin as Qt's do.
class QuietGauge : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class QuickRow : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

TEST(AccessibilityFactory, PaintedControlsAreKnownByTheirClassWhateverItsName)
{
    QWidget window;
    auto *gauge = new QuietGauge(&window);
    gauge->setFocusPolicy(Qt::TabFocus);
    QVAccessible::describe(gauge, QAccessible::Button, QStringLiteral("Jauge"));
    QVAccessible::setChecked(gauge, true);
    QVAccessible::setValueText(gauge, QStringLiteral("12 W"));
    int pressed = 0;
    QVAccessible::setPressAction(gauge, [&pressed] { ++pressed; });
    QAccessibleInterface *painted = QAccessible::queryAccessibleInterface(gauge);
    EXPECT_EQ(painted->role(), QAccessible::Button);
    EXPECT_EQ(painted->text(QAccessible::Name), QStringLiteral("Jauge"));
    EXPECT_TRUE(painted->state().checked);
    EXPECT_EQ(painted->text(QAccessible::Value), QStringLiteral("12 W"));
    ASSERT_TRUE(painted->actionInterface());
    painted->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(pressed, 1);

    // A painted button is a button, pressed through the reader; a decoration is left out.
    auto *row = new QuickRow(&window);
    row->setText(QStringLiteral("Sujet"));
    QSignalSpy clicked(row, &QAbstractButton::clicked);
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(row);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("Sujet"));
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
    auto *mark = new QuietGauge(&window);
    mark->setAccessibleName(QStringLiteral("Marque"));
    QVAccessible::setDecorative(mark);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(mark)->state().invisible);

    // Qt's own widgets keep Qt's interfaces.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(new QLineEdit(&window))->role(),
              QAccessible::EditableText);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(new QPushButton(QStringLiteral("Qt"), &window))->role(),
              QAccessible::Button);
}

#include "ItemListTests.moc"
