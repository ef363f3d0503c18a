// The Wi-Fi pill and menu over a control set by hand: they show what it publishes and give it their commands.
#include "state/fakes/FakeWiFiControl.h"
#include "views/main/PopoverFrame.h"
#include "views/main/WiFiCallouts.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/main/WiFiPillView.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

template <typename T> T *part(QWidget &root, const char *name)
{
    T *found = root.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

WiFiNetworkRow *rowOf(WiFiMenuView &menu, const QString &ssid)
{
    for (WiFiNetworkRow *row : menu.findChildren<WiFiNetworkRow *>())
        if (row->network().ssid == ssid)
            return row;
    ADD_FAILURE() << "no row for " << ssid.toStdString();
    return nullptr;
}

const WiFiNetworkEntry voisin{QStringLiteral("Voisin"), QString(), -80, true, QString(), "Voisin"};
const WiFiNetworkEntry maison{QStringLiteral("Maison"), QString(), -58, true, QString(), "Maison"};
const WiFiNetworkEntry cafe{QStringLiteral("Café"), QString(), -70, false, QString(), "Caf\xc3\xa9"};

} // namespace

TEST(WiFiControlViews, PillAndMenuShowWhatTheControlPublishes)
{
    FakeWiFiControl wifi;
    WiFiPillView pill(wifi);
    WiFiMenuView menu(wifi);
    EXPECT_EQ(pill.accessibleName(), "Réseau Wi-Fi");
    EXPECT_EQ(part<QLabel>(menu, "wifiSubtitle")->text(), "Aucun réseau Wi-Fi associé");
    EXPECT_TRUE(menu.findChildren<WiFiNetworkRow *>().isEmpty());

    wifi.ssid = QStringLiteral("Maison");
    wifi.rssi = -58;
    wifi.secure = true;
    wifi.list = {voisin, maison};
    wifi.publish();
    EXPECT_EQ(pill.accessibleName(), "Maison");
    EXPECT_EQ(WiFiPillView::stateOf(wifi).symbol, "wifi");
    EXPECT_EQ(part<QLabel>(menu, "wifiSubtitle")->text(), "Connecté · signal bon · sécurisé");
    ASSERT_EQ(menu.findChildren<WiFiNetworkRow *>().size(), 2);
    EXPECT_TRUE(rowOf(menu, "Maison")->isCurrent());
    EXPECT_FALSE(rowOf(menu, "Voisin")->isCurrent());

    wifi.poweredOn = false;
    wifi.ssid.reset();
    wifi.hint = QStringLiteral("Le Wi-Fi est désactivé.");
    wifi.publish();
    EXPECT_EQ(WiFiPillView::stateOf(wifi).symbol, "wifi.slash");
    EXPECT_EQ(part<QLabel>(menu, "wifiSubtitle")->text(), "Wi-Fi désactivé");
    auto *hint = part<WiFiCallout>(menu, "statusCallout");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->message(), "Le Wi-Fi est désactivé.");
}

TEST(WiFiControlViews, TheMenusControlsGiveTheirCommandsToTheControl)
{
    FakeWiFiControl wifi;
    wifi.location = WiFiLocationStatus::notDetermined;
    WiFiMenuView menu(wifi);
    menu.show();
    // Opening reads the joined network again and, with nothing listed, scans.
    EXPECT_EQ(wifi.refreshes, 1);
    EXPECT_EQ(wifi.scans, 1);
    part<QAbstractButton>(menu, "wifiRefreshButton")->click();
    EXPECT_EQ(wifi.scans, 2);
    part<QAbstractButton>(menu, "wifiSettingsButton")->click();
    EXPECT_EQ(wifi.wifiSettings, 1);
    auto *permission = part<QAbstractButton>(menu, "locationPermissionButton");
    EXPECT_EQ(permission->text(), "Autoriser");
    permission->click();
    EXPECT_EQ(wifi.locationAsks, 1);
    part<QAbstractButton>(menu, "locationSettingsButton")->click();
    EXPECT_EQ(wifi.locationSettings, 1);
    wifi.location = WiFiLocationStatus::denied;
    wifi.publish();
    EXPECT_EQ(part<QAbstractButton>(menu, "locationPermissionButton")->text(), "Ouvrir les Réglages");

    wifi.error = QStringLiteral("Refusé");
    wifi.publish();
    auto *error = part<WiFiCallout>(menu, "errorCallout");
    ASSERT_TRUE(error);
    part<QAbstractButton>(*error, "calloutClose")->click();
    EXPECT_EQ(wifi.error, std::nullopt);
    EXPECT_EQ(menu.findChild<WiFiCallout *>("errorCallout"), nullptr);

    // A secured network joins with the password exactly as typed; an open one with none.
    wifi.list = {voisin, cafe};
    wifi.publish();
    rowOf(menu, "Voisin")->click();
    ASSERT_TRUE(menu.selected());
    EXPECT_EQ(*menu.selected(), voisin);
    QTest::keyClicks(part<QLineEdit>(menu, "passwordField"), QStringLiteral(" mot de passe "));
    part<QAbstractButton>(menu, "joinButton")->click();
    rowOf(menu, "Café")->click();
    part<QAbstractButton>(menu, "joinButton")->click();
    ASSERT_EQ(wifi.joins.size(), 2);
    EXPECT_EQ(wifi.joins[0], voisin);
    EXPECT_EQ(wifi.passwords[0], QStringLiteral(" mot de passe "));
    EXPECT_EQ(wifi.joins[1], cafe);
    EXPECT_EQ(wifi.passwords[1], std::nullopt);
}
