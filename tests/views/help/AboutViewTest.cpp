// The About window's content: its version line and credits, its keys and buttons.
#include "ViewsGallery.h"
#include "VisibleShapes.h"

#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVPlainText.h"
#include "views/help/AboutView.h"

#include "BuildInfo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

struct AboutWindow {
    QWidget window;
    AboutView *view = new AboutView(QStringLiteral("exemple.test"));

    AboutWindow()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(view);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // As the application presents it: the view holds the focus, no button.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view->setFocus(Qt::OtherFocusReason);
    }
    template <typename T = QWidget> T *find(const char *name) const
    {
        return view->findChild<T *>(QString::fromUtf8(name));
    }
};

} // namespace

TEST(AboutView, VersionLineNamesLinuxAndTheArchitecture)
{
    struct Case {
        QString version, build, arch, expected;
    };
    const Case cases[] = {
        {"3.0.0", "1", "x86_64", "Version 3.0.0 (1) · Linux · x86_64"},
        {"3.4.2", "57", "aarch64", "Version 3.4.2 (57) · Linux · aarch64"},
        {"", "", "x86_64", "Version 3.0 (1) · Linux · x86_64"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AboutView::versionLine(c.version, c.build, c.arch), c.expected);

    AboutWindow about;
    EXPECT_EQ(about.find<QLabel>("aboutVersion")->text(),
              QStringLiteral("Version ") + ombrevalte::buildinfo::version + " (" +
                  ombrevalte::buildinfo::buildNumber + ") · Linux · " + ombrevalte::buildinfo::architecture);
    EXPECT_EQ(about.view->size(), QSize(560, 640));
    EXPECT_EQ(about.find("aboutSiteLink")->toolTip(),
              QVPlainText::toolTip(QStringLiteral("Ouvrir exemple.test")));
}

TEST(AboutView, LogoCreditStandsOnlyWhenLogosShip)
{
    EXPECT_TRUE(
        AboutView::disclaimer(true).endsWith(QStringLiteral("propriétaires ; logos Simple Icons (CC0).")));
    EXPECT_FALSE(AboutView::disclaimer(false).contains(QStringLiteral("Simple Icons")));
    EXPECT_TRUE(AboutView::disclaimer(false).endsWith(QStringLiteral("propriétaires.")));
    AboutWindow about;
    EXPECT_EQ(about.find<QLabel>("aboutCredits")->text(), AboutView::disclaimer(AboutView::logosShip()));
}

TEST(AboutView, ReturnEscapeAndFermerCloseOnlyItsOwnWindow)
{
    const std::pair<const char *, std::function<void(AboutWindow &)>> ways[] = {
        {"Return", [](AboutWindow &a) { QTest::keyClick(a.view, Qt::Key_Return); }},
        {"Enter", [](AboutWindow &a) { QTest::keyClick(a.view, Qt::Key_Enter); }},
        {"Escape", [](AboutWindow &a) { QTest::keyClick(a.view, Qt::Key_Escape); }},
        {"Fermer", [](AboutWindow &a) { a.find<QAbstractButton>("aboutCloseButton")->click(); }},
    };
    for (const auto &[name, close] : ways) {
        SCOPED_TRACE(name);
        AboutWindow about;
        QWidget other;
        other.show();
        other.activateWindow(); // another window is the active one: Fermer still closes About
        QSignalSpy help(about.view, &AboutView::helpRequested);
        close(about);
        EXPECT_FALSE(about.window.isVisible());
        EXPECT_TRUE(other.isVisible());
        EXPECT_EQ(help.count(), 0);
    }
}

TEST(AboutView, HelpButtonAsksForHelpAndStaysOpen)
{
    AboutWindow about;
    QSignalSpy help(about.view, &AboutView::helpRequested);
    about.find<QAbstractButton>("aboutHelpButton")->click();
    EXPECT_EQ(help.count(), 1);
    EXPECT_TRUE(about.window.isVisible());
}

TEST(AboutView, DrawsTheMarkWithoutAnApplicationIcon)
{
    const QIcon before = QApplication::windowIcon();
    QApplication::setWindowIcon(QIcon());
    EXPECT_TRUE(AboutIcon::drawsMark());
    {
        AboutWindow about;
        for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
            QVAppearance::setWidgetScheme(&about.window, scheme);
            viewsgallery::save(about.window, QStringLiteral("about"), scheme);
        }
        EXPECT_EQ(about.find("aboutIcon")->accessibleName(), QStringLiteral("Icône Ombrevalte"));
    }
    QPixmap red(64, 64);
    red.fill(Qt::red);
    QApplication::setWindowIcon(QIcon(red));
    EXPECT_FALSE(AboutIcon::drawsMark());
    {
        AboutWindow about;
        const QImage image = about.window.grab().toImage();
        QWidget *icon = about.find("aboutIcon");
        const QPoint centre = icon->mapTo(&about.window, icon->rect().center());
        EXPECT_EQ(image.pixelColor(centre), QColor(Qt::red));
        viewsgallery::save(about.window, QStringLiteral("about-with-icon"), QVColorScheme::light);
    }
    QApplication::setWindowIcon(before);
}

// Measured on what is painted: the two capsules are 9 apart, level, and the pair is centred in the
// window; the creator card's glass is exactly as wide as the feature grid, in both appearances.
TEST(AboutView, ButtonsAndCardLineUpOnTheirVisibleShapes)
{
    AboutWindow about;
    for (const QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        SCOPED_TRACE(int(scheme));
        QVAppearance::setWidgetScheme(&about.window, scheme);
        const QRect help = visibleshapes::solidShapeOf(about.window, *about.find("aboutHelpButton"));
        const QRect close = visibleshapes::faintShapeOf(about.window, *about.find("aboutCloseButton"));
        ASSERT_FALSE(help.isEmpty());
        ASSERT_FALSE(close.isEmpty());
        EXPECT_NEAR(close.left() - (help.right() + 1), 9, 1);
        EXPECT_NEAR(close.center().y(), help.center().y(), 1) << "level";
        EXPECT_NEAR((help.left() + close.right() + 1) / 2.0, about.window.width() / 2.0, 1) << "centred";

        auto *card = about.find<GlassPanel>("aboutCreatorCard");
        const QRectF glass = card->glassRect().translated(card->mapTo(&about.window, QPoint(0, 0)));
        QRect grid;
        for (QWidget *tile : about.view->findChildren<QWidget *>(QStringLiteral("aboutFeature")))
            grid |= QRect(tile->mapTo(&about.window, QPoint(0, 0)), tile->size());
        EXPECT_EQ(glass.left(), grid.left());
        EXPECT_EQ(glass.width(), grid.width()) << "as wide as the feature grid";
        EXPECT_EQ(grid.width(), 500);
    }
}
