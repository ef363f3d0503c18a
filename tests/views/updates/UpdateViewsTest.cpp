// The offer, notice and badge views on their own: texts, forms per kind, keys, heights, and the
// gallery pictures of each state in both appearances.
#include "ViewsGallery.h"
#include "VisibleShapes.h"

#include "design/GlassButtons.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "views/updates/UpdateBadgeView.h"
#include "views/updates/UpdateNoticeView.h"
#include "views/updates/UpdateOfferView.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

using ombrevalte::updates::UpdateNotice;
using ombrevalte::updates::UpdateOffer;

namespace {

// A download action that answers at once, counting the presses that reached it.
UpdateOfferView::DownloadAction answering(bool opened, int *presses = nullptr)
{
    return [opened, presses](const std::function<void(bool)> &answer) {
        if (presses)
            ++*presses;
        answer(opened);
    };
}

UpdateOffer makeOffer(bool mandatory = false)
{
    UpdateOffer offer;
    offer.id = QStringLiteral("ombrevalte-3.4.0");
    offer.displayName = QStringLiteral("Ombrevalte");
    offer.currentVersionText = QStringLiteral("1.0.0");
    offer.latestVersionText = QStringLiteral("3.4.0");
    offer.changelog = {QStringLiteral("Estimation annuelle par appareil, recalculée au changement de tarif"),
                       QStringLiteral("Détection des ponts domotiques et des caméras PoE"),
                       QStringLiteral("Correction de la lecture ARP sur les réseaux à double interface")};
    offer.downloadURL = QUrl(QStringLiteral("https://orvandel.test/logiciels/ombrevalte-setup-3.4.0.tar.gz"));
    offer.isMandatory = mandatory;
    return offer;
}

// Markup and placeholders everywhere the network can put text, thirty notes, and mandatory.
UpdateOffer hostileOffer()
{
    UpdateOffer offer = makeOffer(true);
    offer.displayName = QStringLiteral("<b>Ombrevalte</b> %2");
    offer.latestVersionText = QStringLiteral("v3.4.0");
    offer.currentVersionText = QStringLiteral("<i>1.0</i>");
    offer.changelog.clear();
    offer.changelog << QStringLiteral("<img src=x onerror=alert(1)> <a href='file:///etc/passwd'>lien</a>");
    for (int i = 1; i < 30; ++i)
        offer.changelog << QStringLiteral(
                               "Ligne %1 des nouveautés, assez longue pour passer à la ligne dans la carte "
                               "des nouveautés de l'offre")
                               .arg(i);
    return offer;
}

// Controls where a file can put them: a direction override that turns "gnp.exe" round, a line
// break, a bell, a zero-width space, in the name, the version and the notes.
UpdateOffer controlsOffer()
{
    UpdateOffer offer = makeOffer();
    offer.displayName = QStringLiteral("Evil\u202Egnp.exe\u2026\n2nd line\u0007");
    offer.latestVersionText = QStringLiteral("9.9.9-\u202Eabc\u0007");
    offer.changelog = {QStringLiteral("Ligne\nsuivante\u202Eexe.gnp"), QStringLiteral("\u0007Cloche\u200B")};
    return offer;
}

UpdateNotice makeNotice(UpdateNotice::Tone tone)
{
    if (tone == UpdateNotice::Tone::success)
        return UpdateNotice{
            QStringLiteral("Ombrevalte est à jour"),
            QStringLiteral("La version installée (3.0.0) est la plus récente."),
            QStringLiteral("Canal vérifié : https://orvandel.test/logiciels/ombrevalte-version.json"), tone};
    return UpdateNotice{QStringLiteral("Vérification impossible"),
                        QStringLiteral("Réponse du serveur : code 404"),
                        QStringLiteral("Le logiciel continue de fonctionner normalement. URL testée : "
                                       "http://127.0.0.1:8080/ombrevalte-version.json"),
                        tone};
}

template <typename T> T *child(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

QString labelText(QWidget &parent, const char *name)
{
    auto *label = child<QLabel>(parent, name);
    return label ? label->text() : QStringLiteral("(absent)");
}

QString headingText(QWidget &parent, const char *name)
{
    auto *heading = child<SectionLabel>(parent, name);
    return heading ? heading->text() : QStringLiteral("(absent)");
}

// Shows the view at its fitting size, as the sheet does, so every layout inside it is applied.
void fit(QWidget &view)
{
    view.adjustSize();
    view.resize(view.sizeHint());
    view.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The sheet opens with the focus on the content, no button.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
    view.setFocus(Qt::OtherFocusReason);
}

class UpdateViewsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QVFonts::load(); }
};

TEST_F(UpdateViewsTest, OfferFormsForOptionalAndMandatory)
{
    struct Case {
        bool mandatory;
        const char *title;
        const char *later;
        QVColor tint;
        bool highlight;
    };
    const Case cases[] = {
        {false, "Mise à jour disponible : \u2068Ombrevalte\u2069 v\u20683.4.0\u2069", "Plus tard",
         QVTheme::cyan, false},
        {true, "Mise à jour requise : \u2068Ombrevalte\u2069 v\u20683.4.0\u2069", "Plus tard quand même",
         QVTheme::amber, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.later);
        UpdateOfferView view(makeOffer(c.mandatory), answering(true), [] {});
        EXPECT_EQ(labelText(view, "offerTitle"), c.title);
        EXPECT_EQ(child<QWidget>(view, "mandatoryBanner") != nullptr, c.mandatory);
        if (c.mandatory) {
            EXPECT_TRUE(labelText(view, "mandatorySentence")
                            .startsWith("Cette version (\u20681.0.0\u2069) passe sous"));
        }
        EXPECT_EQ(child<QAbstractButton>(view, "laterButton")->text(), c.later);
        auto *download = child<PrimaryActionButton>(view, "downloadButton");
        EXPECT_EQ(download->text(), "Télécharger la mise à jour");
        EXPECT_EQ(download->style().tint, c.tint);
        EXPECT_EQ(download->style().highlight.has_value(), c.highlight);
        EXPECT_FALSE(download->style().isBusy);
        EXPECT_EQ(headingText(view, "changelogHeading"), "Nouveautés de la version \u20683.4.0\u2069");
        EXPECT_EQ(child<QWidget>(view, "installedPill")->accessibleName(), "Version installée : 1.0.0");
        EXPECT_EQ(child<QWidget>(view, "latestPill")->accessibleName(), "Dernière version : 3.4.0");
    }
}

TEST_F(UpdateViewsTest, OutsideTextsShowLiterallyWithOneV)
{
    const UpdateOffer offer = hostileOffer();
    UpdateOfferView view(offer, answering(true), [] {});
    EXPECT_EQ(labelText(view, "offerTitle"),
              "Mise à jour requise : \u2068<b>Ombrevalte</b> %2\u2069 \u2068v3.4.0\u2069");
    EXPECT_EQ(labelText(view, "changelogLine0"), QChar(0x2068) + offer.changelog[0] + QChar(0x2069));
    EXPECT_EQ(headingText(view, "changelogHeading"), "Nouveautés de la version \u2068v3.4.0\u2069");
    EXPECT_TRUE(
        labelText(view, "mandatorySentence").startsWith("Cette version (\u2068<i>1.0</i>\u2069) passe"));
    for (QLabel *label : view.findChildren<QLabel *>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->textFormat(), Qt::PlainText);
    }
}

// Name, version and notes from a hostile file: each on a line of its own, isolated, every control
// visible, nothing that reorders or breaks the French around it, in the offer and the badge alike.
TEST_F(UpdateViewsTest, HostileNameVersionAndNotesShowOnOneLineIsolated)
{
    const UpdateOffer offer = controlsOffer();
    UpdateOfferView view(offer, answering(true), [] {});
    fit(view);
    const QString version = QStringLiteral("\u20689.9.9-⟨U+202E⟩abc⟨U+0007⟩\u2069");
    EXPECT_EQ(labelText(view, "offerTitle"),
              "Mise à jour disponible : \u2068Evil⟨U+202E⟩gnp.exe\u2026\u21B52nd line⟨U+0007⟩\u2069 v" +
                  version);
    EXPECT_EQ(headingText(view, "changelogHeading"), "Nouveautés de la version " + version);
    EXPECT_EQ(labelText(view, "changelogLine0"), "\u2068Ligne\u21B5suivante⟨U+202E⟩exe.gnp\u2069");
    EXPECT_EQ(labelText(view, "changelogLine1"), "\u2068⟨U+0007⟩Cloche⟨U+200B⟩\u2069");
    EXPECT_EQ(child<QWidget>(view, "latestPill")->accessibleName(),
              "Dernière version : 9.9.9-⟨U+202E⟩abc⟨U+0007⟩");
    EXPECT_EQ(UpdateBadgeView::label(offer), "Mise à jour " + version);
    EXPECT_EQ(UpdateBadgeView::toolTipText(offer), "Une version " + version + " est disponible");

    // Whatever a text holds, it draws no control and nothing invisible but its isolates.
    QStringList shown{labelText(view, "offerTitle"),     headingText(view, "changelogHeading"),
                      labelText(view, "changelogLine0"), labelText(view, "changelogLine1"),
                      UpdateBadgeView::label(offer),     UpdateBadgeView::toolTipText(offer)};
    for (const QString &text : shown) {
        for (const QChar c : text) {
            if (c == QChar(0x2068) || c == QChar(0x2069))
                continue;
            EXPECT_FALSE(c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
                         c == QChar(0x2028) || c == QChar(0x2029))
                << text.toStdString();
        }
    }
}

// An unbroken name or version wider than the title ends in "…" instead of running past the
// sheet's edge: no word of the title is wider than its label.
TEST_F(UpdateViewsTest, AnUnbrokenNameEndsInAnEllipsisWithinTheTitle)
{
    UpdateOffer offer = makeOffer();
    offer.displayName = QString(80, u'W');
    offer.latestVersionText = QStringLiteral("3.4.0-") + QString(34, u'W');
    UpdateOfferView view(offer, answering(true), [] {});
    fit(view);
    auto *title = child<QLabel>(view, "offerTitle");
    ASSERT_NE(title, nullptr);
    const QString text = title->text();
    EXPECT_EQ(text.count(QChar(0x2026)), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("WWW\u2026\u2069 v\u20683.4.0-WWW"))) << text.toStdString();
    const QFontMetricsF metrics(title->font());
    for (const QString &word : text.split(u' '))
        EXPECT_LE(metrics.horizontalAdvance(word), title->width()) << word.toStdString();
    EXPECT_LE(title->geometry().right(), view.width() - UpdateOfferView::margin);
}

// A changelog entry made of one long word, or holding one among others, ends that word in "…" within
// its line instead of being cut mid-glyph at the card's edge; shorter words still wrap whole.
TEST_F(UpdateViewsTest, AnUnbrokenChangelogWordEndsInAnEllipsisWithinItsLine)
{
    UpdateOffer offer = makeOffer();
    offer.changelog = {QString(300, u'W'),
                       QStringLiteral("Début ") + QString(120, u'x') + QStringLiteral(" fin"),
                       QStringLiteral("Une note ordinaire")};
    UpdateOfferView view(offer, answering(true), [] {});
    fit(view);
    for (int i = 0; i < 3; ++i) {
        auto *line = child<QLabel>(view, ("changelogLine" + std::to_string(i)).c_str());
        ASSERT_NE(line, nullptr);
        const QString text = line->text();
        const QFontMetricsF metrics(line->font());
        for (const QString &word : text.split(u' '))
            EXPECT_LE(metrics.horizontalAdvance(word), line->width() + 0.5) << i << " " << word.toStdString();
        EXPECT_TRUE(text.startsWith(QChar(0x2068)) && text.endsWith(QChar(0x2069)));
    }
    EXPECT_TRUE(labelText(view, "changelogLine0").endsWith(QStringLiteral("\u2026\u2069")));
    EXPECT_TRUE(labelText(view, "changelogLine1").startsWith(QStringLiteral("\u2068Début xxx")));
    EXPECT_TRUE(labelText(view, "changelogLine1").endsWith(QStringLiteral("\u2026 fin\u2069")));
    EXPECT_EQ(labelText(view, "changelogLine2"), QStringLiteral("\u2068Une note ordinaire\u2069"));
}

TEST_F(UpdateViewsTest, DownloadChangesItsLabelOnlyWhenTheAddressOpened)
{
    for (const bool opens : {false, true}) {
        SCOPED_TRACE(opens);
        int downloads = 0;
        UpdateOfferView view(makeOffer(), answering(opens, &downloads), [] {});
        auto *button = child<PrimaryActionButton>(view, "downloadButton");
        button->click();
        EXPECT_EQ(downloads, 1);
        EXPECT_EQ(view.didOpenDownload(), opens);
        EXPECT_EQ(button->text(), opens ? "Téléchargement ouvert" : "Télécharger la mise à jour");
        // A press that opened nothing does not look dead: the view says so under its buttons.
        auto *failure = view.findChild<QLabel *>(QStringLiteral("downloadFailureText"));
        ASSERT_NE(failure, nullptr);
        EXPECT_EQ(!failure->isHidden() && !failure->parentWidget()->isHidden(), !opens);
        EXPECT_EQ(failure->text(),
                  QStringLiteral("Impossible d'ouvrir le lien : aucun navigateur ne l'a pris en charge "
                                 "sur cet ordinateur. L'adresse de téléchargement est indiquée "
                                 "ci-dessous."));
        EXPECT_EQ(failure->textFormat(), Qt::PlainText);
        button->click(); // still enabled, and it asks again
        EXPECT_EQ(downloads, 2);
    }
}

TEST_F(UpdateViewsTest, WithoutDownloadAddressOnlyLaterAnswers)
{
    UpdateOffer offer = makeOffer();
    offer.downloadURL.reset();
    int downloads = 0;
    int laters = 0;
    UpdateOfferView view(offer, answering(true, &downloads), [&] { ++laters; });
    EXPECT_FALSE(child<QAbstractButton>(view, "downloadButton")->isEnabled());
    EXPECT_EQ(child<QWidget>(view, "offerAddress"), nullptr);
    QTest::keyClick(&view, Qt::Key_Return);
    child<QAbstractButton>(view, "downloadButton")->click();
    EXPECT_EQ(downloads, 0);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(laters, 1);
}

TEST_F(UpdateViewsTest, KeysOfTheOfferAndTheNotice)
{
    int downloads = 0;
    int laters = 0;
    UpdateOfferView offer(makeOffer(true), answering(true, &downloads), [&] { ++laters; });
    QTest::keyClick(&offer, Qt::Key_Return);
    EXPECT_EQ(downloads, 1);
    QTest::keyClick(&offer, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(downloads, 2);
    // Keys reach the view from whatever child has the focus.
    QTest::keyClick(child<QWidget>(offer, "laterButton"), Qt::Key_Escape);
    EXPECT_EQ(laters, 1);
    EXPECT_EQ(downloads, 2);

    int closes = 0;
    UpdateNoticeView notice(makeNotice(UpdateNotice::Tone::warning), [&] { ++closes; });
    QTest::keyClick(&notice, Qt::Key_Return);
    EXPECT_EQ(closes, 0);
    QTest::keyClick(&notice, Qt::Key_Escape);
    EXPECT_EQ(closes, 1);
    child<QAbstractButton>(notice, "closeButton")->click();
    EXPECT_EQ(closes, 2);
}

TEST_F(UpdateViewsTest, ReleaseNotesScrollWithinTheirHeight)
{
    UpdateOffer few = makeOffer();
    UpdateOfferView m_short(few, answering(true), [] {});
    fit(m_short);
    auto *shortScroll = child<QScrollArea>(m_short, "changelogScroll");
    EXPECT_LT(shortScroll->height(), UpdateOfferView::changelogMaximumHeight);
    EXPECT_EQ(shortScroll->verticalScrollBar()->maximum(), 0);

    UpdateOfferView m_long(hostileOffer(), answering(true), [] {});
    fit(m_long);
    auto *longScroll = child<QScrollArea>(m_long, "changelogScroll");
    EXPECT_EQ(longScroll->height(), UpdateOfferView::changelogMaximumHeight);
    EXPECT_GT(longScroll->verticalScrollBar()->maximum(), 0);
    // Thirty notes make the view taller than three notes of the same offer by the card's growth only.
    UpdateOffer three = hostileOffer();
    three.changelog = three.changelog.mid(0, 3);
    UpdateOfferView threeView(three, answering(true), [] {});
    fit(threeView);
    const int threeArea = child<QScrollArea>(threeView, "changelogScroll")->height();
    EXPECT_LT(threeArea, UpdateOfferView::changelogMaximumHeight);
    EXPECT_EQ(m_long.height() - threeView.height(), UpdateOfferView::changelogMaximumHeight - threeArea);

    UpdateOffer none = makeOffer();
    none.changelog.clear();
    UpdateOfferView bare(none, answering(true), [] {});
    EXPECT_EQ(child<QWidget>(bare, "changelogCard"), nullptr);
}

TEST_F(UpdateViewsTest, LongAddressIsShortenedInTheMiddle)
{
    const QUrl url(QStringLiteral("https://orvandel.test/logiciels/") + QString(200, u'a') +
                   QStringLiteral("/ombrevalte-setup.tar.gz"));
    const QString caption = UpdateOfferView::addressCaption(url, 300);
    EXPECT_TRUE(caption.startsWith("https://orvandel.test/")) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith("setup.tar.gz")) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QChar(0x2026)));
    EXPECT_EQ(UpdateOfferView::addressCaption(QUrl("https://o.test/a.tar.gz"), 300),
              "https://o.test/a.tar.gz");
}

TEST_F(UpdateViewsTest, NoticeFormsAndDetail)
{
    struct Case {
        UpdateNotice::Tone tone;
        QVColor accent;
        const char *symbol;
    };
    const Case cases[] = {
        {UpdateNotice::Tone::success, QVTheme::mint, "checkmark.circle.fill"},
        {UpdateNotice::Tone::warning, QVTheme::amber, "exclamationmark.circle.fill"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.symbol);
        EXPECT_EQ(UpdateNoticeView::accent(c.tone), c.accent);
        EXPECT_EQ(UpdateNoticeView::symbol(c.tone), c.symbol);
        UpdateNotice notice = makeNotice(c.tone);
        UpdateNoticeView view(notice, [] {});
        EXPECT_EQ(labelText(view, "noticeTitle"), notice.title);
        EXPECT_EQ(labelText(view, "noticeMessage"), notice.message);
        EXPECT_EQ(labelText(view, "noticeDetail"), *notice.detail);
    }

    UpdateNotice bare = makeNotice(UpdateNotice::Tone::success);
    bare.detail.reset();
    UpdateNoticeView withoutDetail(bare, [] {});
    EXPECT_EQ(child<QLabel>(withoutDetail, "noticeDetail"), nullptr);
    bare.detail = QString();
    UpdateNoticeView emptyDetail(bare, [] {});
    EXPECT_NE(child<QLabel>(emptyDetail, "noticeDetail"), nullptr);
}

TEST_F(UpdateViewsTest, LongNoticeTextsGrowTheViewInsteadOfBeingCut)
{
    UpdateNotice notice = makeNotice(UpdateNotice::Tone::warning);
    UpdateNoticeView shortView(notice, [] {});
    notice.message = QString(12, u' ').replace(u' ', QStringLiteral("Le serveur a répondu autre chose. "));
    notice.detail = QString(8, u' ').replace(u' ', QStringLiteral("URL testée : http://127.0.0.1/x.json "));
    UpdateNoticeView longView(notice, [] {});
    fit(shortView);
    fit(longView);
    EXPECT_EQ(longView.width(), UpdateNoticeView::fixedWidth);
    EXPECT_GT(longView.height(), shortView.height() + 60);
    auto *message = child<QLabel>(longView, "noticeMessage");
    EXPECT_GE(message->height(), message->heightForWidth(message->width()));
}

TEST_F(UpdateViewsTest, BadgeFormsTextAndToolTip)
{
    struct Case {
        bool mandatory;
        const char *version;
        QVColor tint;
        const char *symbol;
        const char *tip;
    };
    const Case cases[] = {
        {false, "1.3.0", QVTheme::cyan, "arrow.triangle.2.circlepath",
         "Une version \u20681.3.0\u2069 est disponible"},
        {true, "v2.0.0", QVTheme::amber, "exclamationmark.triangle.fill",
         "Mise à jour requise vers la version \u2068v2.0.0\u2069"},
        {false, "<b>9</b>", QVTheme::cyan, "arrow.triangle.2.circlepath",
         "Une version \u2068<b>9</b>\u2069 est disponible"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        UpdateOffer offer = makeOffer(c.mandatory);
        offer.latestVersionText = QString::fromUtf8(c.version);
        int clicks = 0;
        UpdateBadgeView badge(offer, [&] { ++clicks; });
        EXPECT_EQ(UpdateBadgeView::tint(c.mandatory), c.tint);
        EXPECT_EQ(UpdateBadgeView::symbol(c.mandatory), c.symbol);
        EXPECT_EQ(UpdateBadgeView::label(offer),
                  "Mise à jour \u2068" + QString::fromUtf8(c.version) + "\u2069");
        EXPECT_EQ(UpdateBadgeView::toolTipText(offer), c.tip);
        // The tool tip is rich text holding the escaped text, so the markup shows literally.
        EXPECT_TRUE(Qt::mightBeRichText(badge.toolTip()));
        EXPECT_TRUE(badge.toolTip().contains(QString::fromUtf8(c.tip).toHtmlEscaped()));
        EXPECT_EQ(badge.sizeHint().height(), 28);
        badge.resize(badge.sizeHint());
        QTest::mouseClick(&badge, Qt::LeftButton, {}, badge.rect().center());
        EXPECT_EQ(clicks, 1);
    }
    UpdateOffer longer = makeOffer();
    longer.latestVersionText = QStringLiteral("3.4.0-beta.12");
    EXPECT_GT(UpdateBadgeView::capsuleSize(longer).width(),
              UpdateBadgeView::capsuleSize(makeOffer()).width());
    EXPECT_EQ(UpdateBadgeView::capsuleSize(longer).height(), 28);
}

// One picture per state and appearance; the pixels prove the appearance reaches the paint.
TEST_F(UpdateViewsTest, Gallery)
{
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        const auto save = [scheme](QWidget &view, const char *name) {
            QVAppearance::setWidgetScheme(&view, scheme);
            fit(view);
            const QString path = viewsgallery::save(view, QString::fromLatin1(name), scheme);
            EXPECT_FALSE(path.isEmpty()) << name;
            return view.grab().toImage();
        };
        UpdateOfferView normal(makeOffer(), answering(true), [] {});
        const QImage picture = save(normal, "update-offer");
        const int brightness = qGray(picture.pixel(picture.width() - 5, picture.height() / 2));
        if (scheme == QVColorScheme::dark)
            EXPECT_LT(brightness, 80);
        else
            EXPECT_GT(brightness, 170);
        UpdateOfferView mandatory(makeOffer(true), answering(true), [] {});
        save(mandatory, "update-offer-mandatory");
        UpdateOfferView hostile(hostileOffer(), answering(true), [] {});
        save(hostile, "update-offer-hostile");
        UpdateOfferView controls(controlsOffer(), answering(true), [] {});
        save(controls, "update-offer-controls");
        UpdateOffer unbroken = makeOffer();
        unbroken.displayName = QString(80, u'W');
        UpdateOfferView longName(unbroken, answering(true), [] {});
        save(longName, "update-offer-long-name");
        UpdateOfferView failed(makeOffer(), answering(false), [] {});
        child<PrimaryActionButton>(failed, "downloadButton")->click();
        save(failed, "update-offer-download-failed");
        UpdateNoticeView success(makeNotice(UpdateNotice::Tone::success), [] {});
        save(success, "update-notice-success");
        UpdateNoticeView warning(makeNotice(UpdateNotice::Tone::warning), [] {});
        save(warning, "update-notice-warning");

        // The badges on a patch of the window background, as in the top bar.
        QWidget bar;
        bar.setAutoFillBackground(true);
        bar.setPalette(QVTheme::palette(scheme));
        bar.resize(520, 44);
        UpdateBadgeView optional(
            makeOffer(), [] {}, &bar);
        UpdateBadgeView required(
            makeOffer(true), [] {}, &bar);
        UpdateBadgeView controlled(
            controlsOffer(), [] {}, &bar);
        optional.setGeometry(QRect(QPoint(12, 8), optional.sizeHint()));
        required.setGeometry(QRect(QPoint(optional.geometry().right() + 12, 8), required.sizeHint()));
        controlled.setGeometry(QRect(QPoint(required.geometry().right() + 12, 8), controlled.sizeHint()));
        QVAppearance::setWidgetScheme(&bar, scheme);
        bar.show();
        EXPECT_FALSE(viewsgallery::save(bar, QStringLiteral("update-badge"), scheme).isEmpty());
    }
}

} // namespace

// Measured on what is painted: the download capsule starts at the content's left edge (22 in), and
// "Plus tard" follows 10 further on, level with it, for both forms and in both appearances.
TEST_F(UpdateViewsTest, OfferButtonsLineUpOnTheirVisibleShapes)
{
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        for (const bool mandatory : {false, true}) {
            SCOPED_TRACE(testing::Message() << int(scheme) << " mandatory " << mandatory);
            UpdateOfferView view(makeOffer(mandatory), answering(true), [] {});
            QVAppearance::setWidgetScheme(&view, scheme);
            fit(view);
            const QRect download = visibleshapes::solidShapeOf(view, *child<QWidget>(view, "downloadButton"));
            const QRect later = visibleshapes::faintShapeOf(view, *child<QWidget>(view, "laterButton"));
            ASSERT_FALSE(download.isEmpty());
            ASSERT_FALSE(later.isEmpty());
            EXPECT_NEAR(download.left(), 22, 1) << "at the content's left edge";
            EXPECT_NEAR(later.left() - (download.right() + 1), 10, 1);
            EXPECT_NEAR(later.center().y(), download.center().y(), 1) << "level";
        }
    }
}
