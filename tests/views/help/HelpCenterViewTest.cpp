// The help centre as a reader uses it: topic rows, the search field, the empty result, Escape.
#include "PendingEvents.h"
#include "ViewsGallery.h"
#include "VisibleShapes.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "views/help/FAQLibrary.h"
#include "views/help/HelpCenterParts.h"
#include "views/help/HelpCenterView.h"
#include "views/help/HelpPieces.h"

#include "BuildInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The library's entries of one topic, or of all topics; read from the library rather than restated,
// so that a new entry changes what these tests expect with it.
int libraryCount(std::optional<HelpTopic> topic = std::nullopt)
{
    int count = 0;
    for (const FAQEntry &entry : FAQLibrary::entries())
        count += !topic || entry.topic == *topic;
    return count;
}

// What shownSections() reads when the view shows the whole library, or one topic of it.
QString librarySections(std::optional<HelpTopic> only = std::nullopt)
{
    QStringList parts;
    for (HelpTopic topic : helptopic::allCases) {
        if ((!only || *only == topic) && libraryCount(topic) > 0)
            parts.append(helptopic::rawValue(topic) + ':' + QString::number(libraryCount(topic)));
    }
    return parts.join(' ');
}

// A shown window holding one help view, as the application hosts it.
struct HelpWindow {
    QWidget window;
    HelpCenterView *view = new HelpCenterView;

    HelpWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.resize(1000, 720);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    template <typename T = QWidget> T *find(const QString &name) const { return view->findChild<T *>(name); }
    QLineEdit *field() const { return find<QLineEdit>(QStringLiteral("helpSearchField")); }
    HelpTopicRow *row(const char *name) const
    {
        return find<HelpTopicRow>(QStringLiteral("helpTopicRow.") + name);
    }

    QStringList selectedRows() const
    {
        QStringList result;
        for (auto *row : view->findChildren<HelpTopicRow *>()) {
            if (row->isSelected())
                result.append(row->objectName());
        }
        return result;
    }
    // The cards shown, section by section: "start:5 wifi:4 …", checked against each header's count.
    QString shownSections() const
    {
        QStringList parts;
        for (const char *topic : {"start", "wifi", "devices", "energy", "privacy"}) {
            auto *section = find(QStringLiteral("helpSection.") + topic);
            if (section->isHidden())
                continue;
            int cards = 0;
            for (auto *card : section->findChildren<FAQCard *>())
                cards += card->isHidden() ? 0 : 1;
            const QString header = section->findChild<QLabel *>(QStringLiteral("helpSectionCount"))->text();
            parts.append(
                QString::fromUtf8(topic) + ':' + QString::number(cards) +
                (header == QString::number(cards) ? QString() : QStringLiteral("(header ") + header + ')'));
        }
        return parts.join(' ');
    }
    QString resultCount() const
    {
        auto *count = find<QLabel>(QStringLiteral("helpResultCount"));
        return count->isHidden() ? QString() : count->text();
    }
    void type(const QString &text)
    {
        QTest::mouseClick(field(), Qt::LeftButton);
        QTest::keyClicks(field(), text);
    }
};

} // namespace

TEST(HelpCenterView, OpensOnEveryTopicWithTheLibraryCounts)
{
    HelpWindow help;
    EXPECT_EQ(help.selectedRows(), QStringList{"helpTopicRow.all"});
    EXPECT_EQ(help.row("all")->count(), libraryCount());
    for (HelpTopic topic : helptopic::allCases) {
        const QByteArray name = helptopic::rawValue(topic).toUtf8();
        EXPECT_EQ(help.row(name.constData())->count(), libraryCount(topic)) << name.constData();
    }
    EXPECT_EQ(help.shownSections(), librarySections());
    EXPECT_EQ(help.resultCount(), QString());
    EXPECT_TRUE(help.find(QStringLiteral("helpSearchClear"))->isHidden());
    EXPECT_TRUE(help.find(QStringLiteral("helpEmptyResults"))->isHidden());

    QStringList titles;
    for (auto *title : help.view->findChildren<SectionLabel *>(QStringLiteral("helpSectionTitle")))
        titles.append(title->shownText());
    EXPECT_EQ(titles, QStringList({"DÉMARRAGE", "WI-FI & RÉSEAU", "APPAREILS & NOMS", "ÉNERGIE & COÛTS",
                                   "CONFIDENTIALITÉ"}));
    const QString caption = help.find<QLabel>(QStringLiteral("helpVersionCaption"))->text();
    EXPECT_EQ(caption, QStringLiteral("Ombrevalte ") + ombrevalte::buildinfo::version +
                           QStringLiteral(" · Linux · ") + ombrevalte::buildinfo::architecture);

    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::setWidgetScheme(&help.window, scheme);
        viewsgallery::save(help.window, QStringLiteral("help-center"), scheme);
    }
}

TEST(HelpCenterView, TypingFiltersAndATopicRowClearsTheSearch)
{
    HelpWindow help;
    help.row("wifi")->click();
    EXPECT_EQ(help.selectedRows(), QStringList{"helpTopicRow.wifi"});
    EXPECT_EQ(help.shownSections(), librarySections(HelpTopic::wifi));

    // A single space: no row highlighted, but a blank search still shows the topic.
    help.type(QStringLiteral(" "));
    EXPECT_EQ(help.view->query(), QStringLiteral(" "));
    EXPECT_EQ(help.selectedRows(), QStringList());
    EXPECT_EQ(help.shownSections(), librarySections(HelpTopic::wifi));
    EXPECT_EQ(help.resultCount(),
              QString::number(libraryCount(HelpTopic::wifi)) + QStringLiteral(" résultats"));

    help.type(QStringLiteral("ÉNERGIE"));
    EXPECT_EQ(help.shownSections(), "start:1");
    EXPECT_EQ(help.resultCount(), QStringLiteral("1 résultat"));

    help.row("energy")->click();
    EXPECT_EQ(help.view->query(), QString());
    EXPECT_EQ(help.field()->text(), QString());
    EXPECT_EQ(help.view->selectedTopic(), HelpTopic::energy);
    EXPECT_EQ(help.selectedRows(), QStringList{"helpTopicRow.energy"});
    EXPECT_EQ(help.shownSections(), librarySections(HelpTopic::energy));

    // The clear button empties only the search.
    help.type(QStringLiteral("MAC"));
    EXPECT_EQ(help.shownSections(), "start:1 devices:3 energy:1 privacy:2");
    qobject_cast<QAbstractButton *>(help.find(QStringLiteral("helpSearchClear")))->click();
    EXPECT_EQ(help.view->selectedTopic(), HelpTopic::energy);
    EXPECT_EQ(help.shownSections(), librarySections(HelpTopic::energy));
}

// Wheeling down to the end of the answers, for every topic and after searches: the column ends with
// its footer, 24 below it, and nothing blank lies beyond; wheeling back up shows the hero again.
TEST(HelpCenterView, TheColumnEndsWithItsFooterWhateverItShows)
{
    HelpWindow help;
    auto *scroll = help.find<QScrollArea>(QStringLiteral("helpScroll"));
    QWidget *viewport = scroll->viewport();
    QWidget *content = scroll->widget();
    QWidget *footer = help.find(QStringLiteral("helpFooter"));
    auto wheel = [&](int notches) {
        for (int i = 0; i < std::abs(notches); ++i) {
            const QPoint at = viewport->rect().center();
            QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(viewport, &event);
        }
        QApplication::processEvents();
    };
    struct Case {
        const char *label;
        std::function<void()> enter;
    };
    const Case cases[] = {
        {"Tout", [&] { help.row("all")->click(); }},
        {"start", [&] { help.row("start")->click(); }},
        {"wifi", [&] { help.row("wifi")->click(); }},
        {"devices", [&] { help.row("devices")->click(); }},
        {"energy", [&] { help.row("energy")->click(); }},
        {"privacy", [&] { help.row("privacy")->click(); }},
        {"MAC",
         [&] {
             help.row("all")->click();
             help.type(QStringLiteral("MAC"));
         }},
        {"no answer", [&] { help.type(QStringLiteral("zzzz")); }},
        {"Tout again", [&] { help.row("all")->click(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        c.enter();
        QApplication::processEvents();
        wheel(120);
        // The footer ends the column: 24 of margin below it, then the column's end.
        const QRect footerInContent(footer->mapTo(content, QPoint(0, 0)), footer->size());
        const int end = std::max(viewport->height(), footerInContent.bottom() + 1 + 24);
        EXPECT_EQ(content->height(), end) << "the column runs " << content->height() - end << " past its end";
        QScrollBar *bar = scroll->verticalScrollBar();
        EXPECT_EQ(bar->maximum(), end - viewport->height());
        EXPECT_EQ(bar->value(), bar->maximum());
        // At the end of the wheeling, the footer shows whole at the foot of the column.
        const QRect footerInViewport(footer->mapTo(viewport, QPoint(0, 0)), footer->size());
        EXPECT_TRUE(viewport->rect().contains(footerInViewport))
            << footerInViewport.top() << " in " << viewport->height();
        if (bar->maximum() > 0) {
            EXPECT_EQ(viewport->height() - (footerInViewport.bottom() + 1), 24);
        }
        wheel(-120);
        EXPECT_EQ(bar->value(), 0);
    }
}

TEST(HelpCenterView, ATermWithNoAnswerShowsThePanelUntilReset)
{
    HelpWindow help;
    help.row("privacy")->click();
    const QString typed = QStringLiteral(
        "  "
        "<b>%1%2</"
        "b>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx ");
    help.type(typed);
    EXPECT_EQ(help.shownSections(), QString());
    EXPECT_EQ(help.resultCount(), QStringLiteral("0 résultat"));
    auto *panel = help.find(QStringLiteral("helpEmptyResults"));
    ASSERT_FALSE(panel->isHidden());
    auto *echo = help.find<HelpWrapAnywhereLabel>(QStringLiteral("helpEmptyQuery"));
    // The search as typed, untrimmed: its spaces at the ends shown, isolated from the sentence.
    EXPECT_EQ(echo->text(), QStringLiteral("Aucune réponse pour « \u2068⟨U+0020⟩⟨U+0020⟩") + typed.trimmed() +
                                QStringLiteral("⟨U+0020⟩\u2069 »"));
    // The long word wraps inside the panel instead of widening the column.
    handlePendingEvents();
    auto *scroll = help.find<QScrollArea>(QStringLiteral("helpScroll"));
    EXPECT_LE(panel->width(), scroll->viewport()->width());
    EXPECT_GT(echo->height(), echo->fontMetrics().height() * 1.5);

    // The topic's cross-fade (0.18 s) has not ended yet: the picture waits for it, and shows the panel
    // alone, as the window does once the fade is over.
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::setWidgetScheme(&help.window, scheme);
        const QString path = viewsgallery::save(help.window, QStringLiteral("help-center-empty"), scheme);
        ASSERT_FALSE(path.isEmpty());
        const QImage saved = QImage(path).convertToFormat(QImage::Format_ARGB32);
        // The field's caret blinks meanwhile.
        const QRect caret(help.field()->mapTo(&help.window, QPoint(0, 0)), help.field()->size());
        int differing = -1;
        // Once the fade is over (however long a loaded machine takes), the window shows the picture.
        const bool atRest = QTest::qWaitFor([&] {
            const QImage now = help.window.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            if (saved.size() != now.size())
                return false;
            differing = 0;
            for (int y = 0; y < saved.height(); ++y)
                for (int x = 0; x < saved.width(); ++x)
                    differing += !caret.contains(x, y) && saved.pixel(x, y) != now.pixel(x, y);
            return differing == 0;
        });
        EXPECT_TRUE(atRest);
        EXPECT_EQ(differing, 0) << "the picture is not the view at rest";
    }

    qobject_cast<QAbstractButton *>(help.find(QStringLiteral("helpShowAll")))->click();
    EXPECT_EQ(help.view->query(), QString());
    EXPECT_EQ(help.view->selectedTopic(), std::nullopt);
    EXPECT_EQ(help.selectedRows(), QStringList{"helpTopicRow.all"});
    EXPECT_EQ(help.shownSections(), librarySections());
    EXPECT_TRUE(panel->isHidden());
}

TEST(HelpCenterView, EscapeClearsTheSearchFirstThenClosesItsWindow)
{
    HelpWindow help;
    QWidget other;
    other.show();
    help.window.activateWindow();
    help.type(QStringLiteral("wifi"));
    ASSERT_EQ(QApplication::focusWidget(), help.field());

    QTest::keyClick(help.field(), Qt::Key_Escape);
    EXPECT_EQ(help.view->query(), QString());
    EXPECT_EQ(help.field()->text(), QString());
    EXPECT_TRUE(help.window.isVisible());

    QTest::keyClick(help.field(), Qt::Key_Escape);
    EXPECT_FALSE(help.window.isVisible());
    EXPECT_TRUE(other.isVisible());
}

// The hero takes no room for its illustration's shadow: the card sits at the column's top margin
// (38) and right margin (26), the hero is as tall as the card (102), and the search field follows 18
// below it, at 158 in the column.
TEST(HelpCenterView, HeroAndSearchFieldSitWhereTheColumnPutsThem)
{
    HelpWindow help;
    QWidget *content = help.find(QStringLiteral("helpContent"));
    QWidget *artwork = help.find(QStringLiteral("helpHeroArtwork"));
    QWidget *hero = help.find(QStringLiteral("helpHero"));
    QWidget *search = help.find(QStringLiteral("helpSearchBar"));
    ASSERT_TRUE(content && artwork && hero && search);
    const QRect card(artwork->mapTo(content, QPoint(0, 0)), artwork->size());
    EXPECT_EQ(card.size(), QSize(158, 102));
    EXPECT_EQ(card.top(), 38);
    EXPECT_EQ(content->width() - (card.right() + 1), 26);
    EXPECT_EQ(hero->height(), 102);
    EXPECT_EQ(search->mapTo(content, QPoint(0, 0)).y(), 38 + 102 + 18);

    // As painted: the card's own pixels start where its box does (its shadow lies outside).
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVAppearance::setWidgetScheme(&help.window, scheme);
        const QRect painted = visibleshapes::solidShapeOf(help.window, *artwork);
        const QRect box(artwork->mapTo(&help.window, QPoint(0, 0)), artwork->size());
        ASSERT_FALSE(painted.isEmpty());
        EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(painted)) << "no shadow room inside the box";
    }
}

// The no-result panel: 13 between the hint and the reset capsule (9 of spacing and 4 more), 26 below
// the capsule to the panel's edge, measured on the painted capsule.
TEST(HelpCenterView, EmptyResultPanelSpacesTheResetButtonAsDrawn)
{
    HelpWindow help;
    help.type(QStringLiteral("zzzz introuvable"));
    handlePendingEvents();
    QWidget *panel = help.find(QStringLiteral("helpEmptyResults"));
    QWidget *hint = help.find(QStringLiteral("helpEmptyHint"));
    QWidget *reset = help.find(QStringLiteral("helpShowAll"));
    ASSERT_TRUE(panel && hint && reset);
    ASSERT_FALSE(panel->isHidden());
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        SCOPED_TRACE(int(scheme));
        QVAppearance::setWidgetScheme(&help.window, scheme);
        const QRect capsule = visibleshapes::solidShapeOf(help.window, *reset);
        ASSERT_FALSE(capsule.isEmpty());
        const int hintBottom = hint->mapTo(&help.window, QPoint(0, hint->height())).y();
        const int panelBottom = panel->mapTo(&help.window, QPoint(0, panel->height())).y();
        EXPECT_NEAR(capsule.top() - hintBottom, 13, 1);
        EXPECT_NEAR(panelBottom - (capsule.bottom() + 1), 26, 1);
        viewsgallery::save(help.window, QStringLiteral("help-center-empty-short"), scheme);
    }
}

// Every capsule button of the help window fills its capsule with its own style's colour: a capsule
// meant to be bare (the footer's "À propos") shows what lies behind it, not a black pill.
TEST(HelpCenterView, EachCapsuleFillIsTheColourOfItsStyle)
{
    HelpWindow help;
    const QList<CapsuleButton *> buttons = help.view->findChildren<CapsuleButton *>();
    ASSERT_GE(buttons.size(), 3);
    bool sawBare = false;
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        const QColor ground = QVTheme::backgroundDeep.resolve(scheme);
        for (CapsuleButton *button : buttons) {
            SCOPED_TRACE(testing::Message() << button->objectName().toStdString() << " " << int(scheme));
            // The fill alone: the label, centred, would cover the pixel looked at.
            CapsuleButton::Style style = button->style();
            style.symbol.clear();
            QImage image(QSize(80, 24), QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            {
                QPainter painter(&image);
                CapsuleButton::paint(painter, QRectF(0, 0, 80, 24), QString(), style, scheme);
            }
            const QColor expected =
                QVPaint::over(style.fill.value_or(QVTheme::clear).resolve(scheme), ground);
            const QColor pixel = image.pixelColor(40, 12);
            EXPECT_NEAR(pixel.red(), expected.red(), 2);
            EXPECT_NEAR(pixel.green(), expected.green(), 2);
            EXPECT_NEAR(pixel.blue(), expected.blue(), 2);
            if (button->objectName() == QStringLiteral("helpFooterAbout")) {
                sawBare = true;
                EXPECT_EQ(pixel, ground) << "bare: the ground shows through";
            }
        }
    }
    EXPECT_TRUE(sawBare);
}
