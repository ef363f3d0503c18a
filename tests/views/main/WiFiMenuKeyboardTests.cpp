// The Wi-Fi menu from the keyboard: rows reached with one Tab and the arrow keys, named with what they show
// and selected while their join panel is open; Return presses the focused row; a held Return joins once.
#include "AccessibilityAudit.h"
#include "KeyboardWalk.h"
#include "PendingEvents.h"
#include "WiFiRig.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"

#include <QAccessible>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>

namespace {

const QList<WiFiScannedNetwork> nearby{
    scannedNetwork("Maison", -45, true, "5 GHz · canal 36"),
    scannedNetwork("Voisin", -80, true),
    scannedNetwork("Café Libre", -70, false, "2,4 GHz · canal 6"),
};

struct KeyboardMenu {
    WiFiRig rig{WiFiInterfaceState{true, true, QStringLiteral("Maison"), -45, true}, nearby};
    std::unique_ptr<WiFiMenuView> menu;

    KeyboardMenu()
    {
        menu = std::make_unique<WiFiMenuView>(*rig.control);
        menu->show();
        menu->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return rows().size() == 3; }, 2000));
    }
    QList<WiFiNetworkRow *> rows() const { return menu->findChildren<WiFiNetworkRow *>(); }
    WiFiNetworkRow *row(const QString &ssid) const
    {
        for (WiFiNetworkRow *r : rows())
            if (r->network().ssid == ssid)
                return r;
        return nullptr;
    }
    QLineEdit *password() const { return menu->findChild<QLineEdit *>(QStringLiteral("passwordField")); }
};

QAccessibleInterface *accessible(QWidget *widget)
{
    return QAccessible::queryAccessibleInterface(widget);
}

} // namespace

TEST(WiFiMenuKeyboard, RowsAreReachedNamedAndSelectedAndReturnPressesTheFocusedOne)
{
    KeyboardMenu shown;
    // From the refresh button, Tab comes to the first row; the networks are one stop, Down walks them top
    // to bottom, and Tab leaves them.
    shown.menu->findChild<QWidget *>(QStringLiteral("wifiRefreshButton"))->setFocus(Qt::TabFocusReason);
    keyboardwalk::walk(shown.menu.get(), 1);
    QStringList names;
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            keyboardwalk::tap(shown.menu.get(), Qt::Key_Down);
        auto *row = qobject_cast<WiFiNetworkRow *>(QApplication::focusWidget());
        ASSERT_TRUE(row) << keyboardwalk::focusName().toStdString() << " "
                         << QApplication::focusWidget()->metaObject()->className();
        names << accessible(row)->text(QAccessible::Name);
    }
    EXPECT_EQ(names, QStringList({"Maison", "Café Libre", "Voisin"}));
    keyboardwalk::walk(shown.menu.get(), 1);
    EXPECT_FALSE(qobject_cast<WiFiNetworkRow *>(QApplication::focusWidget()))
        << keyboardwalk::focusName().toStdString();
    keyboardwalk::walk(shown.menu.get(), 1, true);
    EXPECT_EQ(QApplication::focusWidget(), shown.row("Voisin"));
    keyboardwalk::tap(shown.menu.get(), Qt::Key_Home);
    EXPECT_EQ(QApplication::focusWidget(), shown.row("Maison"));

    // A list of networks to screen readers, each row at its place.
    QAccessibleInterface *list = accessible(shown.row("Maison"))->parent();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->indexOfChild(accessible(shown.row("Café Libre"))), 1);
    EXPECT_EQ(accessible(shown.row("Maison"))->role(), QAccessible::ListItem);
    EXPECT_EQ(accessible(shown.row("Maison"))->text(QAccessible::Description),
              QStringLiteral("Excellent · moins 45 dBm · 5 GHz · canal 36 · sécurisé · connecté"));
    EXPECT_EQ(accessible(shown.row("Café Libre"))->text(QAccessible::Description),
              QStringLiteral("Moyen · moins 70 dBm · 2,4 GHz · canal 6"));

    EXPECT_FALSE(accessible(shown.row("Voisin"))->state().selected);
    shown.row("Voisin")->setFocus(Qt::TabFocusReason);
    keyboardwalk::tap(shown.menu.get(), Qt::Key_Return);
    ASSERT_TRUE(shown.menu->selected());
    EXPECT_EQ(shown.menu->selected()->ssid, QStringLiteral("Voisin"));
    EXPECT_TRUE(accessible(shown.row("Voisin"))->state().selected);
    // The password field has the focus and a name.
    EXPECT_EQ(QApplication::focusWidget(), shown.password());
    EXPECT_EQ(accessible(shown.password())->text(QAccessible::Name),
              QStringLiteral("Mot de passe du réseau"));
}

TEST(WiFiMenuKeyboard, AHeldReturnInThePasswordFieldJoinsOnce)
{
    KeyboardMenu shown;
    shown.row("Voisin")->click();
    ASSERT_EQ(QApplication::focusWidget(), shown.password());
    QTest::keyClicks(shown.password(), QStringLiteral("secret"));
    keyboardwalk::hold(shown.menu.get(), Qt::Key_Return, 15, 30);
    // The join has run to its end, and whatever the repeats queued has been handled, before the joins
    // are counted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !shown.rig.backend->joinPasswords.isEmpty() && !shown.rig.wifi->isConnecting(); }, 2000))
        << "no join ran to its end";
    handlePendingEvents();
    ASSERT_EQ(shown.rig.backend->joinPasswords.size(), 1);
    EXPECT_EQ(shown.rig.backend->joinPasswords[0], std::optional<QString>(QStringLiteral("secret")));

    // A second press is a join of its own.
    keyboardwalk::tap(shown.menu.get(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown.rig.backend->joinPasswords.size() == 2; }, 2000));
}

TEST(WiFiMenuKeyboard, ScreenReadersFindEveryControlOfTheMenuNamed)
{
    KeyboardMenu shown;
    shown.row("Voisin")->click(); // the join panel with its password field
    EXPECT_EQ(AccessibilityAudit::problems(shown.menu.get()), QStringList());
}

// The password field says it is one and gives no character of what is typed: none through its text, and
// none in what it reports as the text changes (Qt reports each insertion with its text, which a screen
// reader speaks).
TEST(WiFiMenuKeyboard, ThePasswordFieldSaysItIsOneAndReportsNoCharacter)
{
    KeyboardMenu shown;
    shown.row("Voisin")->click();
    QLineEdit *field = shown.password();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("secret123"));
    QTest::keyClick(field, Qt::Key_Backspace);
    ASSERT_EQ(field->text(), QStringLiteral("secret12"));

    QAccessibleInterface *iface = accessible(field);
    EXPECT_TRUE(iface->state().passwordEdit);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    EXPECT_FALSE(iface->text(QAccessible::Value).contains(QLatin1Char('s')));
    QAccessibleTextInterface *text = iface->textInterface();
    ASSERT_TRUE(text);
    EXPECT_FALSE(text->text(0, text->characterCount()).contains(QLatin1Char('s')));

    // What Qt's line edit reports as it changes: withheld for the password, told for a plain field.
    QLineEdit plain;
    for (QLineEdit *edit : {field, &plain}) {
        SCOPED_TRACE(edit == field ? "password" : "plain");
        QAccessibleTextInsertEvent inserted(edit, 0, QStringLiteral("s"));
        QAccessibleTextRemoveEvent removed(edit, 7, QStringLiteral("3"));
        QAccessibleTextUpdateEvent updated(edit, 0, QStringLiteral("secret12"), QStringLiteral("secret123"));
        for (const QAccessibleEvent *event :
             std::initializer_list<const QAccessibleEvent *>{&inserted, &removed, &updated})
            EXPECT_EQ(QVAccessible::isWithheld(event), edit == field) << int(event->type());
    }
}

// "Se connecter" from the keyboard: while the join runs and once it has, the focus is on the network's
// row (never on "Réglages Wi-Fi…", where the next Return would open the desktop's settings); a failed
// join brings it back to the password field, which then says why.
TEST(WiFiMenuKeyboard, AJoinKeepsTheFocusOnItsNetworkAndAFailureIsSaidAtThePassword)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "refused" : "joined");
        KeyboardMenu shown;
        if (fails)
            shown.rig.backend->joinError =
                WiFiError{QStringLiteral("test"), WiFiError::refused, QStringLiteral("refusé")};
        shown.row("Voisin")->setFocus(Qt::TabFocusReason);
        keyboardwalk::tap(shown.menu.get(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), shown.password());
        QTest::keyClicks(shown.password(), QStringLiteral("secret123"));
        shown.menu->findChild<QWidget *>(QStringLiteral("joinButton"))->setFocus(Qt::TabFocusReason);
        keyboardwalk::tap(shown.menu.get(), Qt::Key_Return);
        // The outcome: the error said, or the network joined.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return !shown.rig.wifi->isConnecting() &&
                       (fails ? shown.rig.wifi->errorMessage().has_value()
                              : shown.rig.control->isCurrent(shown.row("Voisin")->network()));
            },
            2000));
        ASSERT_EQ(shown.rig.backend->joinPasswords.size(), 1);
        QWidget *focus = QApplication::focusWidget();
        if (fails) {
            EXPECT_EQ(focus, shown.password()) << keyboardwalk::focusName().toStdString();
            EXPECT_TRUE(accessible(shown.password())
                            ->text(QAccessible::Description)
                            .startsWith(QStringLiteral("Connexion refusée")))
                << accessible(shown.password())->text(QAccessible::Description).toStdString();
        } else {
            EXPECT_EQ(focus, shown.row("Voisin")) << keyboardwalk::focusName().toStdString();
        }
        EXPECT_TRUE(shown.rig.launcher->launched.isEmpty());
    }
}

namespace {

double luminance(QRgb c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

// The widest band, across the middle of the left edge of `control` (from 6 px outside to 10 inside),
// whose pixels stand 3:1 against the same place with the focus elsewhere.
int ringBand(const QImage &focused, const QImage &rest, const QRect &control)
{
    int best = 0, run = 0;
    const int y = control.center().y();
    for (int x = control.left() - 6; x < control.left() + 10; ++x) {
        const double a = luminance(focused.pixel(x, y)), b = luminance(rest.pixel(x, y));
        run = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 3.0 ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

} // namespace

// The password's well and "Se connecter" show the keyboard's ring: a band at least 2 px wide standing 3:1
// against their look with the focus elsewhere, in both appearances.
TEST(WiFiMenuKeyboard, ThePasswordWellAndTheJoinButtonShowTheRing)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        SCOPED_TRACE(scheme == QVColorScheme::dark ? "dark" : "light");
        KeyboardMenu shown;
        QVAppearance::setWidgetScheme(shown.menu.get(), scheme);
        shown.row("Voisin")->setFocus(Qt::TabFocusReason);
        keyboardwalk::tap(shown.menu.get(), Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), shown.password());
        QTest::keyClicks(shown.password(), QStringLiteral("secret123"));
        QWidget *well = shown.password()->parentWidget();
        QWidget *join = shown.menu->findChild<QWidget *>(QStringLiteral("joinButton"));
        ASSERT_NE(join, nullptr);
        for (auto [control, target] :
             {std::pair<QWidget *, QWidget *>{well, shown.password()}, {join, join}}) {
            SCOPED_TRACE(control == join ? "Se connecter" : "password");
            shown.row("Voisin")->setFocus(Qt::TabFocusReason);
            const QImage rest = shown.menu->grab().toImage();
            target->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(target->hasFocus());
            const QImage focused = shown.menu->grab().toImage();
            const QRect place(control->mapTo(shown.menu.get(), QPoint(0, 0)), control->size());
            EXPECT_GE(ringBand(focused, rest, place), 2);
        }
    }
}
