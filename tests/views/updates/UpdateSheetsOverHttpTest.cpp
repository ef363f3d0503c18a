// A manual check against a version file served on loopback, through the real checker, the
// routing and the presenter, as the application wires them: what the user reads on the sheet.
#include "LocalFeedServer.h"

#include "design/QVFonts.h"
#include "state/QtScheduler.h"
#include "state/UpdateCheckerAdapter.h"
#include "updates/UpdateChecker.h"
#include "updates/UpdateTrace.h"
#include "views/updates/DownloadOpener.h"
#include "views/updates/UpdateSheetRouter.h"
#include "views/updates/UpdateWindowPresenter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace ombrevalte::updates;

namespace {

class RecordingOpener : public DownloadOpener {
public:
    void open(const QUrl &url, Done done) override
    {
        opened.append(url);
        done(true);
    }
    QList<QUrl> opened;
};

class UpdateSheetsOverHttpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QVFonts::load(); }

    UpdateSheetsOverHttpTest()
    {
        host.setObjectName(QStringLiteral("qv.main"));
        host.setWindowTitle(QStringLiteral("Ombrevalte"));
        host.resize(1120, 720);
        host.show();
    }

    // Runs a manual check of `path` and waits for the sheet it ends in.
    QDialog *check(const QByteArray &path)
    {
        url = server.url(path).toString();
        const QStringList arguments{"ombrevalte", "--update-url=" + url, "--current-version=1.0.0",
                                    "--update-log"};
        checker = std::make_unique<UpdateChecker>(
            UpdateChecker::Dependencies{UpdateChannel(arguments),
                                        std::make_shared<NetworkUpdateFeedSource>(),
                                        10s,
                                        {},
                                        [this](const QString &line) { trace.append(line); }});
        updates = std::make_unique<UpdateCheckerAdapter>(*checker);
        UpdateWindowPresenter::Dependencies deps;
        deps.scheduler = std::make_shared<QtScheduler>();
        deps.opener = opener;
        deps.trace = [this](const QString &message) { updates->writeTrace(windowTracePrefix, message); };
        presenter = std::make_unique<UpdateWindowPresenter>(std::move(deps));
        router = std::make_unique<UpdateSheetRouter>(*updates, *presenter);

        checker->checkManually();
        if (!QTest::qWaitFor([this] { return presenter->activeSheet() != nullptr; }, 5000))
            return nullptr;
        return presenter->activeSheet();
    }

    static QStringList shownTexts(QWidget &sheet)
    {
        QStringList texts;
        for (const QLabel *label : sheet.findChildren<QLabel *>())
            texts << label->text();
        for (const QAbstractButton *button : sheet.findChildren<QAbstractButton *>())
            texts << button->text();
        for (const QWidget *widget : sheet.findChildren<QWidget *>())
            texts << widget->accessibleName();
        return texts;
    }

    QMainWindow host;
    LocalFeedServer server;
    QString url;
    QStringList trace;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    std::unique_ptr<UpdateChecker> checker;
    std::unique_ptr<UpdateCheckerAdapter> updates;
    std::unique_ptr<UpdateWindowPresenter> presenter;
    std::unique_ptr<UpdateSheetRouter> router;
};

TEST_F(UpdateSheetsOverHttpTest, AHostileVersionFileShowsItsTextsLiterally)
{
    QByteArray changelog = R"(["<script>alert('x')</script>", "<b>gras</b> %1 %2")";
    for (int i = 3; i <= 30; ++i)
        changelog += ", \"Note " + QByteArray::number(i) + " qui occupe sa propre ligne dans la carte\"";
    changelog += "]";
    server.route("/hostile.json",
                 LocalFeedServer::json(R"({"app_id": "ombrevalte", "name": "<i>Ombre</i>valte",
        "latest_version": "v3.4.0", "min_required_version": "9.0.0", "download_url": "file:///etc/passwd",
        "changelog": )" + changelog + "}"));
    QDialog *sheet = check("/hostile.json");
    ASSERT_NE(sheet, nullptr) << trace.join('\n').toStdString();

    EXPECT_EQ(sheet->windowTitle(), "Mise à jour requise");
    const QLabel *title = sheet->findChild<QLabel *>(QStringLiteral("offerTitle"));
    EXPECT_EQ(title->text(), "Mise à jour requise : \u2068<i>Ombre</i>valte\u2069 \u2068v3.4.0\u2069");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("changelogLine0"))->text(),
              "\u2068<script>alert('x')</script>\u2069");
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("changelogLine1"))->text(),
              "\u2068<b>gras</b> %1 %2\u2069");
    for (const QString &text : shownTexts(*sheet))
        EXPECT_FALSE(text.contains("file:")) << text.toStdString();

    // The postpone button is in view, inside the bounded sheet.
    auto *later = sheet->findChild<QAbstractButton *>(QStringLiteral("laterButton"));
    EXPECT_EQ(later->text(), "Plus tard quand même");
    EXPECT_LE(sheet->height(), UpdateWindowPresenter::maximumSheetSize.height());
    EXPECT_TRUE(later->isVisible());
    EXPECT_TRUE(sheet->rect().contains(QRect(later->mapTo(sheet, QPoint(0, 0)), later->size())));

    // The download leads to the software page, never to the file address.
    QTest::keyClick(sheet, Qt::Key_Return);
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].scheme(), "https");
    EXPECT_EQ(server.requests().size(), 1);

    const QString windowLine =
        windowTracePrefix + "fenêtre « Mise à jour requise » présentée sur « Ombrevalte » · 520×";
    EXPECT_TRUE(std::any_of(trace.begin(), trace.end(), [&](const QString &l) {
        return l.startsWith(windowLine);
    })) << trace.join('\n').toStdString();
}

TEST_F(UpdateSheetsOverHttpTest, AMissingFileShowsTheWarningWithTheTestedAddress)
{
    QDialog *sheet = check("/absent.json");
    ASSERT_NE(sheet, nullptr) << trace.join('\n').toStdString();
    EXPECT_EQ(sheet->windowTitle(), "Vérification impossible");
    EXPECT_EQ(sheet->width(), 460);
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("noticeMessage"))->text(),
              "Réponse du serveur : code 404");
    EXPECT_EQ(sheet->findChild<QLabel *>(QStringLiteral("noticeDetail"))->text(),
              "Le logiciel continue de fonctionner normalement. URL testée : " + url);
    EXPECT_FALSE(checker->pendingNotice());
}

// The largest files under the cap, each flooding another part of the offer: the sheet still comes up,
// and what it lays out stays bounded whatever the file holds (at most 50 notes of 500 characters and
// a short title), which is what keeps the window responsive; the time it takes is measured by
// benchmarks/views (update_sheet_benchmarks).
TEST_F(UpdateSheetsOverHttpTest, TheLargestVersionFilesGiveSheetsOfBoundedText)
{
    const qsizetype cap = NetworkUpdateFeedSource::maximumBodyBytes - 64;
    auto fill = [cap](QByteArray head, const QByteArray &unit, const QByteArray &tail) {
        while (head.size() + unit.size() + tail.size() < cap)
            head += unit;
        return head + tail;
    };
    const QByteArray manyNotes = fill(R"({"latest_version": "3.1.0", "changelog": ["a")", R"(,"a")", "]}");
    const QByteArray oneLongNote = fill(R"({"latest_version": "3.1.0", "changelog": [")", "mot ", "\"]}");
    const QByteArray longNames = R"({"latest_version": "3.1.0-)" + QByteArray(300'000, 'b') +
                                 R"(", "name": ")" + QByteArray(300'000, 'n') +
                                 R"(", "download_url": "https://o.test/)" + QByteArray(300'000, 'u') + "\"}";
    const struct {
        const char *path;
        QByteArray body;
    } files[] = {{"/many-notes.json", manyNotes},
                 {"/one-long-note.json", oneLongNote},
                 {"/long-names.json", longNames}};
    for (const auto &file : files) {
        SCOPED_TRACE(file.path);
        ASSERT_LE(file.body.size(), NetworkUpdateFeedSource::maximumBodyBytes);
        server.route(file.path, LocalFeedServer::json(file.body));
        QDialog *sheet = check(file.path);
        ASSERT_NE(sheet, nullptr) << trace.join('\n').toStdString();
        qsizetype laidOut = 0;
        for (const QLabel *label : sheet->findChildren<QLabel *>())
            laidOut += label->text().size();
        EXPECT_LE(laidOut, (maximumChangelogEntries + 4) * (maximumChangelogEntryLength + 2));

        const auto notes = sheet->findChildren<QLabel *>(QRegularExpression("^changelogLine"));
        EXPECT_LE(notes.size(), maximumChangelogEntries);
        for (const QLabel *note : notes)
            EXPECT_LE(note->text().size(), maximumChangelogEntryLength + 2); // and its two isolates
        EXPECT_LE(sheet->findChild<QLabel *>(QStringLiteral("offerTitle"))->text().size(), 200);
        sheet->close();
        router.reset();
        presenter.reset();
    }
}

} // namespace
