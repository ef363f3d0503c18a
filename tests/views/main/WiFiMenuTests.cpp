// The Wi-Fi menu, its rows and the pill over the in-process fake Wi-Fi service.
#include "AccessibilityAudit.h"
#include "DrawnText.h"
#include "HostileNames.h"
#include "PendingEvents.h"
#include "PopupReplay.h"
#include "WiFiRig.h"

#include "design/QVClock.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SymbolView.h"
#include "model/SafeText.h"
#include "views/main/PopoverFrame.h"
#include "views/main/PopoverParts.h"
#include "views/main/WiFiCallouts.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/main/WiFiPillView.h"
#include "views/main/WiFiSignalBars.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Section = WiFiMenuView::StatusSection;

QList<WiFiNetworkRow *> rowsInOrder(WiFiMenuView &menu)
{
    QList<WiFiNetworkRow *> rows;
    QLayout *layout = menu.findChild<QScrollArea *>("networkScroll")->widget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto *row = qobject_cast<WiFiNetworkRow *>(layout->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

WiFiNetworkRow *rowOf(WiFiMenuView &menu, const QString &ssid)
{
    for (WiFiNetworkRow *row : rowsInOrder(menu))
        if (row->network().ssid == ssid)
            return row;
    ADD_FAILURE() << "no row for " << ssid.toStdString();
    return nullptr;
}

template <typename T> T *part(QWidget &root, const char *name)
{
    T *found = root.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

QString labelText(QWidget &root, const char *name)
{
    return part<QLabel>(root, name)->text();
}

const QList<WiFiScannedNetwork> house{
    scannedNetwork("Voisin", -80, true),
    scannedNetwork("Maison", -45, true, "5 GHz · canal 36"),
    scannedNetwork("Café Libre", -70, false, "2,4 GHz · canal 6"),
};

// A shown menu over a manager that has already listed `house`, joined to "Maison".
struct ShownMenu {
    WiFiRig rig{WiFiInterfaceState{true, true, QStringLiteral("Maison"), -45, true}, house};
    std::unique_ptr<WiFiMenuView> menu;

    ShownMenu()
    {
        menu = std::make_unique<WiFiMenuView>(*rig.control);
        menu->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return rowsInOrder(*menu).size() == 3; }, 2000));
    }

    void click(const QString &ssid) { QTest::mouseClick(rowOf(*menu, ssid), Qt::LeftButton); }
    QLineEdit *password() { return part<QLineEdit>(*menu, "passwordField"); }
    QAbstractButton *join() { return part<QAbstractButton>(*menu, "joinButton"); }
};

TEST(WiFiSignal, LevelsAndWordsChangeExactlyAtTheBounds)
{
    struct Case {
        int rssi;
        int level;
        const char *word;
    };
    const Case cases[] = {{40, 4, "Excellent"}, {0, 4, "Excellent"}, {-50, 4, "Excellent"},
                          {-51, 3, "Bon"},      {-65, 3, "Bon"},     {-66, 2, "Moyen"},
                          {-75, 2, "Moyen"},    {-76, 1, "Faible"},  {-95, 1, "Faible"}};
    for (const Case &c : cases) {
        EXPECT_EQ(wifisignal::level(c.rssi), c.level) << c.rssi;
        EXPECT_EQ(wifisignal::rowWord(c.rssi), QString::fromUtf8(c.word)) << c.rssi;
        EXPECT_EQ(wifisignal::headerWords(c.rssi), "signal " + QString::fromUtf8(c.word).toLower()) << c.rssi;
    }
    // Lit bars take the row's colour; the others stay neutral.
    EXPECT_EQ(WiFiSignalBars::barColour(1, 2, true), QVTheme::mint);
    EXPECT_EQ(WiFiSignalBars::barColour(1, 2, false), QVTheme::cyan);
    EXPECT_EQ(WiFiSignalBars::barColour(2, 2, true), QVTheme::surface(0.1, 1));
    EXPECT_DOUBLE_EQ(WiFiSignalBars::barRect({0, 0}, 3).height(), 10.1);
    EXPECT_DOUBLE_EQ(WiFiSignalBars::barRect({0, 0}, 0).bottom(),
                     WiFiSignalBars::barRect({0, 0}, 3).bottom());
}

TEST(WiFiNetworkRow, QualityLineAndPiecesOfTheRow)
{
    EXPECT_EQ(WiFiNetworkRow::qualityLine({"A", "", -60, false, ""}), "Bon · -60 dBm");
    EXPECT_EQ(WiFiNetworkRow::qualityLine({"A", "", -67, true, "2,4 GHz · canal 6"}),
              "Moyen · -67 dBm · 2,4 GHz · canal 6");

    const QRectF rect(0, 0, 340, 37);
    const auto open = WiFiNetworkRow::layout(rect, {{"Café", "", -60, false, ""}, false, false, 0, {}});
    EXPECT_TRUE(open.lock.isEmpty());
    EXPECT_TRUE(open.badge.isEmpty());
    // A long name is shortened in the middle; the lock, the badge and the mark keep their room.
    const QString longName = QString("Réseau-") + QString(80, QChar('x')) + "-fin";
    const auto g = WiFiNetworkRow::layout(rect, {{longName, "", -60, true, ""}, true, false, 0, {}});
    EXPECT_TRUE(g.shownName.text().startsWith("\u2068Réseau-"));
    EXPECT_TRUE(g.shownName.text().endsWith("-fin\u2069"));
    EXPECT_TRUE(g.shownName.text().contains(QChar(0x2026)));
    EXPECT_LE(g.name.right(), g.lock.left());
    EXPECT_LE(g.lock.right(), g.badge.left());
    EXPECT_LE(g.badge.right(), g.trailing.left());
    EXPECT_LE(g.trailing.right(), rect.right());
}

TEST(WiFiMenu, RowsFollowTheManagersOrderWithTheirMarks)
{
    ShownMenu shown;
    const auto rows = rowsInOrder(*shown.menu);
    QStringList order;
    for (auto *row : rows)
        order << row->network().ssid;
    EXPECT_EQ(order, QStringList({"Maison", "Café Libre", "Voisin"}));
    EXPECT_TRUE(rows[0]->isCurrent());
    EXPECT_FALSE(rows[1]->isCurrent() || rows[2]->isCurrent());
    EXPECT_EQ(labelText(*shown.menu, "networkCount"), "3");
    EXPECT_FALSE(part<QWidget>(*shown.menu, "networksNote")->isVisible());
    EXPECT_EQ(labelText(*shown.menu, "wifiSubtitle"), "Connecté · signal excellent · sécurisé");

    const QRectF rect(rows[0]->rect());
    const auto current =
        WiFiNetworkRow::layout(rect, {rows[0]->network(), true, false, 0, rows[0]->warning()});
    EXPECT_FALSE(current.lock.isEmpty());
    EXPECT_FALSE(current.badge.isEmpty());
    EXPECT_EQ(WiFiNetworkRow::qualityLine(rows[0]->network()), "Excellent · -45 dBm · 5 GHz · canal 36");
    const auto cafe = WiFiNetworkRow::layout(rect, {rows[1]->network(), false, false, 0, rows[1]->warning()});
    EXPECT_TRUE(cafe.lock.isEmpty());
    EXPECT_TRUE(cafe.badge.isEmpty());
    EXPECT_EQ(WiFiNetworkRow::qualityLine(rows[2]->network()), "Faible · -80 dBm");
}

TEST(WiFiMenu, OpeningScansOnlyWhileNothingIsListed)
{
    WiFiRig rig({true, true, std::nullopt, 0, false}, house);
    const int reads = rig.backend->readCount;
    {
        WiFiMenuView first(*rig.control);
        first.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.wifi->networks().size() == 3; }, 2000));
        EXPECT_EQ(rig.backend->scanCount, 1);
    }
    WiFiMenuView second(*rig.control);
    second.show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.backend->readCount >= reads + 2; }, 2000));
    handlePendingEvents(); // what the reads led to
    EXPECT_EQ(rig.backend->scanCount, 1);
    EXPECT_EQ(rowsInOrder(second).size(), 3);
}

TEST(WiFiMenu, HeaderAndStatusFollowTheManagersState)
{
    struct Case {
        const char *name;
        bool hasInterface, poweredOn;
        std::optional<QString> ssid;
        int rssi;
        bool secure;
        int location;
        const char *subtitle;
        Section section;
        const char *calloutTitle; // of the status callout, when a hint shows
        const char *badgeSymbol;
    };
    const int always = LocationAuthorization::authorizedAlways;
    const int unknown = LocationAuthorization::notDetermined;
    const Case cases[] = {
        {"no interface", false, true, std::nullopt, 0, false, always, "Aucune interface Wi-Fi", Section::hint,
         "Aucune interface Wi-Fi", "wifi"},
        {"switched off", true, false, std::nullopt, 0, false, always, "Wi-Fi désactivé", Section::hint,
         "Wi-Fi indisponible", "wifi.slash"},
        {"name hidden", true, true, std::nullopt, 0, false, unknown, "Nom du réseau masqué par le système",
         Section::location, "", "wifi"},
        {"off and hidden", true, false, std::nullopt, 0, false, unknown, "Wi-Fi désactivé", Section::location,
         "", "wifi.slash"},
        {"joined", true, true, QStringLiteral("Maison"), -58, true, always,
         "Connecté · signal bon · sécurisé", Section::none, "", "wifi"},
        {"joined open", true, true, QStringLiteral("Café"), -80, false, unknown, "Connecté · signal faible",
         Section::none, "", "wifi"},
        {"not joined", true, true, std::nullopt, 0, false, always, "Aucun réseau Wi-Fi associé",
         Section::none, "", "wifi"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WiFiRig rig({c.hasInterface, c.poweredOn, c.ssid, c.rssi, c.secure}, {}, c.location);
        WiFiControl &wifi = *rig.control;
        WiFiMenuView menu(wifi);
        EXPECT_EQ(WiFiMenuView::subtitle(wifi), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(labelText(menu, "wifiSubtitle"), QString::fromUtf8(c.subtitle));
        EXPECT_EQ(WiFiMenuView::statusSection(wifi), c.section);
        EXPECT_EQ(menu.findChild<SymbolView *>("wifiMenuBadge")->symbol(), QString::fromUtf8(c.badgeSymbol));
        auto *hint = menu.findChild<WiFiCallout *>("statusCallout");
        auto *location = menu.findChild<WiFiLocationCallout *>("locationCallout");
        EXPECT_EQ(location != nullptr, c.section == Section::location);
        ASSERT_EQ(hint != nullptr, c.section == Section::hint);
        if (hint) {
            EXPECT_EQ(hint->title(), QString::fromUtf8(c.calloutTitle));
            EXPECT_EQ(hint->message(), wifi.statusHint().value_or(QString()));
            EXPECT_FALSE(hint->isDismissible());
        }
    }
}

TEST(WiFiMenu, LocationButtonActsOnTheStatusReadAtTheClick)
{
    WiFiRig rig({true, true, std::nullopt, 0, false}, house, LocationAuthorization::notDetermined);
    WiFiMenuView menu(*rig.control);
    auto *button = part<QAbstractButton>(menu, "locationPermissionButton");
    EXPECT_EQ(button->text(), "Autoriser");
    rig.location->answerToRequest = LocationAuthorization::denied;
    button->click();
    EXPECT_EQ(rig.location->requestCount, 1);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rig.wifi->locationStatus() == LocationAuthorization::denied; }, 2000));
    button = part<QAbstractButton>(menu, "locationPermissionButton");
    EXPECT_EQ(button->text(), "Ouvrir les Réglages");
    button->click();
    ASSERT_EQ(rig.launcher->launched.size(), 1);
    EXPECT_EQ(rig.launcher->launched[0], QStringList({"gnome-control-center", "location"}));
    part<QAbstractButton>(menu, "locationSettingsButton")->click();
    EXPECT_EQ(rig.launcher->launched.size(), 2);
}

// Neither settings link stays silent when no settings program can be started: the menu's error callout
// says that no tool was found.
TEST(WiFiMenu, SettingsLinksSayWhenNoSettingsToolStarts)
{
    WiFiRig rig({true, true, std::nullopt, 0, false}, house, LocationAuthorization::denied);
    WiFiMenuView menu(*rig.control);
    menu.show();
    for (const char *link : {"wifiSettingsButton", "locationSettingsButton"}) {
        SCOPED_TRACE(link);
        rig.wifi->setErrorMessage(std::nullopt);
        rig.launcher->accept = {false, false};
        auto *button = part<QAbstractButton>(menu, link);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(rig.launcher->launched.size(), 2u);
        rig.launcher->launched.clear();
        auto *error = menu.findChild<WiFiCallout *>("errorCallout");
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->isVisible());
        EXPECT_TRUE(error->message().startsWith(QStringLiteral("Aucun outil de réglages ")))
            << error->message().toStdString();
        EXPECT_TRUE(error->message().contains(QStringLiteral("n'a été trouvé")));
    }
}

TEST(WiFiMenu, SecuredJoinSendsThePasswordExactlyAsTyped)
{
    ShownMenu shown;
    shown.click("Voisin");
    ASSERT_TRUE(shown.menu->selected());
    EXPECT_EQ(part<FittingLabel>(*shown.menu, "joinTitle")->text(), "Rejoindre « \u2068Voisin\u2069 »");
    EXPECT_TRUE(shown.password()->isVisible());
    EXPECT_FALSE(shown.join()->isEnabled());

    QTest::keyClicks(shown.password(), " pass word ");
    EXPECT_TRUE(shown.join()->isEnabled());
    EXPECT_TRUE(shown.password()->toolTip().isEmpty());
    QTest::mouseClick(shown.join(), Qt::LeftButton, {}, shown.join()->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.rig.backend->joinPasswords.size() == 1; }, 2000));
    EXPECT_EQ(shown.rig.backend->joinPasswords[0], QStringLiteral(" pass word "));
    EXPECT_EQ(QString::fromUtf8(shown.rig.backend->joinedAccessPoints[0].ssidBytes), "Voisin");

    // Return in the field joins too, whatever the button says; the panel stays open after a join.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.rig.wifi->isConnecting(); }, 2000));
    EXPECT_TRUE(shown.menu->selected());
    QTest::keyClick(shown.password(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.rig.backend->joinPasswords.size() == 2; }, 2000));
    EXPECT_EQ(shown.rig.backend->joinPasswords[1], QStringLiteral(" pass word "));
}

TEST(WiFiMenu, JoinUnderWayShowsItsProgress)
{
    ShownMenu shown;
    shown.rig.backend->holdJoins = true;
    shown.click("Voisin");
    QTest::keyClicks(shown.password(), "secret");
    QTest::keyClick(shown.password(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.rig.wifi->isConnecting(); }, 2000));
    EXPECT_EQ(shown.join()->text(), "Connexion…");
    EXPECT_FALSE(shown.join()->isEnabled());
    auto *association = part<QLabel>(*shown.menu, "associationLine");
    EXPECT_TRUE(association->isVisible());
    EXPECT_EQ(association->text(), "Association à « \u2068Voisin\u2069 » en cours…");
    shown.rig.backend->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.rig.wifi->isConnecting(); }, 2000));
    EXPECT_EQ(shown.join()->text(), "Se connecter");
    EXPECT_FALSE(association->isVisible());
}

TEST(WiFiMenu, OpenNetworkJoinsWithoutPasswordUnlessTheUserAsksForOne)
{
    ShownMenu shown;
    shown.click("Café Libre");
    EXPECT_TRUE(part<QWidget>(*shown.menu, "openNetworkNote")->isVisible());
    EXPECT_FALSE(shown.password()->isVisible());
    EXPECT_TRUE(shown.join()->isEnabled());
    shown.join()->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.rig.backend->joinPasswords.size() == 1; }, 2000));
    EXPECT_EQ(shown.rig.backend->joinPasswords[0], std::nullopt);

    auto *ask = part<QAbstractButton>(*shown.menu, "requirePasswordButton");
    ask->click();
    EXPECT_TRUE(shown.menu->requiresPasswordForOpen());
    EXPECT_TRUE(shown.password()->isVisible());
    EXPECT_FALSE(ask->isVisible());
    EXPECT_TRUE(shown.join()->isEnabled());
}

TEST(WiFiMenu, PasswordIsEmptiedWheneverThePanelClosesOrAnotherRowIsChosen)
{
    ShownMenu shown;
    shown.click("Voisin");
    QTest::keyClicks(shown.password(), "secret");
    shown.rig.wifi->setErrorMessage(QStringLiteral("Échec"));

    shown.click("Café Libre");
    EXPECT_EQ(shown.menu->selected()->ssid, "Café Libre");
    EXPECT_TRUE(shown.password()->text().isEmpty());
    EXPECT_EQ(shown.rig.wifi->errorMessage(), std::nullopt);

    shown.click("Voisin");
    QTest::keyClicks(shown.password(), "secret");
    shown.click("Voisin"); // the selected row again: still selected, password emptied
    EXPECT_EQ(shown.menu->selected()->ssid, "Voisin");
    EXPECT_TRUE(shown.password()->text().isEmpty());

    QTest::keyClicks(shown.password(), "secret");
    part<QAbstractButton>(*shown.menu, "cancelJoinButton")->click();
    EXPECT_FALSE(shown.menu->selected());
    EXPECT_FALSE(part<QWidget>(*shown.menu, "joinPanel")->isVisible());
    EXPECT_TRUE(shown.password()->text().isEmpty());

    shown.click("Voisin");
    QTest::keyClicks(shown.password(), "secret");
    shown.click("Maison"); // the current network: nothing selected
    EXPECT_FALSE(shown.menu->selected());
    EXPECT_TRUE(shown.password()->text().isEmpty());
    EXPECT_TRUE(shown.rig.backend->joinPasswords.isEmpty());
}

TEST(WiFiMenu, EscapeEmptiesThePasswordThenClosesThePopoverAndNeverJoins)
{
    WiFiRig rig({true, true, QStringLiteral("Maison"), -45, true}, house);
    QWidget anchor;
    anchor.resize(40, 20);
    anchor.show();
    QPointer<PopoverFrame> frame = new PopoverFrame(new WiFiMenuView(*rig.control), &anchor);
    frame->popUnder(&anchor);
    auto &menu = *static_cast<WiFiMenuView *>(frame->content());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rowsInOrder(menu).size() == 3; }, 2000));
    QTest::mouseClick(rowOf(menu, "Voisin"), Qt::LeftButton);
    auto *password = part<QLineEdit>(menu, "passwordField");
    password->setFocus();
    QTest::keyClicks(password, "secret");

    QTest::keyClick(password, Qt::Key_Escape);
    EXPECT_TRUE(password->text().isEmpty());
    EXPECT_TRUE(frame->isVisible());
    QTest::keyClick(password, Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 2000));
    handlePendingEvents(); // whatever the closing led to
    EXPECT_TRUE(rig.backend->joinPasswords.isEmpty());
    EXPECT_FALSE(rig.wifi->isConnecting());
}

TEST(WiFiMenu, OnlyTheErrorCalloutHasAWorkingCross)
{
    WiFiRig rig({true, false, std::nullopt, 0, false}, house);
    WiFiMenuView menu(*rig.control);
    menu.show();
    const QString hostile = QStringLiteral("<b>Échec</b> %1 & <i>x</i>");
    rig.wifi->setErrorMessage(hostile);
    auto *error = part<WiFiCallout>(menu, "errorCallout");
    auto *status = part<WiFiCallout>(menu, "statusCallout");
    ASSERT_TRUE(error && status);
    EXPECT_EQ(error->title(), "Connexion impossible");
    EXPECT_EQ(error->message(), hostile);
    EXPECT_EQ(part<QLabel>(*error, "calloutMessage")->textFormat(), Qt::PlainText);

    // The status callout's cross keeps its place but takes neither clicks nor focus.
    auto *inert = part<QAbstractButton>(*status, "calloutClose");
    EXPECT_FALSE(inert->isVisible());
    QTest::mouseClick(status, Qt::LeftButton, {}, inert->geometry().center());
    menu.activateWindow();
    inert->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(inert->hasFocus());
    EXPECT_EQ(rig.wifi->errorMessage(), hostile);

    auto *cross = part<QAbstractButton>(*error, "calloutClose");
    EXPECT_TRUE(cross->isVisible());
    QTest::mouseClick(cross, Qt::LeftButton, {}, cross->rect().center());
    EXPECT_EQ(rig.wifi->errorMessage(), std::nullopt);
    EXPECT_EQ(menu.findChild<WiFiCallout *>("errorCallout"), nullptr);
    EXPECT_NE(menu.findChild<WiFiCallout *>("statusCallout"), nullptr);
}

TEST(WiFiMenu, ListNotesAndScrollingWithinTheLimit)
{
    WiFiRig rig;
    rig.backend->holdScans = true;
    WiFiMenuView menu(*rig.control);
    menu.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.wifi->isScanning(); }, 2000));
    EXPECT_EQ(labelText(menu, "networksNote"), "Recherche des réseaux Wi-Fi…");
    EXPECT_FALSE(part<QWidget>(menu, "networkCount")->isVisible());
    EXPECT_FALSE(part<QAbstractButton>(menu, "wifiRefreshButton")->isEnabled());
    rig.backend->release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.wifi->isScanning(); }, 2000));
    EXPECT_EQ(labelText(menu, "networksNote"),
              "Aucun réseau visible. Actualisez ou vérifiez que le Wi-Fi est activé.");

    QList<WiFiNetwork> many;
    for (int i = 0; i < 9; ++i)
        many << WiFiNetwork{QStringLiteral("Réseau %1").arg(i), "", -40 - 5 * i, i % 2 == 0, ""};
    rig.wifi->setNetworks(many);
    auto *scroll = part<QScrollArea>(menu, "networkScroll");
    EXPECT_EQ(rowsInOrder(menu).size(), 9);
    EXPECT_EQ(scroll->height(), WiFiMenuView::listMaxHeight);
    EXPECT_TRUE(QTest::qWaitFor([&] { return scroll->verticalScrollBar()->maximum() > 0; }, 1000));
    EXPECT_EQ(scroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    rig.wifi->setNetworks(many.mid(0, 2));
    EXPECT_EQ(rowsInOrder(menu).size(), 2);
    EXPECT_EQ(scroll->height(), 2 * WiFiNetworkRow::rowHeight + 2 + 4);
}

// The joined network is found by the bytes it broadcasts: "Caf\xE9" and a name really spelt "Caf" + U+FFFD +
// "E9" are two networks, and only the joined one says "CONNECTÉ"; a Cyrillic look-alike and the name it
// imitates both carry a warning.
TEST(WiFiMenu, TheJoinedNetworkIsMarkedByItsBytesAndLookAlikesShowApart)
{
    for (const QByteArray &joined : {QByteArray("Caf\xe9"), QByteArray("Caf\xef\xbf\xbd"
                                                                       "E9")}) {
        SCOPED_TRACE(joined.toHex().toStdString());
        const QList<WiFiScannedNetwork> near{scannedBytes("Caf\xe9", -50, false),
                                             scannedBytes("Caf\xef\xbf\xbd"
                                                          "E9",
                                                          -52, false),
                                             scannedBytes("Maison", -54, true),
                                             scannedBytes("Mais\xd0\xben", -56, true)};
        WiFiRig rig({true, true, WiFiNetworkList::ssidText(joined), -50, false, joined}, near);
        ASSERT_TRUE(rig.scanned());
        WiFiMenuView menu(*rig.control);
        menu.show();
        const QList<WiFiNetworkRow *> rows = rowsInOrder(menu);
        ASSERT_EQ(rows.size(), 4);
        QStringList current;
        QSet<QString> shown;
        for (WiFiNetworkRow *row : rows) {
            const auto g =
                WiFiNetworkRow::layout(QRectF(0, 0, 340, WiFiNetworkRow::rowHeight),
                                       {row->network(), row->isCurrent(), false, 0, row->warning()});
            shown.insert(g.shownName.text());
            if (row->isCurrent())
                current << QString::fromLatin1(row->network().ssidBytes.toHex());
            const bool lookAlike = row->network().ssidBytes.startsWith("Mais");
            EXPECT_EQ(!g.warning.isEmpty(), lookAlike);
            EXPECT_EQ(row->accessibleDescription().isEmpty(), !lookAlike);
        }
        EXPECT_EQ(current, QStringList{QString::fromLatin1(joined.toHex())});
        EXPECT_EQ(shown.size(), 4) << "no two rows look alike";
    }
}

// Names from outside paint on one line, isolated, and names that only show alike stay apart: each
// row joins its own access point.
TEST(WiFiMenu, HostileNamesShowAsTheyAreAndStayApart)
{
    WiFiRig rig({true, true, std::nullopt, 0, false}, hostileNames());
    ASSERT_TRUE(rig.scanned());
    WiFiMenuView menu(*rig.control);
    menu.show();
    const QList<WiFiNetworkRow *> rows = rowsInOrder(menu);
    ASSERT_EQ(rows.size(), hostileNames().size());

    const QChar isolate(0x2068), popIsolate(0x2069);
    QStringList shown;
    for (WiFiNetworkRow *row : rows) {
        const QString name = WiFiNetworkRow::layout(QRectF(0, 0, 340, WiFiNetworkRow::rowHeight),
                                                    {row->network(), false, false, 0, row->warning()})
                                 .shownName.text();
        EXPECT_TRUE(name.startsWith(isolate) && name.endsWith(popIsolate)) << name.toStdString();
        for (const QChar c : name.mid(1, name.size() - 2))
            EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
                << name.toStdString();
        shown << name.mid(1, name.size() - 2);
    }
    EXPECT_EQ(shown[0], QString::fromUtf8("Maison\u21B5Connecté ✓"));
    EXPECT_EQ(shown[1], QString::fromUtf8("⟨U+202E⟩Livebox-7F2A"));
    // Bytes that do not decode show with their value; invisible characters by their code point.
    EXPECT_EQ(shown[2], QString::fromUtf8("Caf\uFFFDE9"));
    EXPECT_EQ(shown[3], QString::fromUtf8("Caf\uFFFDE8"));
    EXPECT_EQ(shown[4], QString::fromUtf8("Café"));
    EXPECT_EQ(shown[5], QString::fromUtf8("Ho⟨U+200D⟩me⟨U+200B⟩⟨U+2060⟩Net"));
    EXPECT_EQ(shown[6], QString::fromUtf8("HomeNet"));
    EXPECT_EQ(QSet<QString>(shown.cbegin(), shown.cend()).size(), shown.size()) << "no two rows look alike";
    QList<QString> ssids;
    for (const WiFiNetworkRow *row : rows)
        ssids << row->network().ssid;
    EXPECT_EQ(AccessibilityAudit::namesNotSpokenAsDrawn(&menu, ssids), QStringList());

    QTest::mouseClick(rows[3], Qt::LeftButton);
    ASSERT_TRUE(menu.selected().has_value());
    EXPECT_EQ(menu.selected()->ssidBytes, QByteArray("Caf\xe8"));
    const QString title = part<FittingLabel>(menu, "joinTitle")->text();
    EXPECT_TRUE(title.contains(QString(isolate) + "Caf\uFFFDE8" + popIsolate)) << title.toStdString();
    part<QAbstractButton>(menu, "joinButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.backend->joinedAccessPoints.isEmpty(); }, 2000));
    EXPECT_EQ(rig.backend->joinedAccessPoints.first().ssidBytes, QByteArray("Caf\xe8"));
}

TEST(WiFiPill, SymbolTintAndNameFollowTheState)
{
    struct Case {
        const char *name;
        bool hasInterface, poweredOn;
        std::optional<QString> ssid;
        int location;
        const char *symbol;
        QVColor tint;
        const char *label;
    };
    const int always = LocationAuthorization::authorizedAlways;
    const Case cases[] = {
        {"no interface", false, true, std::nullopt, always, "wifi.slash", QVTheme::coral,
         "Wi-Fi indisponible"},
        {"off", true, false, std::nullopt, always, "wifi.slash", QVTheme::coral, "Wi-Fi désactivé"},
        {"joined", true, true, QStringLiteral("Maison"), LocationAuthorization::denied, "wifi", QVTheme::mint,
         "Maison"},
        {"authorised", true, true, std::nullopt, always, "wifi", QVTheme::textSecondary, "Réseau Wi-Fi"},
        {"hidden", true, true, std::nullopt, LocationAuthorization::denied, "wifi.exclamationmark",
         QVTheme::amber, "Wi-Fi · autorisation requise"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WiFiRig rig({c.hasInterface, c.poweredOn, c.ssid, -50, false}, {}, c.location);
        EXPECT_EQ(WiFiPillView::wifiSymbol(*rig.control), QString::fromUtf8(c.symbol));
        EXPECT_EQ(WiFiPillView::wifiTint(*rig.control), c.tint);
        EXPECT_EQ(WiFiPillView::stateOf(*rig.control).name, QString::fromUtf8(c.label));
    }
    const QString longName = QString(60, QChar('w')) + "-end";
    const QString shown = WiFiPillView::shownName({"wifi", QVTheme::mint, longName, false});
    EXPECT_TRUE(shown.contains(QChar(0x2026)) && shown.endsWith("end"));
    EXPECT_LE(WiFiPillView::pillSize({"wifi", QVTheme::mint, longName, false}).width(),
              WiFiPillView::nameMaxWidth + 60);
}

// A joined network's name is drawn in the pill as every other outside name is: on one line with its
// controls shown, isolated from the rest of the pill, and spoken as drawn.
TEST(WiFiPill, DrawsAndSpeaksTheJoinedNameAsShown)
{
    for (const QString &name : hostile::names()) {
        SCOPED_TRACE(name.toStdString());
        WiFiRig rig({true, true, name, -50, false});
        WiFiPillView pill(*rig.control);
        pill.resize(pill.sizeHint());
        const QString drawn = drawntext::drawnBy(&pill);
        const qsizetype open = drawn.indexOf(QChar(hostile::fsi));
        const qsizetype close = drawn.lastIndexOf(QChar(hostile::pdi));
        ASSERT_TRUE(open >= 0 && close > open) << drawn.toStdString();
        EXPECT_TRUE(hostile::isIsolatedShownName(drawn.mid(open, close - open + 1))) << drawn.toStdString();
        const QString shown = text::shownOnOneLine(text::Outside(name)).text();
        const QString inside = drawn.mid(open + 1, close - open - 1);
        EXPECT_TRUE(drawntext::isPieceOf(inside, shown)) << inside.toStdString();
        EXPECT_EQ(pill.accessibleName(), shown);
    }
}

TEST(WiFiPill, ClickOpensANewMenuUnderThePillAndAgainClosesIt)
{
    WiFiRig rig({true, true, QStringLiteral("Maison"), -45, true}, house);
    QWidget window;
    window.resize(400, 80);
    auto *pill = new WiFiPillView(*rig.control, &window);
    pill->move(100, 20);
    pill->resize(pill->sizeHint());
    window.show();
    pill->click();
    QPointer<PopoverFrame> frame = pill->popover();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowType(), Qt::Popup);
    EXPECT_NE(qobject_cast<WiFiMenuView *>(frame->content()), nullptr);
    EXPECT_GE(frame->geometry().top(), pill->mapToGlobal(QPoint(0, pill->height())).y());
    // Closed, it opens again at the next click at once, however soon.
    pill->togglePopover();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 2000));
    pill->click();
    frame = pill->popover();
    ASSERT_TRUE(frame && frame->isVisible()) << "a click right after closing did nothing";

    // With the menu open the popup has the mouse: a press on the pill only closes it. Qt hands the
    // press that closes a popup on to the widget beneath (where the platform replays it), unless the
    // popup says not to; then the pill never sees it, however long the button stays down.
    const QPoint onPill = pill->mapTo(&window, pill->rect().center());
    const PopupReplay replay(frame);
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {},
                      frame->windowHandle()->mapFromGlobal(window.mapToGlobal(onPill)));
    EXPECT_EQ(replay.replays, std::optional(false)) << "the press goes on to the pill";
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 2000));
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, onPill);
    EXPECT_TRUE(!pill->popover() || !pill->popover()->isVisible()) << "opened again";
}

// A press outside a popover but not on its button closes it and goes on to what lies there.
TEST(PopoverFrame, APressBesideItsButtonGoesOnToTheWindow)
{
    QWidget window;
    window.resize(400, 200);
    auto *anchor = new QWidget(&window);
    anchor->setGeometry(100, 20, 60, 28);
    window.show();
    QPointer<PopoverFrame> frame = new PopoverFrame(new QLabel(QStringLiteral("menu")), &window);
    frame->popUnder(anchor);
    ASSERT_TRUE(frame->isVisible());
    const PopupReplay replay(frame);
    QTest::mousePress(frame->windowHandle(), Qt::LeftButton, {},
                      frame->windowHandle()->mapFromGlobal(window.mapToGlobal(QPoint(300, 150))));
    EXPECT_EQ(replay.replays, std::optional(true));
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame.isNull() || !frame->isVisible(); }, 2000));
}

TEST(PopoverFrame, PlacementStaysUnderTheAnchorAndOnScreen)
{
    const QRect screen(0, 0, 1000, 700);
    EXPECT_EQ(PopoverFrame::placement(QRect(400, 10, 100, 28), QSize(300, 200), screen), QPoint(300, 44));
    // Pushed back inside the screen's right edge, and above the anchor when there is no room below.
    EXPECT_EQ(PopoverFrame::placement(QRect(950, 10, 40, 28), QSize(300, 200), screen).x(), 1000 - 8 - 300);
    EXPECT_EQ(PopoverFrame::placement(QRect(400, 600, 100, 28), QSize(300, 200), screen).y(), 600 - 6 - 200);
}

} // namespace
