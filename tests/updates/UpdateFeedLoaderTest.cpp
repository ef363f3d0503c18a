#include "LocalFeedServer.h"
#include "PendingEvents.h"
#include "QtPrinters.h"

#include "updates/UpdateFeedLoader.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

using namespace ombrevalte::updates;
using namespace std::chrono_literals;

namespace {

const QByteArray validFile = R"({"app_id": "ombrevalte", "name": "Ombrevalte", "latest_version": "3.1.0",
    "download_url": "ombrevalte-setup-3.1.0.tar.gz", "changelog": ["Radar plus rapide"]})";

// A valid version file padded with spaces to exactly `size` bytes.
QByteArray paddedFile(qsizetype size)
{
    QByteArray body = R"({"latest_version": "3.1.0"})";
    body.insert(1, QByteArray(size - body.size(), ' '));
    return body;
}

class UpdateFeedLoaderTest : public ::testing::Test {
protected:
    UpdateFeedLoaderTest()
    {
        server.route("/valid", LocalFeedServer::json(validFile));
        server.route("/garbage", LocalFeedServer::json("<html>pas du JSON</html>"));
        server.route("/empty", LocalFeedServer::json(""));
        server.route("/unreadable-version", LocalFeedServer::json(R"({"latest_version": "bientôt"})"));
        server.route("/array", LocalFeedServer::json(R"([{"latest_version": "3.1.0"}])"));
        server.route("/error", LocalFeedServer::json("{}", 500));
        server.route("/forbidden", {403, "Forbidden", {}, R"({"latest_version": "3.1.0"})", -1});
        server.route("/not-modified", {304, "Not Modified", {}, {}, -1});
        server.route("/redirect", {302, "Found", {{"Location", "/valid"}}, {}, -1});
        server.route("/redirect-insecure",
                     {302,
                      "Found",
                      {{"Location", "http://0.0.0.0:" + QByteArray::number(server.port()) + "/valid"}},
                      {},
                      -1});
        server.route("/limit", LocalFeedServer::json(paddedFile(NetworkUpdateFeedSource::maximumBodyBytes)));
        server.route("/oversized",
                     LocalFeedServer::json(paddedFile(NetworkUpdateFeedSource::maximumBodyBytes + 1)));
        server.route("/announced-oversized",
                     {200, "OK", {{"Content-Length", "50000000"}}, paddedFile(4096), 10});
        server.route("/stall", {200, "OK", {{"Content-Length", "400"}}, paddedFile(400), 20});
        server.route("/silent", {200, "OK", {}, {}, -1, true});
        server.route("/hang-up", {200, "OK", {}, {}, -1, false, true});
    }

    UpdateLoadResult load(const QUrl &url, std::chrono::milliseconds timeout = 5s)
    {
        NetworkUpdateFeedSource source;
        return QCoro::waitFor(source.load(url, timeout));
    }
    UpdateLoadResult load(const QByteArray &path) { return load(server.url(path)); }

    static QString userText(const UpdateLoadResult &result)
    {
        const auto *error = std::get_if<UpdateFeedError>(&result);
        return error ? error->userText() : QStringLiteral("(succès)");
    }

    QList<QByteArray> requestedTargets() const
    {
        QList<QByteArray> targets;
        for (const auto &request : server.requests())
            targets.append(request.target);
        return targets;
    }

    LocalFeedServer server;
};

TEST_F(UpdateFeedLoaderTest, ValidFileDecodesAndTheRequestIsOneBareGet)
{
    const UpdateLoadResult result = load(QByteArray("/valid"));
    ASSERT_TRUE(std::holds_alternative<UpdateInfo>(result)) << userText(result).toStdString();
    const auto &info = std::get<UpdateInfo>(result);
    EXPECT_EQ(info.latestVersionText, "3.1.0");
    EXPECT_EQ(info.changelog, QStringList{"Radar plus rapide"});

    ASSERT_EQ(server.requests().size(), 1);
    const auto &request = server.requests().first();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/valid");
    EXPECT_EQ(request.headers.value("accept"), "application/json, */*");
    EXPECT_EQ(request.headers.value("user-agent"), "Ombrevalte/UpdateChecker");
    EXPECT_EQ(request.headers.value("host"), "127.0.0.1:" + QByteArray::number(server.port()));
    for (const char *absent : {"cookie", "authorization", "content-length", "content-type",
                               "if-modified-since", "if-none-match", "referer", "proxy-authorization"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(request.headers.contains(absent));
    }
}

TEST_F(UpdateFeedLoaderTest, EveryServerAnswerEndsInItsOwnResult)
{
    struct Case {
        const char *path;
        QString text;
    };
    const Case cases[] = {
        {"/garbage", "Fichier de version illisible"},
        {"/unreadable-version", "Fichier de version illisible"},
        {"/array", "Fichier de version illisible"},
        {"/empty", "Réponse vide du serveur"},
        {"/nowhere", "Réponse du serveur : code 404"},
        {"/forbidden", "Réponse du serveur : code 403"},
        {"/error", "Réponse du serveur : code 500"},
        {"/not-modified", "Réponse du serveur : code 304"},
        {"/oversized", "Fichier de version illisible"},
        {"/announced-oversized", "Fichier de version illisible"},
        {"/limit", "(succès)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(userText(load(QByteArray(c.path))), c.text);
    }
}

TEST_F(UpdateFeedLoaderTest, FollowsARedirectionToAnAllowedAddress)
{
    const UpdateLoadResult result = load(QByteArray("/redirect"));
    EXPECT_TRUE(std::holds_alternative<UpdateInfo>(result)) << userText(result).toStdString();
    EXPECT_EQ(requestedTargets(), (QList<QByteArray>{"/redirect", "/valid"}));
}

TEST_F(UpdateFeedLoaderTest, RefusesARedirectionToPlainHttpOffLoopback)
{
    EXPECT_EQ(userText(load(QByteArray("/redirect-insecure"))),
              "Vérification impossible (redirection vers une adresse non sécurisée refusée)");
    EXPECT_EQ(requestedTargets(), QList<QByteArray>{"/redirect-insecure"});
}

TEST_F(UpdateFeedLoaderTest, RequestsNothingFromAnAddressOutsideThePolicy)
{
    const QUrl plainOffLoopback(QStringLiteral("http://0.0.0.0:%1/valid").arg(server.port()));
    EXPECT_EQ(userText(load(plainOffLoopback)), "Vérification impossible (adresse non sécurisée refusée)");
    EXPECT_EQ(userText(load(QUrl(QStringLiteral("file:///etc/hostname")))),
              "Vérification impossible (adresse non sécurisée refusée)");
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateFeedLoaderTest, AStalledAnswerRunsIntoTheDeadline)
{
    for (const char *path : {"/stall", "/silent"}) {
        SCOPED_TRACE(path);
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(userText(load(server.url(path), 300ms)),
                  "Le serveur de mise à jour n'a pas répondu à temps");
        // The duration itself: the load waited out its deadline (a timer never ends early, so a busy
        // machine cannot fail this; how much later it answered is no fault).
        EXPECT_GE(elapsed.elapsed(), 250);
    }
}

TEST_F(UpdateFeedLoaderTest, ARefusedConnectionMeansTheServerCannotBeReached)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_EQ(userText(load(QUrl(QStringLiteral("http://127.0.0.1:%1/valid").arg(port)))),
              "Serveur de mise à jour introuvable");
}

// An HTTP client may send a request again when the connection closes before any answer; a check is
// one request whatever the server does.
TEST_F(UpdateFeedLoaderTest, AServerThatHangsUpWithoutAnsweringGetsOneRequest)
{
    EXPECT_EQ(userText(load(QByteArray("/hang-up"))), "Aucune connexion réseau");
    // A request sent again belongs to the same load, which ends only once the server has hung up on it
    // too: it is counted by then (with whatever the server had still queued).
    handlePendingEvents();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, "GET");
    EXPECT_EQ(server.requests().first().target, "/hang-up");
}

TEST_F(UpdateFeedLoaderTest, ATlsFailureIsNeverIgnored)
{
    // https to the plain server: the handshake fails and the check with it.
    const QString text =
        userText(load(QUrl(QStringLiteral("https://127.0.0.1:%1/valid").arg(server.port()))));
    EXPECT_TRUE(text.startsWith("Vérification impossible (")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(")"));
    for (const auto &request : server.requests())
        EXPECT_NE(request.target, "/valid");
}

TEST(EvaluateTransferTest, DecidesInTheFixedOrder)
{
    struct Case {
        const char *name;
        FinishedTransfer transfer;
        UpdateFeedError expected;
    };
    const QByteArray good = R"({"latest_version": "1.0"})";
    const Case cases[] = {
        {"not connected",
         {QNetworkReply::TemporaryNetworkFailureError, "x", {}, {}, false, false, false},
         UpdateFeedError::notConnected()},
        {"connection lost",
         {QNetworkReply::RemoteHostClosedError, "x", {}, {}, false, false, false},
         UpdateFeedError::notConnected()},
        {"no such host",
         {QNetworkReply::HostNotFoundError, "x", {}, {}, false, false, false},
         UpdateFeedError::hostNotFound()},
        {"refused",
         {QNetworkReply::ConnectionRefusedError, "x", {}, {}, false, false, false},
         UpdateFeedError::hostNotFound()},
        {"no such host, system offline",
         {QNetworkReply::HostNotFoundError, "x", {}, {}, false, false, false, true},
         UpdateFeedError::notConnected()},
        {"unreachable, system offline",
         {QNetworkReply::UnknownNetworkError, "Network unreachable", {}, {}, false, false, false, true},
         UpdateFeedError::notConnected()},
        {"unreachable, system online",
         {QNetworkReply::UnknownNetworkError, "Network unreachable", {}, {}, false, false, false, false},
         UpdateFeedError::other("Network unreachable")},
        {"refused, system offline",
         {QNetworkReply::ConnectionRefusedError, "x", {}, {}, false, false, false, true},
         UpdateFeedError::hostNotFound()},
        {"timeout error",
         {QNetworkReply::TimeoutError, "x", {}, {}, false, false, false},
         UpdateFeedError::timedOut()},
        {"deadline",
         {QNetworkReply::OperationCanceledError, "x", 200, good, true, false, false},
         UpdateFeedError::timedOut()},
        {"tls",
         {QNetworkReply::SslHandshakeFailedError, "SSL handshake failed", {}, {}, false, false, false},
         UpdateFeedError::other("SSL handshake failed")},
        {"broken framing after the status",
         {QNetworkReply::ProtocolFailure, "chunk illisible", 200, "{", false, false, false},
         UpdateFeedError::other("chunk illisible")},
        {"status before body",
         {QNetworkReply::ContentNotFoundError, "x", 404, "<html/>", false, false, false},
         UpdateFeedError::httpStatus(404)},
        {"status before size",
         {QNetworkReply::OperationCanceledError, "x", 500, {}, false, true, false},
         UpdateFeedError::httpStatus(500)},
        {"size",
         {QNetworkReply::OperationCanceledError, "x", 200, {}, false, true, false},
         UpdateFeedError::malformed()},
        {"empty", {QNetworkReply::NoError, {}, 200, {}, false, false, false}, UpdateFeedError::emptyBody()},
        {"not http, empty",
         {QNetworkReply::NoError, {}, {}, {}, false, false, false},
         UpdateFeedError::emptyBody()},
        {"status 199",
         {QNetworkReply::NoError, {}, 199, good, false, false, false},
         UpdateFeedError::httpStatus(199)},
        {"status 300",
         {QNetworkReply::NoError, {}, 300, good, false, false, false},
         UpdateFeedError::httpStatus(300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const UpdateLoadResult result = evaluateTransfer(c.transfer);
        ASSERT_TRUE(std::holds_alternative<UpdateFeedError>(result));
        EXPECT_EQ(std::get<UpdateFeedError>(result), c.expected);
    }
    EXPECT_TRUE(std::holds_alternative<UpdateInfo>(
        evaluateTransfer({QNetworkReply::NoError, {}, 299, good, false, false, false})));
    EXPECT_TRUE(std::holds_alternative<UpdateInfo>(
        evaluateTransfer({QNetworkReply::NoError, {}, std::nullopt, good, false, false, false})));
}

TEST(UpdateFeedErrorTest, UserTexts)
{
    EXPECT_EQ(UpdateFeedError::httpStatus(404).userText(), "Réponse du serveur : code 404");
    EXPECT_EQ(UpdateFeedError::other("panne").userText(), "Vérification impossible (panne)");
    EXPECT_EQ(UpdateFeedError::notConnected().userText(), "Aucune connexion réseau");
    EXPECT_EQ(UpdateFeedError::hostNotFound().userText(), "Serveur de mise à jour introuvable");
    EXPECT_EQ(UpdateFeedError::timedOut().userText(), "Le serveur de mise à jour n'a pas répondu à temps");
    EXPECT_EQ(UpdateFeedError::emptyBody().userText(), "Réponse vide du serveur");
    EXPECT_EQ(UpdateFeedError::malformed().userText(), "Fichier de version illisible");
}

} // namespace
