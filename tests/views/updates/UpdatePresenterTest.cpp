// The update sheet presenter and the routing of pending offers and notices, with a fake scheduler,
// a fake browser and a fake update service: host search, queue order, retries, keys per sheet.
#include "FakePrograms.h"
#include "state/fakes/Fakes.h"

#include "design/QVFonts.h"
#include "state/ProgramLauncher.h"
#include "views/updates/DownloadOpener.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateNoticeView.h"
#include "views/updates/UpdateOfferView.h"
#include "views/updates/UpdateSheetRouter.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using ombrevalte::updates::UpdateNotice;
using ombrevalte::updates::UpdateOffer;

namespace {

class FakeOpener : public DownloadOpener {
public:
    void open(const QUrl &url, Done done) override
    {
        opened.append(url);
        done(answer);
    }
    bool answer = true;
    QList<QUrl> opened;
};

UpdateOffer makeOffer(const QString &version = QStringLiteral("3.4.0"), bool mandatory = false)
{
    UpdateOffer offer;
    offer.id = QStringLiteral("ombrevalte-") + version;
    offer.displayName = QStringLiteral("Ombrevalte");
    offer.currentVersionText = QStringLiteral("1.0.0");
    offer.latestVersionText = version;
    offer.changelog = {QStringLiteral("Un"), QStringLiteral("Deux")};
    offer.downloadURL =
        QUrl(QStringLiteral("https://orvandel.test/logiciels/ombrevalte-") + version + ".tar.gz");
    offer.isMandatory = mandatory;
    return offer;
}

UpdateNotice makeNotice(const QString &title = QStringLiteral("Ombrevalte est à jour"))
{
    return UpdateNotice{title, QStringLiteral("La version installée (3.0.0) est la plus récente."),
                        std::nullopt, UpdateNotice::Tone::success};
}

class UpdatePresenterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QVFonts::load(); }

    UpdatePresenterTest()
    {
        UpdateWindowPresenter::Dependencies deps;
        deps.scheduler = scheduler;
        deps.opener = opener;
        deps.trace = [this](const QString &message) { trace.append(message); };
        presenter = std::make_unique<UpdateWindowPresenter>(std::move(deps));
        host.setObjectName(QStringLiteral("qv.main"));
        host.setWindowTitle(QStringLiteral("Ombrevalte"));
        host.resize(1120, 720);
    }

    void showHost()
    {
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }

    // One turn of the presenter's queue.
    void turn() { scheduler->advance(0ms); }

    QString shownTitle() const
    {
        return presenter->activeSheet() ? presenter->activeSheet()->windowTitle()
                                        : QStringLiteral("(aucune)");
    }

    void presentOffer(const UpdateOffer &offer)
    {
        presenter->present(
            offer, [this] { ++downloads; }, [this] { presenter->dismiss(); });
    }
    void presentNotice(const UpdateNotice &notice)
    {
        presenter->present(
            [this, notice] { return new UpdateNoticeView(notice, [this] { presenter->dismiss(); }); },
            notice.title);
    }

    std::shared_ptr<FakeScheduler> scheduler = std::make_shared<FakeScheduler>();
    std::shared_ptr<FakeOpener> opener = std::make_shared<FakeOpener>();
    QStringList trace;
    int downloads = 0;
    QMainWindow host;
    std::unique_ptr<UpdateWindowPresenter> presenter;
};

TEST_F(UpdatePresenterTest, OfferSheetOnTheMainWindowWithItsTraceLine)
{
    showHost();
    presentOffer(makeOffer());
    EXPECT_EQ(presenter->activeSheet(), nullptr); // shown on the next turn
    turn();
    QDialog *sheet = presenter->activeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "qv.aux.update");
    EXPECT_EQ(sheet->windowTitle(), "Mise à jour disponible");
    EXPECT_EQ(sheet->parentWidget(), &host);
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->width(), UpdateOfferView::fixedWidth);
    ASSERT_EQ(trace.size(), 1);
    EXPECT_EQ(trace[0],
              QStringLiteral("fenêtre « Mise à jour disponible » présentée sur « Ombrevalte » · 520×%1")
                  .arg(sheet->height()));

    presentOffer(makeOffer(QStringLiteral("3.5.0"), true));
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour requise");
}

TEST_F(UpdatePresenterTest, SheetSizeIsClampedToItsBounds)
{
    struct Case {
        QSize fitting;
        QSize sheet;
    };
    const Case cases[] = {
        {{300, 100}, {420, 190}},
        {{800, 700}, {620, 560}},
        {{520, 380}, {520, 380}},
        {{460, 150}, {460, 190}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateWindowPresenter::clampedSize(c.fitting), c.sheet)
            << c.fitting.width() << "×" << c.fitting.height();
}

TEST_F(UpdatePresenterTest, HostSearchNeverTakesTheSheetItself)
{
    using W = UpdateWindowPresenter::WindowFacts;
    struct Case {
        QList<W> windows;
        std::optional<qsizetype> host;
        const char *why;
    };
    const Case cases[] = {
        {{{"qv.aux.help", true, true, true}, {"qv.main", true, true, false}}, 1, "the main window first"},
        {{{"qv.main", false, true, false}, {"qv.aux.about", true, true, true}}, 1, "else the active window"},
        {{{"qv.aux.update", true, false, true}, {"", true, true, false}}, 1, "never the active update sheet"},
        {{{"qv.aux.update", true, true, false}, {"qv.aux.help", true, true, false}},
         1,
         "first main-capable window"},
        {{{"qv.main", false, true, false}, {"popup", true, false, false}},
         std::nullopt,
         "nothing visible can host"},
        {{}, std::nullopt, "no window at all"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(UpdateWindowPresenter::hostIndex(c.windows), c.host) << c.why;
}

TEST_F(UpdatePresenterTest, QueueOrderOfferFirstNoticeAfterIt)
{
    showHost();
    // The notice is handed over first, as a nested run of the routing could do; the offer still
    // goes first and the notice waits for its sheet to end.
    presentNotice(makeNotice());
    presentOffer(makeOffer());
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    EXPECT_EQ(presenter->waitingCount(), 1);

    // A newer notice replaces the waiting one; it still waits.
    presentNotice(makeNotice(QStringLiteral("Vérification impossible")));
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    EXPECT_EQ(presenter->waitingCount(), 1);

    presenter->dismiss();
    EXPECT_EQ(presenter->activeSheet(), nullptr);
    turn();
    EXPECT_EQ(shownTitle(), "Vérification impossible");
    EXPECT_EQ(presenter->waitingCount(), 0);

    // A notice replaces a shown notice; an offer replaces whatever is shown.
    presentNotice(makeNotice(QStringLiteral("Ombrevalte est à jour")));
    turn();
    EXPECT_EQ(shownTitle(), "Ombrevalte est à jour");
    presentOffer(makeOffer());
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    EXPECT_EQ(presenter->waitingCount(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(host.findChildren<QDialog *>().size(), 1);
}

TEST_F(UpdatePresenterTest, AnOfferAlreadyShownGetsNoSecondSheet)
{
    showHost();
    presentOffer(makeOffer());
    turn();
    QDialog *first = presenter->activeSheet();
    presentOffer(makeOffer());
    turn();
    EXPECT_EQ(presenter->activeSheet(), first);
    EXPECT_EQ(presenter->waitingCount(), 0);
    EXPECT_EQ(trace.last(), "offre déjà affichée, pas de seconde fenêtre : ombrevalte-3.4.0");

    // Once put aside, the same offer can be shown again (the badge does that).
    presenter->dismiss();
    presentOffer(makeOffer());
    turn();
    EXPECT_NE(presenter->activeSheet(), nullptr);
}

TEST_F(UpdatePresenterTest, WithoutHostOnlyTheHeadRetriesThenGivesUp)
{
    presentOffer(makeOffer());
    presentNotice(makeNotice());
    turn();
    EXPECT_EQ(presenter->retryCount(), 1);
    scheduler->advance(400ms * 10);
    EXPECT_EQ(presenter->retryCount(), 11);
    EXPECT_EQ(presenter->waitingCount(), 2);
    EXPECT_EQ(scheduler->pendingCount(), 1u); // one retry at a time, for the head only

    // The window appears: the head is shown at the next retry and the count starts again.
    showHost();
    scheduler->advance(400ms);
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    EXPECT_EQ(presenter->retryCount(), 0);
    host.hide();
    presenter->dismiss();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Now nothing can host the notice: 1 attempt and 50 retries over 20 s, then it is dropped.
    turn();
    scheduler->advance(400ms * 49);
    EXPECT_EQ(presenter->waitingCount(), 1);
    EXPECT_EQ(presenter->retryCount(), 50);
    scheduler->advance(400ms);
    EXPECT_EQ(presenter->waitingCount(), 0);
    EXPECT_EQ(presenter->retryCount(), 0);
    EXPECT_EQ(trace.last(), "aucune fenêtre d'accueil, présentation abandonnée : Ombrevalte est à jour");
    EXPECT_EQ(scheduler->pendingCount(), 0u);
}

TEST_F(UpdatePresenterTest, OfferSheetKeysAndDownload)
{
    showHost();
    const UpdateOffer offer = makeOffer();
    presentOffer(offer);
    turn();
    QDialog *sheet = presenter->activeSheet();
    ASSERT_NE(sheet, nullptr);
    auto *button = sheet->findChild<QAbstractButton *>(QStringLiteral("downloadButton"));

    // The browser refuses: the button keeps its label and the trace says why.
    opener->answer = false;
    const QPoint centre = sheet->geometry().center();
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(opener->opened, QList<QUrl>{*offer.downloadURL});
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(button->text(), "Télécharger la mise à jour");
    EXPECT_EQ(trace.last(),
              "le lien de téléchargement n'a pas pu être ouvert : " + offer.downloadURL->toString());
    // … and the sheet, grown to hold it, says so in French under the buttons.
    auto *failure = sheet->findChild<QLabel *>(QStringLiteral("downloadFailureText"));
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(failure->isVisible());
    EXPECT_TRUE(failure->text().startsWith("Impossible d'ouvrir le lien : aucun navigateur"));
    const QRect said(failure->mapTo(sheet, QPoint(0, 0)), failure->size());
    EXPECT_TRUE(sheet->rect().contains(said))
        << said.bottom() << " in a sheet " << sheet->height() << " high";
    EXPECT_GE(failure->height(), failure->heightForWidth(failure->width()));
    // It grew about its centre, as the window manager had placed it, not down from its top.
    EXPECT_LE((sheet->geometry().center() - centre).manhattanLength(), 1)
        << sheet->geometry().center().y() << " against " << centre.y();

    // Return acts once per press, from the sheet or from inside its content.
    opener->answer = true;
    QTest::keyClick(presenter->activeContent(), Qt::Key_Return);
    EXPECT_EQ(opener->opened.size(), 2);
    EXPECT_EQ(button->text(), "Téléchargement ouvert");
    EXPECT_FALSE(failure->isVisible()) << "the link opened: nothing is left to say";
    EXPECT_EQ(presenter->activeSheet(), sheet);

    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(presenter->activeSheet(), nullptr);
    EXPECT_FALSE(sheet->isVisible());
}

// The browser is given https only: not a file, not plain http, not even to this machine.
TEST_F(UpdatePresenterTest, AnAddressOutsideThePolicyIsNeverOpened)
{
    showHost();
    int version = 0;
    for (const char *address : {"file:///etc/passwd", "http://127.0.0.1:1/x", "http://localhost/x"}) {
        SCOPED_TRACE(address);
        UpdateOffer offer = makeOffer(QStringLiteral("3.4.%1").arg(++version));
        offer.downloadURL = QUrl(QString::fromLatin1(address));
        presentOffer(offer);
        turn();
        const int before = downloads;
        QTest::keyClick(presenter->activeSheet(), Qt::Key_Return);
        EXPECT_TRUE(opener->opened.isEmpty());
        EXPECT_EQ(downloads, before + 1); // the caller's action still runs
        EXPECT_EQ(trace.last(), QStringLiteral("lien de téléchargement refusé : ") + address);
        EXPECT_EQ(presenter->activeContent()->findChild<QAbstractButton *>("downloadButton")->text(),
                  "Télécharger la mise à jour");
    }
}

// A double click is one press: the link goes to the browser once. A later press opens it again.
TEST_F(UpdatePresenterTest, ADoubleClickOpensTheLinkOnce)
{
    showHost();
    const UpdateOffer offer = makeOffer();
    presentOffer(offer);
    turn();
    QDialog *sheet = presenter->activeSheet();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
    auto *button = sheet->findChild<QAbstractButton *>("downloadButton");
    ASSERT_NE(button, nullptr);
    // Through the window, as the platform delivers it: press, release, press, release.
    const QPoint centre = button->mapTo(sheet, button->rect().center());
    QTest::mouseDClick(sheet->windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(opener->opened, QList<QUrl>{*offer.downloadURL});
    EXPECT_EQ(downloads, 1);
    QTest::mouseClick(sheet->windowHandle(), Qt::LeftButton, {}, centre,
                      QApplication::doubleClickInterval() + 50);
    EXPECT_EQ(opener->opened.size(), 2);
}

TEST_F(UpdatePresenterTest, NoticeSheetKeysAndWindowClose)
{
    showHost();
    presentNotice(makeNotice());
    turn();
    QDialog *sheet = presenter->activeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), UpdateNoticeView::fixedWidth);
    QTest::keyClick(sheet, Qt::Key_Return);
    QTest::keyClick(presenter->activeContent(), Qt::Key_Return);
    EXPECT_EQ(presenter->activeSheet(), sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_EQ(presenter->activeSheet(), nullptr);

    // The window manager's close button ends it the same way.
    presentNotice(makeNotice());
    turn();
    ASSERT_NE(presenter->activeSheet(), nullptr);
    presenter->activeSheet()->close();
    EXPECT_EQ(presenter->activeSheet(), nullptr);
    EXPECT_TRUE(host.isVisible());
}

TEST_F(UpdatePresenterTest, ContentTallerThanTheSheetScrollsAndKeepsItsButtons)
{
    showHost();
    UpdateNotice notice = makeNotice();
    notice.detail = QString(200, u' ').replace(u' ', QStringLiteral("Une ligne de détail venue du réseau. "));
    presentNotice(notice);
    turn();
    QDialog *sheet = presenter->activeSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->height(), UpdateWindowPresenter::maximumSheetSize.height());
    auto *close = sheet->findChild<QWidget *>(QStringLiteral("closeButton"));
    const QRect inSheet(close->mapTo(sheet, QPoint(0, 0)), close->size());
    EXPECT_TRUE(sheet->rect().contains(inSheet)) << inSheet.y() << " in " << sheet->height();
    auto *overflow = sheet->findChild<QAbstractScrollArea *>(QStringLiteral("noticeOverflow"));
    EXPECT_GT(overflow->verticalScrollBar()->maximum(), 0);
}

class UpdateRoutingTest : public UpdatePresenterTest {
protected:
    FakeUpdateService updates;
    UpdateSheetRouter router{updates, *presenter};
};

TEST_F(UpdateRoutingTest, PendingOfferGoesFirstAndIsMarkedDelivered)
{
    showHost();
    // Both become pending before the window is shown; the window's first showing drains them.
    QSignalBlocker blocker(&updates);
    updates.setPendingNotice(makeNotice());
    updates.setPendingOffer(makeOffer());
    blocker.unblock();
    router.drain();
    EXPECT_EQ(updates.delivered, QStringList{"ombrevalte-3.4.0"});
    EXPECT_FALSE(updates.pendingOffer());
    EXPECT_FALSE(updates.pendingNotice());
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    QTest::keyClick(presenter->activeSheet(), Qt::Key_Escape); // "later"
    turn();
    EXPECT_EQ(shownTitle(), "Ombrevalte est à jour");

    // A change drains by itself.
    QTest::keyClick(presenter->activeSheet(), Qt::Key_Escape);
    updates.setPendingNotice(makeNotice(QStringLiteral("Vérification impossible")));
    turn();
    EXPECT_EQ(shownTitle(), "Vérification impossible");
}

TEST_F(UpdateRoutingTest, BadgeFollowsTheOutcomeAndReopensTheOffer)
{
    showHost();
    QWidget place(&host);
    UpdateBadgePlace badgePlace(router, &place);
    const auto badges = [&] { return place.findChildren<UpdateBadgeView *>().size(); };
    EXPECT_EQ(badges(), 0);
    const UpdateOffer offer = makeOffer();
    updates.setOutcome(ombrevalte::updates::UpdateOutcome::available(offer));
    ASSERT_NE(badgePlace.badge(), nullptr);
    EXPECT_EQ(badgePlace.badge()->parentWidget(), &place);
    EXPECT_EQ(badges(), 1);

    badgePlace.badge()->click();
    EXPECT_EQ(updates.delivered, QStringList{offer.id});
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    presenter->dismiss();
    badgePlace.badge()->click(); // still there after the sheet went, and opens it again
    turn();
    EXPECT_EQ(shownTitle(), "Mise à jour disponible");
    EXPECT_EQ(updates.delivered.size(), 2);

    updates.setOutcome(ombrevalte::updates::UpdateOutcome::upToDate(QStringLiteral("3.4.0")));
    EXPECT_EQ(badgePlace.badge(), nullptr);
    EXPECT_EQ(badges(), 0);
}

} // namespace

// The desktop's handler is asked for real: only its exit status 0 means a browser took the address.
// Debian's xdg-open starts and exits 3 when no browser can be found; with none at all, nothing starts.
TEST_F(UpdatePresenterTest, TheHandlersExitStatusDecidesWhetherTheDownloadOpened)
{
    showHost();
    struct Case {
        const char *name;
        int status; // -1: no xdg-open on the PATH
        bool opens;
    };
    for (const Case &c :
         {Case{"exits 0", 0, true}, Case{"exits 3", 3, false}, Case{"is missing", -1, false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir bin;
        const QString record = bin.filePath(QStringLiteral("record"));
        if (c.status >= 0) {
            ASSERT_TRUE(
                fake_programs::writeRecorder(bin.path(), QStringLiteral("xdg-open"), record, c.status));
        }
        QProcessEnvironment user;
        user.insert(QStringLiteral("PATH"), bin.path());
        UpdateWindowPresenter::Dependencies deps;
        deps.scheduler = scheduler;
        deps.opener = std::make_shared<DesktopDownloadOpener>(std::make_shared<ProcessLauncher>(user));
        deps.trace = [this](const QString &message) { trace.append(message); };
        UpdateWindowPresenter real(std::move(deps));
        const UpdateOffer offer = makeOffer();
        real.present(
            offer, [] {}, [] {});
        turn();
        QDialog *sheet = real.activeSheet();
        ASSERT_NE(sheet, nullptr);
        auto *button = sheet->findChild<QAbstractButton *>(QStringLiteral("downloadButton"));
        auto *failure = sheet->findChild<QLabel *>(QStringLiteral("downloadFailureText"));
        ASSERT_NE(failure, nullptr);
        trace.clear();
        button->click();
        // Nothing is said before the handler has answered.
        EXPECT_EQ(button->text(), "Télécharger la mise à jour");
        EXPECT_FALSE(failure->isVisible());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return button->text() != "Télécharger la mise à jour" || failure->isVisible(); }, 20000));
        EXPECT_EQ(button->text(), c.opens ? "Téléchargement ouvert" : "Télécharger la mise à jour");
        EXPECT_EQ(failure->isVisible(), !c.opens);
        if (c.status >= 0) {
            EXPECT_TRUE(QFile::exists(record)) << "the handler was not the one on the user's PATH";
        }
        EXPECT_EQ(trace.contains("le lien de téléchargement n'a pas pu être ouvert : " +
                                 offer.downloadURL->toString()),
                  !c.opens);
        real.dismiss();
    }
}
