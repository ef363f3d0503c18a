#include "QtPrinters.h"

#include "updates/ResponseIntake.h"
#include "updates/TransferFailureText.h"
#include "updates/UpdateFeedLoader.h"
#include "updates/UpdateUrlPolicy.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <qcoro/qcorotask.h>

#include <memory>

using namespace ombrevalte::updates;
using namespace std::chrono_literals;

namespace {

// The hostile server of servers/hostile_feed_server.py, one per test suite: a plain listener and
// TLS listeners with good, expired, wrongly named and self-signed certificates from an authority
// the server makes for the run.
class HostileServer {
public:
    HostileServer()
    {
        m_process.setProgram(QStringLiteral("/usr/bin/python3"));
        m_process.setArguments({QStringLiteral(HOSTILE_FEED_SERVER), m_directory.path()});
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start();
        while (!m_process.canReadLine() && m_process.waitForReadyRead(10'000)) {
        }
        const QJsonObject start = QJsonDocument::fromJson(m_process.readLine()).object();
        m_ports = start.value("ports").toObject();
        m_authority = start.value("ca").toString();
    }
    ~HostileServer()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(2000))
            m_process.kill();
        m_process.waitForFinished(2000);
    }

    bool started() const { return !m_authority.isEmpty(); }
    QString authority() const { return m_authority; }

    QUrl url(const char *listener, const char *path) const
    {
        const QString scheme = QLatin1String(listener) == QLatin1String("plain") ? "http" : "https";
        return QUrl(
            QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_ports.value(listener).toInt()).arg(path));
    }

    // Everything the server has printed so far: "REQ <listener> <target>", "SENT <listener> <target>
    // <bytes>".
    QStringList lines()
    {
        m_process.waitForReadyRead(200);
        while (m_process.canReadLine())
            m_lines.append(QString::fromUtf8(m_process.readLine()).trimmed());
        return m_lines;
    }
    QStringList requests() { return lines().filter(QRegularExpression("^REQ ")); }
    // Waits for the server to report how much of an answer it got out before the client stopped it.
    qint64 bytesSent(const QString &listener, const QString &target)
    {
        const QString prefix = QStringLiteral("SENT %1 %2 ").arg(listener, target);
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 5000) {
            for (const QString &line : lines())
                if (line.startsWith(prefix))
                    return line.mid(prefix.size()).toLongLong();
        }
        return -1;
    }
    void forget() { lines(), m_lines.clear(); }

private:
    QTemporaryDir m_directory;
    QProcess m_process;
    QJsonObject m_ports;
    QString m_authority;
    QStringList m_lines;
};

class VersionFileTransferTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = new HostileServer; }
    static void TearDownTestSuite() { delete server; }
    void SetUp() override
    {
        ASSERT_TRUE(server->started());
        server->forget();
    }

    static QString load(const QUrl &url, std::chrono::milliseconds timeout = 5s)
    {
        NetworkUpdateFeedSource source(server->authority());
        const UpdateLoadResult result = QCoro::waitFor(source.load(url, timeout));
        if (const auto *info = std::get_if<UpdateInfo>(&result))
            return "version " + info->latestVersionText;
        return std::get<UpdateFeedError>(result).userText();
    }

    static inline HostileServer *server = nullptr;
};

TEST_F(VersionFileTransferTest, WellFormedAnswersDecodePlainAndOverTls)
{
    for (const char *listener : {"plain", "good"}) {
        for (const char *path : {"/valid", "/gzip", "/deflate", "/chunked"}) {
            SCOPED_TRACE(std::string(listener) + path);
            EXPECT_EQ(load(server->url(listener, path)), "version 3.1.0");
        }
    }
    EXPECT_EQ(server->requests().size(), 8);
}

// Whatever a hostile answer does, the client takes at most the cap and lets go: the server never
// gets its 50 MiB out.
TEST_F(VersionFileTransferTest, HostileFramingIsRefusedWithinTheCap)
{
    struct Case {
        const char *path;
        QString text;
    };
    const Case cases[] = {
        {"/gzip-bomb", "Fichier de version illisible"},      // 8 MiB once decoded
        {"/chunk-overflow", "Fichier de version illisible"}, // a chunk of 2^63 bytes
        {"/endless-chunk-line", ""},                         // a chunk size that never ends: a framing fault
        {"/cut-off", "Aucune connexion réseau"},
        {"/cut-off-chunked", "Aucune connexion réseau"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        // Each ends within the load's own deadline, or the text would say the server did not answer.
        const QString text = load(server->url("good", c.path));
        if (c.text.isEmpty())
            EXPECT_TRUE(text.startsWith("Vérification impossible (")) << text.toStdString();
        else
            EXPECT_EQ(text, c.text);
        const qint64 sent = server->bytesSent("good", c.path);
        EXPECT_GE(sent, 0);
        EXPECT_LT(sent, 16 * 1024 * 1024);
    }
}

TEST_F(VersionFileTransferTest, AServerThatClosesWithoutAnsweringGetsExactlyOneGet)
{
    EXPECT_EQ(load(server->url("good", "/hang-up")), "Aucune connexion réseau");
    EXPECT_EQ(load(server->url("plain", "/hang-up")), "Aucune connexion réseau");
    server->bytesSent("plain", "/hang-up");
    EXPECT_EQ(server->requests(), (QStringList{"REQ good /hang-up", "REQ plain /hang-up"}));
}

TEST_F(VersionFileTransferTest, ASecureFeedNeverStepsDownToClearText)
{
    EXPECT_EQ(load(server->url("good", "/to-plain")),
              "Vérification impossible (redirection vers une adresse non sécurisée refusée)");
    // A plain loopback feed may go on to a secure one.
    EXPECT_EQ(load(server->url("plain", "/to-secure")), "version 3.1.0");
    server->bytesSent("good", "/valid");
    EXPECT_EQ(server->requests(),
              (QStringList{"REQ good /to-plain", "REQ plain /to-secure", "REQ good /valid"}));
}

TEST_F(VersionFileTransferTest, AStalledServerRunsIntoTheDeadline)
{
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_EQ(load(server->url("good", "/stall"), 400ms),
              "Le serveur de mise à jour n'a pas répondu à temps");
    // The duration itself: the transfer waited out its deadline (a timer never ends early, so a busy
    // machine cannot fail this; how much later it answered is no fault).
    EXPECT_GE(elapsed.elapsed(), 350);
}

TEST_F(VersionFileTransferTest, BadCertificatesAreRefusedBeforeAnyRequest)
{
    const struct {
        const char *listener;
        const char *reason;
    } cases[] = {
        {"expired", "le certificat du serveur a expiré"},
        {"wrongname", "le certificat du serveur est établi pour un autre nom"},
        {"selfsigned", "le certificat du serveur n'émane pas d'une autorité reconnue"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listener);
        EXPECT_EQ(load(server->url(c.listener, "/valid")),
                  QStringLiteral("Vérification impossible (%1)").arg(c.reason));
    }
    // Without the test authority the good certificate is refused too: the system store knows nothing of it.
    NetworkUpdateFeedSource systemStore;
    const UpdateLoadResult result = QCoro::waitFor(systemStore.load(server->url("good", "/valid"), 5s));
    ASSERT_TRUE(std::holds_alternative<UpdateFeedError>(result));
    EXPECT_TRUE(std::get<UpdateFeedError>(result).userText().startsWith("Vérification impossible ("));
    EXPECT_TRUE(server->requests().isEmpty());
}

// What the transfer library says is English and may quote the server: the user reads French.
TEST_F(VersionFileTransferTest, TransferFailuresReadInFrench)
{
    const struct {
        QUrl url;
        const char *text;
    } cases[] = {
        {server->url("good", "/endless-header"),
         "Vérification impossible (réponse du serveur trop volumineuse ou mémoire insuffisante)"},
        {server->url("plain", "/bad-gzip"), "Vérification impossible (contenu compressé illisible)"},
        {server->url("good", "/endless-chunk-line"),
         "Vérification impossible (échec de la réception de la réponse)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toString().toStdString());
        EXPECT_EQ(load(c.url), QString::fromUtf8(c.text));
    }
}

TEST(TransferFailureTextTest, EveryResultCodeHasAFrenchText)
{
    const struct {
        int code;
        long certificateCheck;
        const char *text;
    } cases[] = {
        {1, 0, "protocole non pris en charge"},
        {3, 0, "adresse mal formée"},
        {6, 0, "nom du serveur introuvable"},
        {7, 0, "connexion au serveur impossible"},
        {8, 0, "réponse du serveur incompréhensible"},
        {16, 0, "erreur de protocole HTTP"},
        {18, 0, "réponse interrompue avant la fin"},
        {23, 0, "transfert interrompu"},
        {27, 0, "réponse du serveur trop volumineuse ou mémoire insuffisante"},
        {28, 0, "délai dépassé"},
        {35, 0, "échec de l'établissement de la connexion sécurisée"},
        {42, 0, "transfert interrompu"},
        {47, 0, "trop de redirections"},
        {52, 0, "le serveur a fermé la connexion sans répondre"},
        {55, 0, "échec de l'envoi de la requête"},
        {56, 0, "échec de la réception de la réponse"},
        {59, 0, "aucun chiffrement commun avec le serveur"},
        {60, 0, "le certificat du serveur est établi pour un autre nom"},
        {60, 1, "le certificat du serveur est établi pour un autre nom"},
        {60, 10, "le certificat du serveur a expiré"},
        {60, 9, "le certificat du serveur n'est pas encore valide"},
        {60, 18, "le certificat du serveur n'émane pas d'une autorité reconnue"},
        {60, 20, "le certificat du serveur n'émane pas d'une autorité reconnue"},
        {60, 23, "le certificat du serveur a été révoqué"},
        {60, 7, "le certificat du serveur n'est pas valide"},
        {61, 0, "contenu compressé illisible"},
        {77, 0, "certificats de confiance de ce système illisibles"},
        {83, 0, "l'émetteur du certificat du serveur est refusé"},
        {90, 0, "la clé du serveur n'est pas celle attendue"},
        {91, 0, "l'état de révocation du certificat du serveur n'est pas valide"},
        {98, 0, "le serveur exige un certificat client"},
        {79, 0, "échec du transfert (code 79)"},
        {100, 0, "échec du transfert (code 100)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(transferFailureText(c.code, c.certificateCheck), QString::fromUtf8(c.text));
    }
    // None of the library's own words ever comes through.
    for (int code = 1; code <= 100; ++code) {
        SCOPED_TRACE(code);
        const QString text = transferFailureText(code);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_NE(text, QString::fromUtf8(curl_easy_strerror(static_cast<CURLcode>(code))));
    }
}

TEST(RedirectionPolicyTest, PlainHttpOnlyFromAPlainLoopbackFeed)
{
    const struct {
        const char *feed;
        const char *target;
        bool allowed;
    } cases[] = {
        {"https://example.org/v.json", "https://cdn.example.org/v.json", true},
        {"https://example.org/v.json", "http://127.0.0.1:8080/v.json", false},
        {"https://127.0.0.1:8443/v.json", "http://127.0.0.1:8080/v.json", false},
        {"https://example.org/v.json", "http://localhost/v.json", false},
        {"http://127.0.0.1:8080/v.json", "http://127.0.0.1:9090/v.json", true},
        {"http://127.0.0.1:8080/v.json", "https://example.org/v.json", true},
        {"http://127.0.0.1:8080/v.json", "http://example.org/v.json", false},
        {"http://127.0.0.1:8080/v.json", "http://0.0.0.0/v.json", false},
        {"http://127.0.0.1:8080/v.json", "ftp://127.0.0.1/v.json", false},
        {"http://127.0.0.1:8080/v.json", "https://user:pw@example.org/v.json", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.feed) + " -> " + c.target);
        EXPECT_EQ(isAllowedRedirection(QUrl(c.feed), QUrl(c.target)), c.allowed);
    }
}

TEST(ResponseIntakeTest, TheCapHoldsWhateverThePieces)
{
    ResponseIntake intake(10);
    EXPECT_TRUE(intake.append("12345"));
    EXPECT_TRUE(intake.append("67890"));
    EXPECT_FALSE(intake.append("x"));
    EXPECT_TRUE(intake.tooLarge());
    EXPECT_FALSE(intake.append(""));
    EXPECT_EQ(intake.body(), "1234567890");
}

TEST(ResponseIntakeTest, OnlyAPlainBodyIsJudgedByItsAnnouncedLength)
{
    const struct {
        const char *name;
        QList<QByteArray> lines;
        bool tooLarge;
    } cases[] = {
        {"plain, over", {"HTTP/1.1 200 OK\r\n", "Content-Length: 11\r\n"}, true},
        {"plain, at the cap", {"HTTP/1.1 200 OK\r\n", "content-length:10\r\n"}, false},
        {"compressed, over",
         {"HTTP/1.1 200 OK\r\n", "Content-Length: 99\r\n", "Content-Encoding: gzip\r\n"},
         false},
        {"identity, over",
         {"HTTP/1.1 200 OK\r\n", "Content-Length: 99\r\n", "Content-Encoding: identity\r\n"},
         true},
        {"interim answer forgotten",
         {"HTTP/1.1 100 Continue\r\n", "Content-Length: 99\r\n", "HTTP/1.1 200 OK\r\n"},
         false},
        {"unreadable length", {"HTTP/1.1 200 OK\r\n", "Content-Length: 1e9\r\n"}, false},
        {"negative length", {"HTTP/1.1 200 OK\r\n", "Content-Length: -5\r\n"}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ResponseIntake intake(10);
        for (const QByteArray &line : c.lines)
            intake.headerLine(line);
        EXPECT_EQ(intake.announcesTooLarge(), c.tooLarge);
    }
}

} // namespace
