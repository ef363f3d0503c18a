// The update sheets from the keyboard: Return presses the focused button and the download only
// while no button has the focus, a held key acts once, and Tab walks the buttons in reading order.
#include "AccessibilityAudit.h"
#include "HostileNames.h"
#include "KeyboardWalk.h"

#include "design/QVFonts.h"
#include "model/SafeText.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateNoticeView.h"
#include "views/updates/UpdateOfferView.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>

using ombrevalte::updates::UpdateNotice;
using ombrevalte::updates::UpdateOffer;

namespace {

UpdateOffer offer(bool mandatory)
{
    UpdateOffer o;
    o.id = QStringLiteral("ombrevalte-3.4.0");
    o.displayName = QStringLiteral("Ombrevalte");
    o.currentVersionText = QStringLiteral("3.0.0");
    o.latestVersionText = QStringLiteral("3.4.0");
    o.changelog = {QStringLiteral("Estimation annuelle par appareil")};
    o.downloadURL = QUrl(QStringLiteral("https://orvandel.test/logiciels/ombrevalte-3.4.0.tar.gz"));
    o.isMandatory = mandatory;
    return o;
}

// The offer in a window of its own, focused as the sheet opens it: on the content, no button.
struct OfferSheet {
    int downloads = 0;
    int laters = 0;
    UpdateOfferView view;

    explicit OfferSheet(bool mandatory = false)
        : view(
              offer(mandatory),
              [this](const std::function<void(bool)> &answer) {
                  ++downloads;
                  answer(true);
              },
              [this] { ++laters; })
    {
        view.setWindowTitle(QStringLiteral("Mise à jour disponible"));
        view.adjustSize();
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        view.setFocus(Qt::OtherFocusReason);
    }
    QAbstractButton *button(const char *name)
    {
        return view.findChild<QAbstractButton *>(QLatin1String(name));
    }
    void focus(const char *name) { button(name)->setFocus(Qt::TabFocusReason); }
};

class UpdateSheetKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QVFonts::load(); }
};

} // namespace

TEST_F(UpdateSheetKeys, ReturnPressesTheFocusedButtonAndTheDownloadOnlyWithoutOne)
{
    struct Case {
        const char *focused; // nullptr: the content, as the sheet opens
        Qt::Key key;
        int downloads, laters;
    };
    const Case cases[] = {
        {"laterButton", Qt::Key_Return, 0, 1},    {"laterButton", Qt::Key_Enter, 0, 1},
        {"downloadButton", Qt::Key_Return, 1, 0}, {nullptr, Qt::Key_Return, 1, 0},
        {nullptr, Qt::Key_Enter, 1, 0},
    };
    for (const bool mandatory : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.focused ? c.focused : "content") + (mandatory ? " mandatory" : ""));
            OfferSheet sheet(mandatory);
            if (c.focused)
                sheet.focus(c.focused);
            keyboardwalk::tap(&sheet.view, c.key,
                              c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_EQ(sheet.downloads, c.downloads);
            EXPECT_EQ(sheet.laters, c.laters);
        }
    }
}

TEST_F(UpdateSheetKeys, AHeldKeyDownloadsOnce)
{
    struct Case {
        const char *focused;
        Qt::Key key;
    };
    const Case cases[] = {
        {nullptr, Qt::Key_Return},
        {"downloadButton", Qt::Key_Return},
        {"downloadButton", Qt::Key_Space},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.focused ? c.focused : "content") + " " + std::to_string(c.key));
        OfferSheet sheet;
        if (c.focused)
            sheet.focus(c.focused);
        keyboardwalk::hold(&sheet.view, c.key, 30);
        EXPECT_EQ(sheet.downloads, 1);
        EXPECT_EQ(sheet.laters, 0);
        // The next press is a press of its own.
        keyboardwalk::tap(&sheet.view, c.key);
        EXPECT_EQ(sheet.downloads, 2);
    }
}

TEST_F(UpdateSheetKeys, AHeldEscapeOrReturnOnPlusTardPostponesOnce)
{
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(std::to_string(key));
        OfferSheet sheet;
        sheet.focus("laterButton");
        keyboardwalk::hold(&sheet.view, key, 15);
        EXPECT_EQ(sheet.laters, 1);
        EXPECT_EQ(sheet.downloads, 0);
    }
}

TEST_F(UpdateSheetKeys, TabWalksTheButtonsInReadingOrder)
{
    OfferSheet sheet;
    EXPECT_EQ(keyboardwalk::walk(&sheet.view, 3),
              QStringList({"downloadButton", "laterButton", "downloadButton"}));
    EXPECT_EQ(keyboardwalk::walk(&sheet.view, 2, true), QStringList({"laterButton", "downloadButton"}));

    int closes = 0;
    UpdateNoticeView notice(UpdateNotice{QStringLiteral("Ombrevalte est à jour"),
                                         QStringLiteral("La version installée est la plus récente."),
                                         std::nullopt, UpdateNotice::Tone::success},
                            [&] { ++closes; });
    notice.adjustSize();
    notice.show();
    notice.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&notice));
    notice.setFocus(Qt::OtherFocusReason);
    keyboardwalk::tap(&notice, Qt::Key_Return);
    EXPECT_EQ(closes, 0); // no default button: Return on the content does nothing
    EXPECT_EQ(keyboardwalk::walk(&notice, 2), QStringList({"closeButton", "closeButton"}));
    keyboardwalk::hold(&notice, Qt::Key_Return, 10);
    EXPECT_EQ(closes, 1);
}

TEST_F(UpdateSheetKeys, ScreenReadersFindEveryControlOfTheSheetsNamed)
{
    for (const bool mandatory : {false, true}) {
        OfferSheet sheet(mandatory);
        EXPECT_EQ(AccessibilityAudit::problems(&sheet.view), QStringList());
    }
    UpdateNoticeView notice(UpdateNotice{QStringLiteral("Vérification impossible"),
                                         QStringLiteral("Réponse du serveur : code 404"),
                                         QStringLiteral("Détail"), UpdateNotice::Tone::warning},
                            [] {});
    notice.setWindowTitle(QStringLiteral("Mise à jour"));
    notice.adjustSize();
    notice.show();
    EXPECT_EQ(AccessibilityAudit::problems(&notice), QStringList());
}

// The version file's texts (the name, the versions, the release notes) whatever they hold, and a
// notice naming a version: a screen reader gets each as the sheet, or the top bar's badge, draws it.
TEST_F(UpdateSheetKeys, ScreenReadersGetTheVersionFilesTextsAsDrawn)
{
    const QList<QString> names = hostile::names();
    const auto audit = [&](QWidget *view) {
        QStringList problems = AccessibilityAudit::problems(view);
        // Markup that is a text's own is drawn as these characters, and read so.
        problems.removeIf([](const QString &line) { return line.startsWith(QStringLiteral("balises : ")); });
        problems << AccessibilityAudit::namesNotSpokenAsDrawn(view, names);
        return problems;
    };
    for (const bool mandatory : {false, true}) {
        for (const QString &name : names) {
            SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
            UpdateOffer o = offer(mandatory);
            o.displayName = name;
            o.currentVersionText = name;
            o.latestVersionText = name;
            o.changelog = names;
            UpdateOfferView view(o, {}, {});
            view.adjustSize();
            view.show();
            EXPECT_EQ(audit(&view), QStringList()) << (mandatory ? "mandatory" : "optional");
            // The top bar's badge that presents the offer again.
            UpdateBadgeView badge(o, [] {});
            badge.resize(badge.sizeHint());
            badge.show();
            EXPECT_EQ(audit(&badge), QStringList()) << (mandatory ? "mandatory badge" : "badge");
        }
    }
    for (const QString &name : names) {
        SCOPED_TRACE(name.left(30).toUtf8().toHex(' ').toStdString());
        UpdateNoticeView notice(
            UpdateNotice{QStringLiteral("Ombrevalte est à jour"),
                         QStringLiteral("La version installée (") +
                             text::isolatedName(text::Outside(name)).text() +
                             QStringLiteral(") est la plus récente."),
                         QStringLiteral("Canal vérifié : https://orvandel.test/version.json"),
                         UpdateNotice::Tone::success},
            [] {});
        notice.adjustSize();
        notice.show();
        EXPECT_EQ(audit(&notice), QStringList());
    }
}
