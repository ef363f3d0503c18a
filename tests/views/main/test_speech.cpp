// What a screen reader hears from the main window: the events that reach Qt's bridge when a card's panel
// opens, and the outcomes announced as they happen. Runs with a real bridge (orca_session.py).
#include "DashboardRig.h"
#include "SpokenEvents.h"

#include <iostream>

#include "KeyboardWalk.h"
#include "PendingEvents.h"
#include "WiFiRig.h"

#include "design/GlassFields.h"
#include "updates/UpdateOffer.h"
#include "views/devices/DeviceCardView.h"
#include "views/help/HelpCenterView.h"
#include "views/help/HelpTopic.h"
#include "views/main/DetailOverlay.h"
#include "views/main/DeviceAreaView.h"
#include "views/main/WiFiMenuView.h"
#include "views/main/WiFiNetworkRow.h"
#include "views/updates/UpdateOfferView.h"

#include <QLineEdit>

namespace {

class SpeechEnvironment : public ::testing::Environment {
public:
    void SetUp() override { SpokenEvents::installBeneath(); }
};
const auto *const speechEnvironment = ::testing::AddGlobalTestEnvironment(new SpeechEnvironment);

struct SpeechRig : DashboardRig {
    SpeechRig() : DashboardRig(QSize(1180, 760))
    {
        vm().loadDemo();
        settle();
        QApplication::setActiveWindow(view.get());
        [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(view.get());
    }
    DeviceGridView *grid() const { return find<DeviceAreaView>(QStringLiteral("deviceArea"))->grid(); }
    DetailOverlay *overlay() const { return find<DetailOverlay>(QStringLiteral("detailOverlay")); }
};

QString listed(const QList<SpokenEvent> &events)
{
    QStringList lines;
    for (const SpokenEvent &e : events)
        lines << QStringLiteral("%1 %2 « %3 »%4")
                     .arg(int(e.type), 0, 16)
                     .arg(e.className, e.name,
                          e.object ? (e.shown ? QString() : QStringLiteral(" (hidden)"))
                                   : QStringLiteral(" (gone)"));
    return lines.join(u'\n');
}

// The announcements `action` leads to, once the application has taken it in: they are said from
// calls queued to the end of the turn, handled by the next rounds of the event loop (not all the
// rounds a running animation would go on queueing).
QStringList announcedAfter(const std::function<void()> &action)
{
    handlePendingEvents(3);
    SpokenEvents::clear();
    action();
    handlePendingEvents(3);
    return SpokenEvents::announcements();
}

} // namespace

TEST(Speech, OpeningACardsPanelTellsTheScreenReaderOfShownWidgetsOnly)
{
    SpeechRig rig;
    ASSERT_TRUE(SpokenEvents::listening()) << "no accessibility bridge: run under orca_session.py";
    QWidget *card = rig.grid()->cardFor(rig.grid()->order().first());
    ASSERT_TRUE(card);
    card->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    SpokenEvents::clear();
    QTest::keyClick(card, Qt::Key_Return);
    rig.settle();
    QApplication::processEvents();
    ASSERT_TRUE(rig.overlay()->panel() && rig.overlay()->panel()->isVisible());
    const QList<SpokenEvent> events = SpokenEvents::all();
    int unshown = 0, names = 0;
    for (const SpokenEvent &e : events) {
        if (!e.object || !e.shown)
            ++unshown;
        if (e.type == QAccessible::NameChanged)
            ++names;
    }
    std::cout << "events when the panel opens: " << events.size() << " (name changes " << names
              << ", of widgets hidden or gone " << unshown << ")\n";
    EXPECT_EQ(unshown, 0) << listed(events).toStdString();
    EXPECT_EQ(names, 0) << listed(events).toStdString();
    EXPECT_LT(events.size(), 20) << listed(events).toStdString();
}

// Each outcome the main window shows changing is said once, in French, as it happens; a change that
// shows nothing new says nothing.
TEST(Speech, TheMainWindowSaysTheOutcomesItShows)
{
    SpeechRig rig;
    ASSERT_TRUE(SpokenEvents::listening()) << "no accessibility bridge: run under orca_session.py";
    auto *field = rig.find<GlassSearchField>(QStringLiteral("deviceSearch"));
    ASSERT_TRUE(field);
    QLineEdit *search = field->lineEdit();
    struct Case {
        const char *what;
        std::function<void()> action;
        QStringList said;
    };
    const QList<Case> cases{
        {"a search narrows the grid",
         [&] { search->setText(QStringLiteral("Samsung")); },
         {"1 appareil sur 10"}},
        {"the same search again", [&] { rig.vm().setSearchText(QStringLiteral("Samsung")); }, {}},
        {"the search emptied", [&] { search->clear(); }, {"10 appareils sur 10"}},
        {"a family chosen",
         [&] { rig.click(QStringLiteral("chip.") + DeviceFamily(DeviceFamily::screens).rawValue()); },
         {QStringLiteral("Filtre Écrans, %1 appareils sur 10").arg(rig.vm().count(DeviceFamily::screens))}},
        {"back to every family",
         [&] { rig.click(QStringLiteral("chip.all")); },
         {"Filtre Tous, 10 appareils sur 10"}},
        {"a scan that fails",
         [&] {
             rig.vm().startScan();
             rig.discovery->setError(QStringLiteral("Aucune interface réseau active."));
             rig.discovery->setPhase(ScanPhase::failed(QStringLiteral("Aucune interface réseau active.")), 0);
         },
         {"Aucune interface réseau active."}},
        {"a scan refused before it begins",
         [&] { rig.discovery->setError(QStringLiteral("Accès au réseau refusé.")); },
         {"Accès au réseau refusé."}},
        {"a scan that ends",
         [&] {
             rig.vm().startScan();
             rig.discovery->complete(rig.scheduler->now(), 2.5);
         },
         {"Scan terminé à l'instant, 0 appareil"}},
        {"a scan stopped",
         [&] {
             rig.vm().startScan();
             rig.discovery->stopScan();
         },
         {"Scan interrompu."}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(announcedAfter(c.action), c.said);
    }
}

// A join asked from the Wi-Fi menu says how it ended, once, whether the network was joined or refused.
TEST(Speech, AJoinSaysItsOutcome)
{
    const QList<WiFiScannedNetwork> nearby{scannedNetwork("Voisin", -60, true),
                                           scannedNetwork("Maison", -45, true)};
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "refused" : "joined");
        WiFiRig rig(WiFiInterfaceState{true, true, QStringLiteral("Maison"), -45, true}, nearby);
        ASSERT_TRUE(rig.scanned());
        if (fails)
            rig.backend->joinError =
                WiFiError{QStringLiteral("test"), WiFiError::refused, QStringLiteral("refusé")};
        WiFiMenuView menu(*rig.control);
        menu.show();
        ASSERT_TRUE(SpokenEvents::listening());
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.findChildren<WiFiNetworkRow *>().size() == 2; }, 2000));
        WiFiNetworkRow *row = nullptr;
        for (WiFiNetworkRow *r : menu.findChildren<WiFiNetworkRow *>())
            if (r->network().ssid == QStringLiteral("Voisin"))
                row = r;
        ASSERT_TRUE(row);
        row->click();
        auto *password = menu.findChild<QLineEdit *>(QStringLiteral("passwordField"));
        ASSERT_TRUE(password);
        QTest::keyClicks(password, QStringLiteral("secret123"));
        QStringList said = announcedAfter([&] {
            QTest::keyClick(password, Qt::Key_Return);
            [[maybe_unused]] const bool ended = QTest::qWaitFor(
                [&] { return rig.backend->joinPasswords.size() == 1 && !rig.wifi->isConnecting(); }, 2000);
        });
        ASSERT_EQ(said.size(), 1) << said.join(u'|').toStdString();
        if (fails)
            EXPECT_TRUE(said[0].startsWith(QStringLiteral("Connexion impossible : Connexion refusée")))
                << said[0].toStdString();
        else
            EXPECT_EQ(said[0], QStringLiteral("Connecté à « Voisin »"));
        EXPECT_FALSE(said[0].contains(QStringLiteral("secret")));
    }
}

// Help says its result count as it changes (not at every key) and the topic chosen.
TEST(Speech, HelpSaysItsCountAndTopic)
{
    HelpCenterView help;
    help.resize(900, 640);
    help.show();
    ASSERT_TRUE(SpokenEvents::listening());
    struct Case {
        const char *what;
        std::function<void()> action;
        QStringList said;
    };
    const QList<Case> cases{
        {"a query (its count checked below)", [&] { help.setQuery(QStringLiteral("adresse MAC")); }, {}},
        {"a topic",
         [&] { help.chooseTopic(HelpTopic::wifi); },
         {"Rubrique Wi-Fi & réseau sélectionnée, 4 questions"}},
        {"every topic",
         [&] { help.chooseTopic(std::nullopt); },
         {"Rubrique Tout sélectionnée, 20 questions"}},
        {"a query without answer", [&] { help.setQuery(QStringLiteral("zzzz")); }, {"0 résultat"}},
        {"one more letter, the same count", [&] { help.setQuery(QStringLiteral("zzzzz")); }, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList said = announcedAfter(c.action);
        if (QByteArray(c.what).startsWith("a query (")) {
            ASSERT_EQ(said.size(), 1);
            EXPECT_TRUE(said[0].endsWith(QStringLiteral(" résultat")) ||
                        said[0].endsWith(QStringLiteral(" résultats")))
                << said[0].toStdString();
            continue;
        }
        EXPECT_EQ(said, c.said);
    }
}

// The offer's download button says its new label once the address opened, or that it could not open.
TEST(Speech, TheDownloadSaysWhatBecameOfIt)
{
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "not opened");
        ombrevalte::updates::UpdateOffer offer;
        offer.displayName = QStringLiteral("Ombrevalte");
        offer.currentVersionText = QStringLiteral("1.0.0");
        offer.latestVersionText = QStringLiteral("3.4.0");
        offer.downloadURL = QUrl(QStringLiteral("https://orvandel.test/ombrevalte.tar.gz"));
        UpdateOfferView view(
            offer, [opens](std::function<void(bool)> answer) { answer(opens); }, [] {});
        view.show();
        ASSERT_TRUE(SpokenEvents::listening());
        EXPECT_EQ(announcedAfter([&] { view.primaryAction(); }),
                  QStringList{opens ? QStringLiteral("Téléchargement ouvert")
                                    : UpdateOfferView::downloadFailureText()});
    }
}
