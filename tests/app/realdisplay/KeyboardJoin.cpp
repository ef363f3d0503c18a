#include "KeyboardJoin.h"

#include "FocusWalk.h"
#include "RealDisplay.h"
#include "SpokenEvents.h"

#include "views/devices/DeviceCardView.h"
#include "views/main/WiFiNetworkRow.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <cstdio>

namespace keyboardjoin {
namespace {

using focuswalk::focused;

const QString password = QStringLiteral("secret123");

QWidget *shown(const char *name)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (w->objectName() == QLatin1String(name))
            return w;
        for (QWidget *child : w->findChildren<QWidget *>(QLatin1String(name)))
            if (child->isVisible())
                return child;
    }
    return nullptr;
}

QWidget *waitShown(RealDisplay &d, const char *name)
{
    if (!QTest::qWaitFor([name] { return shown(name) != nullptr; }, 8000)) {
        std::printf("FAIL %s never appeared\n", name);
        return nullptr;
    }
    return d.waitShown(shown(name), QString::fromLatin1(name)) ? shown(name) : nullptr;
}

QWidget *tabTo(RealDisplay &d, const std::function<bool(QWidget *)> &wanted, const char *what)
{
    for (int i = 0; i < 60; ++i) {
        if (QWidget *f = focused(); f && wanted(f))
            return f;
        focuswalk::pressTab(d);
    }
    if (QWidget *f = focused(); f && wanted(f))
        return f;
    std::printf("FAIL Tab never reached %s\n", what);
    return nullptr;
}

QString nameOf(QWidget *w)
{
    return w ? w->objectName() : QStringLiteral("nothing");
}

// Until the keyboard is on `wanted`, which shows its ring.
bool landsOn(RealDisplay &d, QWidget *wanted, const char *after, const QString &picture)
{
    if (!QTest::qWaitFor([&] { return focused() == wanted; }, 8000)) {
        std::printf("FAIL after %s the focus is on %s, not %s\n", after, qPrintable(nameOf(focused())),
                    qPrintable(nameOf(wanted)));
        return false;
    }
    return focuswalk::ringShows(
        d, wanted, QStringLiteral("%1 after %2").arg(nameOf(wanted), QLatin1String(after)), picture);
}

// The joins the NetworkManager stand-in received, each with the password it carried; -1 when it cannot
// be asked.
int joinRequests()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("/org/freedesktop/NetworkManager"),
        QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("GetMethodCalls"));
    call << QStringLiteral("AddAndActivateConnection2");
    const QDBusMessage reply = QDBusConnection::systemBus().call(call, QDBus::Block, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    const QDBusArgument calls = reply.arguments().constFirst().value<QDBusArgument>();
    int count = 0;
    calls.beginArray();
    while (!calls.atEnd()) {
        calls.beginStructure();
        quint64 when = 0;
        QVariantList arguments;
        calls >> when >> arguments;
        calls.endStructure();
        ++count;
    }
    calls.endArray();
    return count;
}

bool saidFocus(QWidget *widget)
{
    for (const SpokenEvent &e : SpokenEvents::all())
        if (e.type == QAccessible::Focus && e.object == widget)
            return true;
    return false;
}

// The field says that it is a password field and gives no character of what it holds: not in its
// texts, not in what it reported as the text was typed.
bool keepsPassword(QLineEdit *field)
{
    bool ok = true;
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
    if (!iface || iface->role() != QAccessible::EditableText || !iface->state().passwordEdit) {
        std::printf("FAIL the password field is not an editable text in password mode for screen readers\n");
        return false;
    }
    // What stands for the typed text (bullets, asterisks) may be told, never a character of it; the
    // field's own name and description are the program's texts, which hold no password.
    const auto leaks = [](const QString &text) {
        for (const QChar c : password)
            if (text.contains(c))
                return true;
        return false;
    };
    QStringList typed{iface->text(QAccessible::Value)};
    if (QAccessibleTextInterface *text = iface->textInterface())
        typed << text->text(0, text->characterCount());
    for (const SpokenEvent &e : SpokenEvents::all())
        if (e.object == field)
            typed << e.text;
    for (const QString &t : typed)
        if (leaks(t)) {
            std::printf("FAIL the password field tells screen readers \"%s\" of what was typed\n",
                        qPrintable(t));
            ok = false;
        }
    for (const QString &t : {iface->text(QAccessible::Name), iface->text(QAccessible::Description)})
        if (t.contains(password)) {
            std::printf("FAIL the password field is named \"%s\"\n", qPrintable(t));
            ok = false;
        }
    return ok;
}

QStringList announced(const QString &start)
{
    QStringList found;
    for (const QString &said : SpokenEvents::announcements())
        if (said.startsWith(start))
            found << said;
    return found;
}

// From the Wi-Fi pill by keyboard: Return opens the menu, the networks are one stop, Return on one puts
// the keyboard in its password field (ringed, its focus said), the password typed is never told, Tab
// reaches "Se connecter" (ringed), Return held joins once, the refusal is said once and the keyboard is
// back in the password field, never on "Réglages Wi-Fi…". Escape empties the field, then closes the
// menu with the keyboard back on the pill.
bool wifiJoin(RealDisplay &d, QWidget &)
{
    if (!SpokenEvents::listening()) {
        std::printf("FAIL no accessibility bridge listens (run under xsession.py --accessibility)\n");
        return false;
    }
    if (joinRequests() != 0) {
        std::printf(
            "FAIL the NetworkManager stand-in does not answer (run under xsession.py --network-manager)\n");
        return false;
    }
    d.pointAway();
    QWidget *pill = tabTo(
        d, [](QWidget *w) { return w->objectName() == QLatin1String("wifiPill"); }, "the Wi-Fi pill");
    if (!pill)
        return false;
    d.keyHeld(QStringLiteral("Return"));
    QWidget *menu = waitShown(d, "wifiMenu");
    if (!menu)
        return false;
    const auto rowOf = [](QWidget *w) { return qobject_cast<WiFiNetworkRow *>(w); };
    if (!QTest::qWaitFor([&] { return menu->findChildren<WiFiNetworkRow *>().size() >= 2; }, 15000)) {
        std::printf("FAIL the stand-in's networks never showed\n");
        return false;
    }
    d.waitStill(QStringLiteral("the networks listed"));
    WiFiNetworkRow *row = rowOf(tabTo(
        d, [&](QWidget *w) { return rowOf(w) != nullptr; }, "a network"));
    if (!row)
        return false;
    bool ok = focuswalk::ringShows(d, row, QStringLiteral("the network row"), QStringLiteral("join-row"));
    auto *field = menu->findChild<QLineEdit *>(QStringLiteral("passwordField"));
    QWidget *join = menu->findChild<QWidget *>(QStringLiteral("joinButton"));
    QWidget *settings = menu->findChild<QWidget *>(QStringLiteral("wifiSettingsButton"));
    if (!field || !join || !settings)
        return false;

    SpokenEvents::clear();
    d.keyHeld(QStringLiteral("Return"));
    ok = landsOn(d, field, "Return on a network", QStringLiteral("join-password")) && ok;
    if (!QTest::qWaitFor([&] { return saidFocus(field); }, 5000)) {
        std::printf("FAIL the password field's focus was never told to the screen reader\n");
        ok = false;
    }
    d.type(password);
    if (!QTest::qWaitFor([&] { return field->text() == password; }, 8000)) {
        std::printf("FAIL the field holds \"%zu characters\" after typing\n", size_t(field->text().size()));
        return false;
    }
    ok = keepsPassword(field) && ok;
    // Tab goes on in reading order, "Annuler" then "Se connecter".
    if (!tabTo(
            d, [join](QWidget *w) { return w == join; }, "Se connecter"))
        return false;
    ok = landsOn(d, join, "Tab from the password", QStringLiteral("join-button")) && ok;

    SpokenEvents::clear();
    d.keyHeld(QStringLiteral("Return"), 1200);
    if (!QTest::qWaitFor([] { return announced(QStringLiteral("Connexion impossible")).size() >= 1; },
                         15000)) {
        std::printf("FAIL the refused join was never said (said: %s)\n",
                    qPrintable(SpokenEvents::announcements().join(QStringLiteral(" | "))));
        ok = false;
    }
    ok = landsOn(d, field, "the refused join", QStringLiteral("join-refused")) && ok;
    d.waitStill(QStringLiteral("the refused join"));
    const int joins = joinRequests();
    const QStringList refusals = announced(QStringLiteral("Connexion impossible"));
    std::printf("  held Return on Se connecter: %d join request(s), %d refusal(s) said\n", joins,
                int(refusals.size()));
    if (joins != 1 || refusals.size() != 1) {
        std::printf("FAIL one press must join once and say its refusal once\n");
        ok = false;
    }
    if (saidFocus(settings) || settings->hasFocus()) {
        std::printf("FAIL the focus passed over \"Réglages Wi-Fi…\" during the join\n");
        ok = false;
    }
    ok = keepsPassword(field) && ok;

    QPointer<QWidget> window = menu->window();
    for (int i = 0; i < 3 && window && window->isVisible(); ++i) {
        d.key(QStringLiteral("Escape"));
        (void)QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 1000);
    }
    if (!QTest::qWaitFor([&] { return !window || !window->isVisible(); }, 5000)) {
        std::printf("FAIL Escape left the Wi-Fi menu open\n");
        return false;
    }
    return landsOn(d, pill, "the Wi-Fi menu closed", QStringLiteral("join-closed")) && ok;
}

QMenu *openMenu()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
            return menu;
    return nullptr;
}

// A card's menu from the keyboard (Shift+F10), Return on "Renommer…": the sheet opens with the ring
// on its field; Escape empties the field, the next one closes the sheet, and the keyboard is back on the
// card.
bool renameFromCard(RealDisplay &d, QWidget &)
{
    d.pointAway();
    QWidget *card = tabTo(
        d, [](QWidget *w) { return qobject_cast<DeviceCardView *>(w) != nullptr; }, "a card");
    if (!card)
        return false;
    d.key(QStringLiteral("shift+F10"));
    if (!QTest::qWaitFor([] { return openMenu() != nullptr; }, 5000)) {
        std::printf("FAIL Shift+F10 opened no menu on the card\n");
        return false;
    }
    if (!d.waitShown(openMenu(), QStringLiteral("the card's menu"), false))
        return false;
    QMenu *menu = openMenu();
    const auto onRename = [menu] {
        return menu->activeAction() &&
               menu->activeAction()->objectName() == QLatin1String("renameDeviceAction");
    };
    for (int i = 0; i < 4 && !onRename(); ++i) {
        d.key(QStringLiteral("Down"));
        (void)QTest::qWaitFor(onRename, 1000);
    }
    if (!onRename()) {
        std::printf("FAIL the arrows never reached \"Renommer…\" in the card's menu\n");
        return false;
    }
    d.keyHeld(QStringLiteral("Return"));
    QWidget *sheet = waitShown(d, "renameDeviceSheet");
    if (!sheet)
        return false;
    QWidget *field = sheet->findChild<QWidget *>(QStringLiteral("renameField"));
    bool ok = field && landsOn(d, field, "Return on Renommer…", QStringLiteral("rename-from-card"));
    QPointer<QWidget> open = sheet;
    // The first Escape empties the field, the next one closes the sheet.
    for (int i = 0; i < 3 && open && open->isVisible(); ++i) {
        d.key(QStringLiteral("Escape"));
        (void)QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 1000);
    }
    if (!QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 5000)) {
        std::printf("FAIL Escape left the rename sheet open\n");
        return false;
    }
    d.waitStill(QStringLiteral("the rename sheet closed"));
    return landsOn(d, card, "the rename sheet closed", QStringLiteral("rename-from-card-closed")) && ok;
}

} // namespace

const std::map<std::string, std::pair<Check, QStringList>> &all()
{
    static const std::map<std::string, std::pair<Check, QStringList>> checks{
        {"keyboard_wifi_join", {wifiJoin, {}}},
        {"keyboard_rename_from_card", {renameFromCard, {}}},
    };
    return checks;
}

void prepareBeforeStart(const std::string &name)
{
    if (name == "keyboard_wifi_join")
        SpokenEvents::installBeneath();
}

} // namespace keyboardjoin
