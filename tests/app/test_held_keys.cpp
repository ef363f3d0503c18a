// A key held on a control that acts once per press acts once, with the events X really sends for a held
// key: a press, then release and press pairs of one timestamp that Qt's X platform mostly leaves
// unflagged as repeats. Each control is shown as the program shows it, and what its press may lead to
// (a sheet, a panel, a moved focus) is counted too, since a repeat lands wherever the focus has gone.
#include "DashboardRig.h"
#include "KeyboardWalk.h"
#include "WiFiRig.h"

#include "design/QVKeyPress.h"
#include "views/devices/DeviceCardView.h"
#include "views/devices/RenameDeviceSheet.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateOfferView.h"

#include <QLineEdit>
#include <QPointer>
#include <QSet>

#include <memory>

using ombrevalte::updates::UpdateOffer;

namespace {

UpdateOffer offer()
{
    UpdateOffer o;
    o.id = QStringLiteral("ombrevalte-3.4.0");
    o.displayName = QStringLiteral("Ombrevalte");
    o.currentVersionText = QStringLiteral("3.0.0");
    o.latestVersionText = QStringLiteral("3.4.0");
    o.changelog = {QStringLiteral("Estimation annuelle par appareil")};
    o.downloadURL = QUrl(QStringLiteral("https://orvandel.test/logiciels/ombrevalte-3.4.0.tar.gz"));
    return o;
}

void showActive(QWidget *window)
{
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
}

// Every action the hold could have run, by name, after the key is up.
using Actions = QMap<QString, int>;

// The offer sheet as its router opens it: focused on its content, or on one of its buttons.
Actions offerSheet(Qt::Key key, const char *focused)
{
    Actions actions;
    UpdateOfferView view(
        offer(),
        [&](const std::function<void(bool)> &answer) {
            ++actions["téléchargement"];
            answer(true);
        },
        [&] { ++actions["plus tard"]; });
    view.adjustSize();
    showActive(&view);
    view.setFocus(Qt::OtherFocusReason);
    if (focused)
        view.findChild<QWidget *>(QLatin1String(focused))->setFocus(Qt::TabFocusReason);
    // The repeats come a few milliseconds apart, the loop running between them: that pace is the point.
    keyboardwalk::holdAsX(&view, key, 12, [] { QTest::qWait(5); });
    return actions;
}

// The badge opens the offer in a window of its own, focused; the held key goes on into it.
Actions badge(Qt::Key key)
{
    Actions actions;
    std::unique_ptr<UpdateOfferView> sheet;
    QWidget host;
    auto *button = new UpdateBadgeView(
        offer(),
        [&] {
            ++actions["offre"];
            sheet = std::make_unique<UpdateOfferView>(
                offer(),
                [&](const std::function<void(bool)> &answer) {
                    ++actions["téléchargement"];
                    answer(true);
                },
                [&] { ++actions["plus tard"]; });
            sheet->adjustSize();
            showActive(sheet.get());
            sheet->findChild<QWidget *>(QStringLiteral("downloadButton"))->setFocus(Qt::OtherFocusReason);
        },
        &host);
    button->setGeometry(10, 10, 160, 30);
    host.resize(200, 60);
    showActive(&host);
    button->setFocus(Qt::TabFocusReason);
    // The repeats come a few milliseconds apart, the loop running between them: that pace is the point.
    keyboardwalk::holdAsX(&host, key, 12, [] { QTest::qWait(5); });
    return actions;
}

// The Wi-Fi menu with the join panel of a secured network open, a password typed, the focus on the
// field or on "Se connecter". A join runs a while, then the menu moves the focus.
Actions wifiJoin(Qt::Key key, bool onButton)
{
    WiFiRig rig{WiFiInterfaceState{true, true, QStringLiteral("Maison"), -45, true},
                {scannedNetwork("Maison", -45, true), scannedNetwork("Voisin", -80, true)}};
    WiFiMenuView menu(*rig.control);
    showActive(&menu);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu.findChildren<WiFiNetworkRow *>().size() == 2; }, 2000));
    for (WiFiNetworkRow *row : menu.findChildren<WiFiNetworkRow *>())
        if (row->network().ssid == QStringLiteral("Voisin"))
            row->click();
    auto *password = menu.findChild<QLineEdit *>(QStringLiteral("passwordField"));
    EXPECT_TRUE(password && password->isVisible());
    password->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(password, QStringLiteral("secret123"));
    if (onButton)
        menu.findChild<QWidget *>(QStringLiteral("joinButton"))->setFocus(Qt::TabFocusReason);
    // At X's own pace of repeats, while the join runs: that pace is the point.
    keyboardwalk::holdAsX(&menu, key, 12, [] { QTest::qWait(30); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.wifi->isConnecting(); }, 2000));
    return {{"connexion", int(rig.backend->joinPasswords.size())},
            {"réglages", int(rig.launcher->launched.size())}};
}

// The scan button of the top bar: a second press would stop the scan the first one started.
Actions scanButton(Qt::Key key)
{
    DashboardRig rig;
    showActive(rig.view.get());
    rig.find(QStringLiteral("scanButton"))->setFocus(Qt::TabFocusReason);
    keyboardwalk::holdAsX(rig.view.get(), key, 12, [&] { rig.settle(40); });
    return {{"scan", rig.discovery->startCalls}, {"arrêt", rig.discovery->stopCalls}};
}

// A card of the demonstration opens its panel, which takes the focus; a repeat there would press the
// panel's focused button. Then the panel's rename button, which opens the sheet with its field focused,
// where a repeat of Return would save and close it.
Actions cardOrRename(Qt::Key key, bool rename)
{
    DashboardRig rig;
    showActive(rig.view.get());
    rig.vm().loadDemo();
    rig.settle();
    auto *overlay = rig.find<DetailOverlay>(QStringLiteral("detailOverlay"));
    if (rename) {
        rig.vm().setSelectedDeviceID(QStringLiteral("192.168.1.24"));
        rig.settle();
        rig.find(QStringLiteral("detailRenameButton"))->setFocus(Qt::TabFocusReason);
    } else {
        rig.find<DeviceAreaView>(QStringLiteral("deviceArea"))->grid()->focusCard(3, Qt::TabFocusReason);
        EXPECT_TRUE(qobject_cast<DeviceCardView *>(QApplication::focusWidget()));
    }
    const QString name = rig.vm().selectedDevice() ? rig.vm().selectedDevice()->displayName() : QString();
    Actions actions;
    QSet<const QObject *> sheets;
    std::optional<QString> shown = rig.vm().selectedDeviceID();
    QObject::connect(&rig.vm(), &RadarViewModel::changed, [&] {
        if (rig.vm().selectedDeviceID() != shown)
            ++actions["fiche"];
        shown = rig.vm().selectedDeviceID();
    });
    keyboardwalk::holdAsX(rig.view.get(), key, 12, [&] {
        rig.settle(40);
        for (auto *sheet : rig.view->findChildren<RenameDeviceSheet *>())
            if (sheet->isVisible())
                sheets.insert(sheet);
    });
    rig.settle();
    actions["renommage"] = int(sheets.size());
    if (rename) {
        actions["fiche"] += overlay->isPresenting() ? 0 : 1;
        actions["enregistrement"] =
            rig.vm().selectedDevice() && rig.vm().selectedDevice()->displayName() != name;
    }
    return actions;
}

int total(const Actions &actions)
{
    int sum = 0;
    for (int n : actions)
        sum += n;
    return sum;
}

QString describe(const Actions &actions)
{
    QStringList parts;
    for (auto it = actions.cbegin(); it != actions.cend(); ++it)
        parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    return parts.join(QStringLiteral(", "));
}

} // namespace

TEST(HeldKeys, EveryOneShotControlActsOncePerPhysicalPressAsXSendsAHeldKey)
{
    QVHeldKeys::install();
    QVFonts::load();
    struct Case {
        const char *control;
        std::function<Actions(Qt::Key)> hold;
        QList<Qt::Key> keys;
        const char *expected; // the one action, by name
    };
    const QList<Qt::Key> buttonKeys{Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    const Case cases[] = {
        {"téléchargement (sans bouton)",
         [](Qt::Key k) { return offerSheet(k, nullptr); },
         {Qt::Key_Return, Qt::Key_Enter},
         "téléchargement"},
        {"téléchargement", [](Qt::Key k) { return offerSheet(k, "downloadButton"); }, buttonKeys,
         "téléchargement"},
        {"Plus tard", [](Qt::Key k) { return offerSheet(k, "laterButton"); }, buttonKeys, "plus tard"},
        {"badge", badge, buttonKeys, "offre"},
        {"mot de passe Wi-Fi",
         [](Qt::Key k) { return wifiJoin(k, false); },
         {Qt::Key_Return, Qt::Key_Enter},
         "connexion"},
        {"Se connecter", [](Qt::Key k) { return wifiJoin(k, true); }, buttonKeys, "connexion"},
        {"Scanner le réseau", scanButton, buttonKeys, "scan"},
        {"carte", [](Qt::Key k) { return cardOrRename(k, false); }, buttonKeys, "fiche"},
        {"Renommer", [](Qt::Key k) { return cardOrRename(k, true); }, buttonKeys, "renommage"},
    };
    for (const Case &c : cases) {
        for (const Qt::Key key : c.keys) {
            SCOPED_TRACE(std::string(c.control) + " key " + std::to_string(key));
            const Actions actions = c.hold(key);
            EXPECT_EQ(actions.value(QString::fromUtf8(c.expected)), 1) << describe(actions).toStdString();
            EXPECT_EQ(total(actions), 1) << describe(actions).toStdString();
        }
    }
}

// A release and a press of one timestamp are one held key only for the same key; a later press, or a
// press a program made itself (no timestamp or no key code), is a press of its own.
TEST(HeldKeys, OnlyAPressAtItsOwnReleasesTimeIsARepeat)
{
    QVHeldKeys::install();
    struct Event {
        QEvent::Type type;
        Qt::Key key;
        quint64 timestamp;
        bool seenAsRepeat;     // for presses
        quint32 scanCode = 30; // 0: made by a program, as a test's taps are
    };
    const Event sequence[] = {
        {QEvent::KeyPress, Qt::Key_A, 1000, false},    {QEvent::KeyRelease, Qt::Key_A, 1500, false},
        {QEvent::KeyPress, Qt::Key_A, 1500, true},     {QEvent::KeyRelease, Qt::Key_A, 1540, false},
        {QEvent::KeyPress, Qt::Key_A, 1541, false},    {QEvent::KeyRelease, Qt::Key_A, 1600, false},
        {QEvent::KeyPress, Qt::Key_B, 1600, false},    {QEvent::KeyRelease, Qt::Key_B, 0, false},
        {QEvent::KeyPress, Qt::Key_B, 0, false},       {QEvent::KeyRelease, Qt::Key_C, 1700, false, 0},
        {QEvent::KeyPress, Qt::Key_C, 1700, false, 0},
    };
    struct Recorder : QWidget {
        QList<bool> repeats;
        void keyPressEvent(QKeyEvent *event) override { repeats << event->isAutoRepeat(); }
    } recorder;
    QList<bool> expected;
    for (const Event &e : sequence) {
        QKeyEvent event(e.type, e.key, Qt::NoModifier, e.scanCode, 0, 0);
        event.setTimestamp(e.timestamp);
        QApplication::sendEvent(&recorder, &event);
        if (e.type == QEvent::KeyPress)
            expected << e.seenAsRepeat;
    }
    EXPECT_EQ(recorder.repeats, expected);
}
