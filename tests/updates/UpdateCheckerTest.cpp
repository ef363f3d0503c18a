#include "LocalFeedServer.h"
#include "QtPrinters.h"

#include "updates/UpdateChecker.h"
#include "updates/fakes/FakeUpdateFeedSource.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

using namespace ombrevalte::updates;
using namespace std::chrono_literals;

namespace {

const QString site = QStringLiteral("https://editeur.test/logiciels/");
const QString feedURL = QStringLiteral("https://editeur.test/logiciels/ombrevalte-version.json");
const QString prefix = QStringLiteral("Ombrevalte mise à jour : ");

UpdateInfo release(const char *latest, std::optional<QString> minimum = std::nullopt)
{
    UpdateInfo info;
    info.latestVersionText = QString::fromUtf8(latest);
    info.minRequiredVersionText = std::move(minimum);
    info.changelog = {QStringLiteral("Nouveautés")};
    return info;
}

class UpdateCheckerTest : public ::testing::Test {
protected:
    // A checker with the given arguments (the trace is always on unless
    // withoutLog), the fake feed and a fixed clock.
    UpdateChecker &make(QStringList arguments, bool withoutLog = false)
    {
        arguments.prepend(QStringLiteral("ombrevalte"));
        if (!withoutLog)
            arguments.append(QStringLiteral("--update-log"));
        UpdateChecker::Dependencies deps{
            UpdateChannel(arguments, UpdateBundleInfo{QStringLiteral("Ombrevalte"), QStringLiteral("3.0.0")},
                          site),
            feed, 10s, [this] { return now; }, [this](const QString &line) { trace.append(line); }};
        checker = std::make_unique<UpdateChecker>(std::move(deps));
        return *checker;
    }

    QStringList traced() const
    {
        QStringList lines;
        for (const QString &line : trace) {
            EXPECT_TRUE(line.startsWith(prefix)) << line.toStdString();
            lines.append(line.mid(prefix.size()));
        }
        return lines;
    }

    std::shared_ptr<FakeUpdateFeedSource> feed = std::make_shared<FakeUpdateFeedSource>();
    QDateTime now{QDate(2026, 12, 16), QTime(10, 5)};
    QStringList trace;
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F(UpdateCheckerTest, LaunchCheckThatFindsAnUpdateQueuesTheOfferWithoutNotice)
{
    feed->setResult(release("3.1.0"));
    UpdateChecker &c = make({});
    QSignalSpy outcomes(&c, &UpdateChecker::outcomeChanged);
    c.checkAtLaunch();

    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[0][0].value<UpdateOutcome>(), UpdateOutcome::checking());
    ASSERT_NE(c.outcome().offer(), nullptr);
    EXPECT_EQ(c.outcome().offer()->latestVersionText, "3.1.0");
    ASSERT_TRUE(c.pendingOffer());
    EXPECT_EQ(*c.pendingOffer(), *c.outcome().offer());
    EXPECT_FALSE(c.pendingOffer()->isMandatory);
    EXPECT_FALSE(c.pendingNotice());
    EXPECT_EQ(c.lastCheckDate(), now);
    EXPECT_EQ(feed->requestedURLs(), QList<QUrl>{QUrl(feedURL)});
    EXPECT_EQ(feed->lastTimeout(), 10s);
    EXPECT_EQ(traced(),
              (QStringList{"vérification automatique : " + feedURL, "mise à jour détectée : 3.0.0 → 3.1.0"}));

    c.checkAtLaunch(); // once per process
    EXPECT_EQ(feed->requestedURLs().size(), 1);
}

TEST_F(UpdateCheckerTest, LaunchCheckWithNothingNewOrAFailureShowsNothing)
{
    feed->setResult(release("3.0.0"));
    UpdateChecker &upToDate = make({});
    upToDate.checkAtLaunch();
    EXPECT_EQ(upToDate.outcome(), UpdateOutcome::upToDate("3.0.0"));
    EXPECT_FALSE(upToDate.pendingNotice());
    EXPECT_FALSE(upToDate.pendingOffer());
    EXPECT_EQ(traced().last(), "aucune mise à jour : 3.0.0 ≥ 3.0.0");

    trace.clear();
    feed->setResult(UpdateFeedError::hostNotFound());
    UpdateChecker &failing = make({});
    failing.checkAtLaunch();
    EXPECT_EQ(failing.outcome(), UpdateOutcome::failed("Serveur de mise à jour introuvable"));
    EXPECT_FALSE(failing.pendingNotice());
    EXPECT_EQ(traced().last(), "échec silencieux : Serveur de mise à jour introuvable (" + feedURL + ")");
    EXPECT_EQ(failing.statusLine(), "Vérification impossible · 16/12/2026 10:05");
}

TEST_F(UpdateCheckerTest, ManualCheckEndsWithANotice)
{
    feed->setResult(release("2.9"));
    UpdateChecker &c = make({});
    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::upToDate("3.0.0"));
    EXPECT_EQ(c.pendingNotice(),
              (UpdateNotice{"Ombrevalte est à jour",
                            "La version installée (\u20683.0.0\u2069) est la plus récente.",
                            "Canal vérifié : " + feedURL, UpdateNotice::Tone::success}));

    feed->setResult(UpdateFeedError::timedOut());
    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::failed("Le serveur de mise à jour n'a pas répondu à temps"));
    EXPECT_EQ(c.pendingNotice(),
              (UpdateNotice{"Vérification impossible", "Le serveur de mise à jour n'a pas répondu à temps",
                            "Le logiciel continue de fonctionner normalement. URL testée : " + feedURL,
                            UpdateNotice::Tone::warning}));
    c.clearPendingNotice();
    EXPECT_FALSE(c.pendingNotice());
}

TEST_F(UpdateCheckerTest, AnUnreadableLatestVersionIsAFailureNotUpToDate)
{
    feed->setResult(release("bientôt"));
    UpdateChecker &c = make({});
    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::failed("Fichier de version illisible"));
    ASSERT_TRUE(c.pendingNotice());
    EXPECT_EQ(c.pendingNotice()->tone, UpdateNotice::Tone::warning);
}

TEST_F(UpdateCheckerTest, AnOfferAlreadyPresentedIsNotQueuedAgain)
{
    feed->setResult(release("3.1.0", QStringLiteral("3.0.1")));
    UpdateChecker &c = make({});
    c.checkManually();
    ASSERT_TRUE(c.pendingOffer());
    EXPECT_TRUE(c.pendingOffer()->isMandatory);
    EXPECT_EQ(traced().last(), "mise à jour détectée : 3.0.0 → 3.1.0 (obligatoire)");
    const UpdateOffer offer = *c.pendingOffer();
    c.offerDelivered(offer);
    EXPECT_FALSE(c.pendingOffer());

    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::available(offer));
    EXPECT_FALSE(c.pendingOffer());
    EXPECT_FALSE(c.pendingNotice());
    EXPECT_EQ(traced().last(), "offre déjà présentée pendant cette session : Ombrevalte-3.1.0");

    // A newer release is a new offer.
    feed->setResult(release("3.2.0"));
    c.checkManually();
    ASSERT_TRUE(c.pendingOffer());
    EXPECT_EQ(c.pendingOffer()->id, "Ombrevalte-3.2.0");
}

TEST_F(UpdateCheckerTest, OneDownloadAtATime)
{
    feed->setResult(release("3.1.0"));
    feed->setHeld(true);
    UpdateChecker &c = make({});
    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::checking());
    EXPECT_FALSE(c.lastCheckDate());
    c.checkManually(); // dropped silently
    c.checkAtLaunch(); // dropped with a trace line, and never tried again
    EXPECT_EQ(feed->requestedURLs().size(), 1);
    EXPECT_EQ(traced(), (QStringList{"vérification manuelle : " + feedURL,
                                     "vérification automatique ignorée : une requête est déjà en cours"}));

    feed->release();
    ASSERT_TRUE(QTest::qWaitFor([&c] { return !c.outcome().isChecking(); }, 2000));
    EXPECT_NE(c.outcome().offer(), nullptr);
    EXPECT_TRUE(c.lastCheckDate());
    c.checkAtLaunch();
    EXPECT_EQ(feed->requestedURLs().size(), 1);
}

TEST_F(UpdateCheckerTest, WithoutAUsableAddress)
{
    UpdateChecker &c = make({"--app-name=mon radar"});
    c.checkManually();
    EXPECT_EQ(c.outcome(), UpdateOutcome::idle());
    EXPECT_EQ(c.pendingNotice(),
              (UpdateNotice{"Vérification impossible", "L'URL du fichier de version est illisible.",
                            std::nullopt, UpdateNotice::Tone::warning}));
    c.checkAtLaunch();
    EXPECT_EQ(traced(), QStringList{"aucune URL de canal exploitable"});
    EXPECT_TRUE(feed->requestedURLs().isEmpty());

    trace.clear();
    UpdateChecker &insecure = make({"--update-url=http://editeur.test/v.json"});
    insecure.checkAtLaunch();
    EXPECT_EQ(traced(), QStringList{"aucune URL de canal exploitable"});
    EXPECT_TRUE(feed->requestedURLs().isEmpty());
}

TEST_F(UpdateCheckerTest, NoUpdateCheckSkipsOnlyTheLaunchCheck)
{
    feed->setResult(release("3.0.0"));
    UpdateChecker &c = make({"--no-update-check"});
    c.checkAtLaunch();
    EXPECT_EQ(traced(), QStringList{"vérification automatique désactivée (--no-update-check)"});
    EXPECT_TRUE(feed->requestedURLs().isEmpty());
    EXPECT_EQ(c.outcome(), UpdateOutcome::idle());
    c.checkManually();
    EXPECT_EQ(feed->requestedURLs().size(), 1);
}

TEST_F(UpdateCheckerTest, SimulatedFileReplacesTheDownload)
{
    UpdateChecker &upToDate = make({"--simulate-update"});
    EXPECT_EQ(upToDate.statusLine(), "Jamais vérifiée");
    upToDate.checkManually();
    EXPECT_EQ(upToDate.outcome(), UpdateOutcome::upToDate("3.0.0"));
    EXPECT_EQ(upToDate.statusLine(), "À jour");
    EXPECT_FALSE(upToDate.lastCheckDate());
    ASSERT_TRUE(upToDate.pendingNotice());
    EXPECT_EQ(upToDate.pendingNotice()->detail,
              "Canal vérifié : " + site + "ombrevalte-version.json (simulé)");

    UpdateChecker &older = make({"--simulate-update", "--no-update-check", "--current-version=1.1.9"});
    QSignalSpy outcomes(&older, &UpdateChecker::outcomeChanged);
    older.checkAtLaunch();
    EXPECT_EQ(outcomes.size(), 1); // straight to the result, never "checking"
    ASSERT_TRUE(older.pendingOffer());
    const UpdateOffer &offer = *older.pendingOffer();
    EXPECT_EQ(offer.id, "ombrevalte-1.2.0");
    EXPECT_EQ(offer.displayName, "Ombrevalte");
    EXPECT_EQ(offer.currentVersionText, "1.1.9");
    EXPECT_EQ(offer.latestVersionText, "1.2.0");
    EXPECT_FALSE(offer.isMandatory);
    EXPECT_EQ(offer.changelog,
              (QStringList{"Estimation annuelle par appareil, recalculée au changement de tarif",
                           "Détection des ponts domotiques et des caméras PoE",
                           "Correction de la lecture ARP sur les réseaux à double interface"}));
    EXPECT_EQ(offer.downloadURL, QUrl(site + "ombrevalte-setup-1.2.0.dmg"));
    EXPECT_EQ(older.statusLine(), "Version \u20681.2.0\u2069 disponible");
    EXPECT_TRUE(feed->requestedURLs().isEmpty());
}

TEST_F(UpdateCheckerTest, TraceOnlyWithTheExactFlag)
{
    feed->setResult(release("3.1.0"));
    UpdateChecker &quiet = make({"--update-log=1"}, true);
    quiet.checkAtLaunch();
    quiet.writeTrace(windowTracePrefix, "présentation");
    EXPECT_TRUE(trace.isEmpty());

    make({}).writeTrace(windowTracePrefix, "présentation de l'offre");
    EXPECT_EQ(trace, QStringList{"Ombrevalte mise à jour : fenêtre — présentation de l'offre"});
}

TEST_F(UpdateCheckerTest, TraceLinesCannotDriveTheTerminal)
{
    feed->setResult(UpdateFeedError::other(QStringLiteral("\x1b[31mrouge\u202e")));
    make({}).checkAtLaunch();
    EXPECT_EQ(traced().last(),
              "échec silencieux : Vérification impossible (\uFFFD[31mrouge\uFFFD) (" + feedURL + ")");
}

// Whatever the file holds, a trace line stays short: its beginning and end are kept around "…".
TEST_F(UpdateCheckerTest, TraceLinesStayShort)
{
    const QString huge = QString(900'000, u'a');
    UpdateInfo older = release("0.0.1-x");
    older.latestVersionText += huge + "\u202e";
    feed->setResult(older);
    UpdateChecker &c = make({"--current-version=3.0.0"});
    c.checkManually();
    UpdateInfo again = release("9.0.0");
    again.appID = huge;
    feed->setResult(again);
    c.checkManually();
    c.offerDelivered(*c.pendingOffer());
    c.checkManually();
    c.writeTrace(windowTracePrefix, "lien de téléchargement refusé : https://o.test/" + huge);

    ASSERT_EQ(trace.size(), 8);
    for (const QString &line : trace) {
        SCOPED_TRACE(line.left(60).toStdString());
        EXPECT_LE(line.size(), windowTracePrefix.size() + maximumTraceMessageLength);
    }
    const QStringList lines = traced();
    EXPECT_TRUE(lines[1].startsWith("aucune mise à jour : 3.0.0 ≥ 0.0.1-xaaa")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(u'\u2026') && lines[1].endsWith("aaa\uFFFD")) << lines[1].toStdString();
    EXPECT_TRUE(lines[6].startsWith("offre déjà présentée pendant cette session : aaa"));
    EXPECT_TRUE(lines[6].endsWith("aaa-9.0.0"));
}

TEST_F(UpdateCheckerTest, SharedInstanceTakesTheConfiguredDependencies)
{
    UpdateChecker::configureShared(
        {UpdateChannel({"ombrevalte", "--current-version=2.0"}), feed, 3s, {}, {}});
    UpdateChecker &shared = UpdateChecker::shared();
    EXPECT_EQ(&shared, &UpdateChecker::shared());
    EXPECT_EQ(shared.channel().currentVersionText(), "2.0");
    feed->setResult(release("3.0.0"));
    shared.checkManually();
    EXPECT_EQ(feed->lastTimeout(), 3s);
    EXPECT_NE(shared.outcome().offer(), nullptr);
    UpdateChecker::configureShared({UpdateChannel({"ombrevalte", "--no-update-check"}), feed, 3s, {}, {}});
    EXPECT_EQ(UpdateChecker::shared().outcome(), UpdateOutcome::idle());
}

TEST(UpdateCheckerProcessTest, ProcessDependenciesUseTheNetworkWithTenSeconds)
{
    const auto deps = UpdateChecker::processDependencies();
    EXPECT_EQ(deps.timeout, 10s);
    EXPECT_NE(dynamic_cast<NetworkUpdateFeedSource *>(deps.feedSource.get()), nullptr);
    EXPECT_EQ(deps.channel.arguments(), QCoreApplication::arguments());
}

// The checker against a real server on loopback, as the application runs it.
class UpdateCheckerOverHttpTest : public ::testing::Test {
protected:
    UpdateChecker &make(const QByteArray &path, std::chrono::milliseconds timeout = 10s)
    {
        const QStringList arguments{"ombrevalte", "--update-url=" + server.url(path).toString(),
                                    "--current-version=1.0.0", "--update-log"};
        checker = std::make_unique<UpdateChecker>(
            UpdateChecker::Dependencies{UpdateChannel(arguments),
                                        std::make_shared<NetworkUpdateFeedSource>(),
                                        timeout,
                                        {},
                                        [this](const QString &line) { trace.append(line); }});
        return *checker;
    }
    void waitForResult()
    {
        ASSERT_TRUE(checker->outcome().isChecking());
        ASSERT_TRUE(QTest::qWaitFor([this] { return !checker->outcome().isChecking(); }, 5000));
    }

    LocalFeedServer server;
    QStringList trace;
    std::unique_ptr<UpdateChecker> checker;
};

TEST_F(UpdateCheckerOverHttpTest, MandatoryUpdateTraceAndRequest)
{
    server.route(
        "/ombrevalte-version.json",
        LocalFeedServer::json(R"({"app_id": "ombrevalte", "name": "Ombrevalte", "latest_version": "3.1.0",
                     "min_required_version": "2.0.0", "download_url": "https://editeur.test/o-3.1.0.tar.gz",
                     "changelog": "Un\nDeux"})"));
    UpdateChecker &c = make("/ombrevalte-version.json");
    c.checkAtLaunch();
    waitForResult();

    const QString url = server.url("/ombrevalte-version.json").toString();
    EXPECT_EQ(trace,
              (QStringList{"Ombrevalte mise à jour : vérification automatique : " + url,
                           "Ombrevalte mise à jour : mise à jour détectée : 1.0.0 → 3.1.0 (obligatoire)"}));
    ASSERT_TRUE(c.pendingOffer());
    EXPECT_TRUE(c.pendingOffer()->isMandatory);
    EXPECT_EQ(c.pendingOffer()->title(), "Mise à jour requise : \u2068Ombrevalte\u2069 v\u20683.1.0\u2069");
    EXPECT_EQ(c.pendingOffer()->changelog, (QStringList{"Un", "Deux"}));
    EXPECT_EQ(c.pendingOffer()->downloadURL, QUrl("https://editeur.test/o-3.1.0.tar.gz"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].method, "GET");
    EXPECT_EQ(server.requests()[0].target, "/ombrevalte-version.json");
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "Ombrevalte/UpdateChecker");
    EXPECT_EQ(server.requests()[0].headers.value("accept"), "application/json, */*");
}

TEST_F(UpdateCheckerOverHttpTest, ManualFailuresCarryTheirTextAndTheAddress)
{
    server.route("/stall", {200, "OK", {{"Content-Length", "100"}}, QByteArray(100, ' '), 5});
    server.route("/garbage", LocalFeedServer::json("garbage"));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QByteArray refusedPath = "http://127.0.0.1:" + QByteArray::number(closed.serverPort()) + "/v.json";
    closed.close();

    struct Case {
        QByteArray path;
        QString reason;
    };
    const Case cases[] = {
        {"/stall", "Le serveur de mise à jour n'a pas répondu à temps"},
        {"/garbage", "Fichier de version illisible"},
        {"/absent", "Réponse du serveur : code 404"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        UpdateChecker &checker = make(c.path, 300ms);
        checker.checkManually();
        waitForResult();
        const QString url = server.url(c.path).toString();
        EXPECT_EQ(checker.outcome(), UpdateOutcome::failed(c.reason));
        ASSERT_TRUE(checker.pendingNotice());
        EXPECT_EQ(checker.pendingNotice()->message, c.reason);
        EXPECT_EQ(checker.pendingNotice()->detail,
                  "Le logiciel continue de fonctionner normalement. URL testée : " + url);
        EXPECT_EQ(trace.last(), "Ombrevalte mise à jour : échec silencieux : " + c.reason + " (" + url + ")");
    }

    const QStringList arguments{"ombrevalte", "--update-url=" + QString::fromLatin1(refusedPath)};
    checker = std::make_unique<UpdateChecker>(
        UpdateChecker::Dependencies{UpdateChannel(arguments), nullptr, 10s, {}, {}});
    checker->checkManually();
    waitForResult();
    EXPECT_EQ(checker->outcome(), UpdateOutcome::failed("Serveur de mise à jour introuvable"));
}

} // namespace
