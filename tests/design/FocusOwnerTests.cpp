#include "design/QVFocusOwner.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// A window with a row of buttons and a panel holding two more, the panel's first named as a control a
// view would rebuild under the same name.
struct Window {
    QWidget window;
    QPushButton *before;
    QPushButton *other;
    QWidget *panel;
    QPushButton *inside;

    Window()
    {
        window.resize(400, 200);
        before = new QPushButton(QStringLiteral("Avant"), &window);
        before->setObjectName(QStringLiteral("opener"));
        before->setGeometry(10, 10, 80, 30);
        other = new QPushButton(QStringLiteral("Autre"), &window);
        other->setGeometry(100, 10, 80, 30);
        panel = new QWidget(&window);
        panel->setGeometry(10, 60, 380, 100);
        inside = new QPushButton(QStringLiteral("Dedans"), panel);
        inside->setGeometry(10, 10, 80, 30);
        window.show();
        QApplication::setActiveWindow(&window);
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

// Where the keyboard goes back when a container lets it go: to the control that had it, only while the
// focus was left behind (in the container, nowhere, on the window holding it) unless asked even if it
// moved on, and to a shown namesake when the control itself is gone.
TEST(FocusOwner, GivesTheKeyboardBackWhereItWasWhenLeftBehind)
{
    enum class Then { stayInside, moveOn, toWindow, deleteOpener };
    struct Case {
        const char *name;
        Then then;
        bool evenIfMoved;
        const char *expected; // object name or text of the control that ends with the focus
    };
    const Case cases[] = {
        {"left inside", Then::stayInside, false, "Avant"},
        {"moved on", Then::moveOn, false, "Autre"},
        {"moved on, given back anyway", Then::moveOn, true, "Avant"},
        {"on the window holding it", Then::toWindow, false, "Avant"},
        {"opener rebuilt under its name", Then::deleteOpener, false, "Nouveau"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QVFocusOwner owner;
        QVFocusOwner::setCurrent(&owner);
        Window w;
        w.before->setFocus(Qt::OtherFocusReason);
        owner.rememberReturn(w.panel, &w.window);
        w.inside->setFocus(Qt::OtherFocusReason);
        switch (c.then) {
        case Then::stayInside:
            break;
        case Then::moveOn:
            w.other->setFocus(Qt::OtherFocusReason);
            break;
        case Then::toWindow:
            w.window.setFocusPolicy(Qt::StrongFocus);
            w.window.setFocus(Qt::OtherFocusReason);
            break;
        case Then::deleteOpener: {
            delete w.before;
            auto *rebuilt = new QPushButton(QStringLiteral("Nouveau"), &w.window);
            rebuilt->setObjectName(QStringLiteral("opener"));
            rebuilt->show();
            w.inside->setFocus(Qt::OtherFocusReason);
            break;
        }
        }
        owner.giveBack(w.panel, {Qt::OtherFocusReason, c.evenIfMoved});
        auto *focus = qobject_cast<QPushButton *>(QApplication::focusWidget());
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->text(), QLatin1String(c.expected));
        // Given back once: a second call finds nothing remembered.
        w.inside->setFocus(Qt::OtherFocusReason);
        owner.giveBack(w.panel);
        EXPECT_TRUE(w.inside->hasFocus());
        QVFocusOwner::setCurrent(nullptr);
    }
}

// A place the view gives the keyboard back to itself gets the reason asked for; a container that is gone
// takes what was remembered for it along.
TEST(FocusOwner, AReturnTheViewMakesItselfGetsTheReason)
{
    QVFocusOwner owner;
    Window w;
    std::optional<Qt::FocusReason> asked;
    owner.rememberReturn(w.panel, [&](Qt::FocusReason reason) { asked = reason; });
    w.inside->setFocus(Qt::OtherFocusReason);
    owner.giveBack(w.panel, {Qt::PopupFocusReason});
    EXPECT_EQ(asked, Qt::PopupFocusReason);

    asked.reset();
    auto gone = std::make_unique<QWidget>();
    const QObject *key = gone.get();
    owner.rememberReturn(key, [&](Qt::FocusReason reason) { asked = reason; });
    gone.reset();
    owner.giveBack(key);
    EXPECT_FALSE(asked.has_value());
}

// A Tab walk a view lays out: Tab and Shift+Tab go round it from where the focus is, an item of the view's
// list counts as its one stop and is entered through the view, and from outside the walk Tab starts at
// its first stop and Shift+Tab at its last.
TEST(FocusOwner, WalksTheStopsAViewLaysOutRoundAtEitherEnd)
{
    QVFocusOwner owner;
    Window w;
    int entered = -1;
    Qt::FocusReason enteredWith = Qt::OtherFocusReason;
    const QVFocusOwner::TabWalk walk{
        [&] {
            return QList<QVFocusOwner::TabStop>{{w.other, -1}, {nullptr, 3}, {w.before, -1}};
        },
        [&](const QWidget *focus) { return focus == w.inside ? 3 : -1; },
        [&](int item, Qt::FocusReason reason) {
            entered = item;
            enteredWith = reason;
            w.inside->setFocus(reason);
        }};
    w.panel->setFocusPolicy(Qt::StrongFocus);
    w.panel->setFocus(Qt::OtherFocusReason); // outside the walk
    ASSERT_TRUE(owner.moveAlong(walk, true));
    EXPECT_TRUE(w.other->hasFocus());
    ASSERT_TRUE(owner.moveAlong(walk, true));
    EXPECT_EQ(entered, 3);
    EXPECT_EQ(enteredWith, Qt::TabFocusReason);
    ASSERT_TRUE(owner.moveAlong(walk, true));
    EXPECT_TRUE(w.before->hasFocus());
    ASSERT_TRUE(owner.moveAlong(walk, true));
    EXPECT_TRUE(w.other->hasFocus()) << "Tab goes round from the last stop";
    ASSERT_TRUE(owner.moveAlong(walk, false));
    EXPECT_TRUE(w.before->hasFocus()) << "Shift+Tab goes round from the first stop";
    ASSERT_TRUE(owner.moveAlong(walk, false));
    EXPECT_TRUE(w.inside->hasFocus());
    EXPECT_EQ(enteredWith, Qt::BacktabFocusReason);
    w.panel->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(owner.moveAlong(walk, false));
    EXPECT_TRUE(w.before->hasFocus());

    const QVFocusOwner::TabWalk empty{[] { return QList<QVFocusOwner::TabStop>{}; }, {}, {}};
    EXPECT_FALSE(owner.moveAlong(empty, true));
}

// Stops in reading order: by rows from the top, then from the left, whatever order they were made in;
// a widget left out takes what it holds along, and hidden or disabled widgets are no stops.
TEST(FocusOwner, StopsFollowTheReadingOrder)
{
    Window w;
    auto *low = new QPushButton(QStringLiteral("Bas"), &w.window);
    low->setGeometry(200, 170, 80, 24);
    low->show();
    auto *top = new QPushButton(QStringLiteral("Haut"), &w.window);
    top->setGeometry(300, 12, 80, 24);
    top->show();
    auto *hidden = new QPushButton(QStringLiteral("Caché"), &w.window);
    hidden->hide();
    auto *disabled = new QPushButton(QStringLiteral("Éteint"), &w.window);
    disabled->setEnabled(false);
    disabled->show();
    const QList<QWidget *> order = QVFocusOwner::stopsInReadingOrder({&w.window}, &w.window);
    EXPECT_EQ(order, (QList<QWidget *>{w.before, w.other, top, w.inside, low}));
    EXPECT_EQ(QVFocusOwner::stopsInReadingOrder({&w.window}, &w.window, w.panel),
              (QList<QWidget *>{w.before, w.other, top, low}));
}
