#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/BrandBadge.h"
#include "design/GlassButtons.h"
#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVModifiers.h"
#include "design/QVPlainText.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QSet>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>

TEST(GlassProgressBar, ClampsItsFraction)
{
    const std::pair<double, double> cases[] = {{0.5, 0.5}, {0, 0},   {-0.2, 0},     {0.999, 0.999}, {1, 1},
                                               {1.5, 1},   {NAN, 0}, {INFINITY, 1}, {-INFINITY, 0}};
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_DOUBLE_EQ(GlassProgressBar::clampedFraction(value), expected);
    }
}

TEST(SectionLabel, ShowsItsTextUpperCased)
{
    EXPECT_EQ(SectionLabel(QStringLiteral("Réseau")).shownText(), QStringLiteral("RÉSEAU"));
    EXPECT_EQ(SectionLabel(QStringLiteral("Pourquoi cette estimation ?")).shownText(),
              QStringLiteral("POURQUOI CETTE ESTIMATION ?"));
}

TEST(GlassChip, ShowsACountBadgeEvenForZeroAndRunsItsAction)
{
    GlassChip::Content plain{QStringLiteral("Écrans"), QString(), std::nullopt, GlassChipStyle::normal,
                             QVTheme::cyan};
    GlassChip::Content zero = plain;
    zero.count = 0;
    EXPECT_GT(GlassChip::chipSize(zero).width(), GlassChip::chipSize(plain).width() + 10);

    GlassChip chip(zero);
    chip.resize(chip.sizeHint());
    QSignalSpy clicked(&chip, &QAbstractButton::clicked);
    QTest::mouseClick(&chip, Qt::LeftButton, {}, chip.rect().center());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(GlassSearchField, ClearButtonAppearsWithTextAndEmptiesIt)
{
    QWidget window;
    auto *field = new GlassSearchField(&window);
    field->setGeometry(0, 0, 206, 28);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    auto *clear = field->findChild<QAbstractButton *>(QStringLiteral("glassSearchFieldClear"));
    ASSERT_NE(clear, nullptr);
    EXPECT_FALSE(clear->isVisible());
    QSignalSpy changed(field, &GlassSearchField::textChanged);
    field->setText(QStringLiteral("tv"));
    EXPECT_TRUE(clear->isVisible());
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_EQ(field->text(), QString());
    EXPECT_FALSE(clear->isVisible());
    EXPECT_EQ(changed.count(), 2);
}

TEST(GlassSearchField, KeepsItsFocusedLookAfterTheFirstClick)
{
    QWidget window;
    auto *field = new GlassSearchField(&window);
    field->setGeometry(0, 0, 206, 28);
    auto *other = new QLineEdit(&window);
    other->setGeometry(0, 40, 100, 20);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    window.activateWindow();
    EXPECT_FALSE(field->isFocusedLook());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 14));
    EXPECT_TRUE(field->isFocusedLook());
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.focusWidget() == field->lineEdit(); }, 1000));
    other->setFocus();
    EXPECT_TRUE(field->isFocusedLook());
}

class FrozenClock : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
    }
    void TearDown() override
    {
        QVClock::instance().setReduceMotion(false);
        QVClock::instance().unfreeze();
    }
};

TEST_F(FrozenClock, PressedButtonsShrinkWithASpringAndBusyButtonsStillAct)
{
    QVTransition scale(1.0);
    scale.setTarget(0.965, QVTransition::Curve::spring, 0.28, 0.7);
    EXPECT_DOUBLE_EQ(scale.value(), 1.0);
    QVClock::instance().advance(100);
    EXPECT_LT(scale.value(), 1.0);
    QVClock::instance().advance(2000);
    EXPECT_NEAR(scale.value(), 0.965, 1e-6);
    EXPECT_FALSE(scale.isRunning());

    PrimaryActionButton button(QStringLiteral("Scanner"));
    button.setBusy(true);
    button.resize(button.sizeHint());
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(FrozenClock, BackdropGlowsStayAtTheirFirstOffsetsWhenMotionIsReduced)
{
    const auto offsets = AuroraBackground::glowOffsets(1000, 500, 0.0);
    EXPECT_EQ(offsets[0], QPointF(-100, -200));
    EXPECT_EQ(offsets[1], QPointF(330, -80));
    EXPECT_EQ(offsets[2], QPointF(-220, 210));

    QVClock::instance().setReduceMotion(true);
    AuroraBackground backdrop;
    backdrop.resize(200, 100);
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    backdrop.show();
    QVClock::instance().advance(11000);
    EXPECT_EQ(backdrop.drift(), 0.0);
    QVClock::instance().setReduceMotion(false);
    EXPECT_GT(backdrop.drift(), 0.4) << "half way through the 22 s glide";
}

// The glows drift a few points a second: the backdrop shows the drift only in steps that change a
// pixel visibly, and repaints only the squares the glows cover.
TEST_F(FrozenClock, BackdropShowsItsDriftInVisibleStepsOnly)
{
    const auto light = AuroraBackground::visibleSteps(1280, QVColorScheme::light);
    const auto dark = AuroraBackground::visibleSteps(1280, QVColorScheme::dark);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(dark[i], 0.5);
        EXPECT_GT(light[i], dark[i]) << "the light glows are fainter";
    }
    // The brightest glow (cyan in the dark appearance, 0.24 over 435 points) is shown moved every ~14.2
    // points, two levels of colour (its opacity is stored in 8 bits, hence the tolerance).
    EXPECT_NEAR(dark[0], 2.0 / (255 * 0.24 / (0.34 * 1280)), 4e-3);
    const QRectF window(0, 0, 1280, 840);
    EXPECT_EQ(AuroraBackground::glowSquare(window, 2, 0.0),
              QRectF(640 - 0.22 * 1280 - (0.26 * 1280 + 44), 420 + 0.42 * 840 - (0.26 * 1280 + 44),
                     2 * (0.26 * 1280 + 44), 2 * (0.26 * 1280 + 44))
                  .intersected(window));

    AuroraBackground backdrop;
    backdrop.resize(1280, 840);
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    backdrop.show();
    EXPECT_FALSE(backdrop.isDrifting()) << "a frozen clock plans no step";
    // At the start of the glide the glows barely move: 200 ms later nothing visible has changed.
    QVClock::instance().advance(200);
    EXPECT_EQ(backdrop.drift(), 0.0);
    QVClock::instance().advance(9800);
    EXPECT_DOUBLE_EQ(backdrop.drift(), AuroraBackground::driftAt(10.0));
    backdrop.hide();
    EXPECT_EQ(backdrop.drift(), 0.0);
}

// The backdrop keeps its pictures between drift steps and redraws a step only where the glows were and
// are: after a step, in both appearances, what it shows is the whole backdrop drawn afresh at the new
// drift (to a level of colour: the kept grid is blended as one picture).
TEST_F(FrozenClock, BackdropAfterADriftStepMatchesTheWholeBackdropDrawnAgain)
{
    // The grid and vignette of a small window are kept as a picture, a large one's drawn again at each
    // step.
    const QList<std::pair<QVColorScheme, QSize>> cases{{QVColorScheme::light, QSize(640, 420)},
                                                       {QVColorScheme::dark, QSize(640, 420)},
                                                       {QVColorScheme::dark, QSize(1800, 1200)}};
    for (const auto &[scheme, size] : cases) {
        AuroraBackground backdrop;
        QVAppearance::setWidgetScheme(&backdrop, scheme);
        backdrop.resize(size);
        backdrop.setAttribute(Qt::WA_DontShowOnScreen);
        backdrop.show();
        backdrop.grab(); // the pictures at the first drift
        QVClock::instance().advance(9000);
        ASSERT_GT(backdrop.drift(), 0.2);
        const QImage shown = backdrop.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QImage fresh(shown.size(), QImage::Format_RGB32);
        fresh.fill(Qt::black);
        {
            QPainter painter(&fresh);
            AuroraBackground::paint(painter, QRectF(fresh.rect()), backdrop.drift(), scheme);
        }
        int worst = 0;
        QPoint at;
        for (int y = 0; y < fresh.height(); ++y)
            for (int x = 0; x < fresh.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = fresh.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                if (d > worst) {
                    worst = d;
                    at = QPoint(x, y);
                }
            }
        EXPECT_LE(worst, 1) << (scheme == QVColorScheme::dark ? "dark " : "light ") << size.width() << " at "
                            << at.x() << "," << at.y();
    }
}

TEST(AuroraBackground, PlansItsNextStepOnlyWhileShownAndMoving)
{
    AuroraBackground backdrop;
    backdrop.resize(1280, 840);
    backdrop.setAttribute(Qt::WA_DontShowOnScreen);
    EXPECT_FALSE(backdrop.isDrifting());
    backdrop.show();
    EXPECT_TRUE(backdrop.isDrifting());
    QVClock::instance().setReduceMotion(true);
    EXPECT_FALSE(backdrop.isDrifting());
    QVClock::instance().setReduceMotion(false);
    EXPECT_TRUE(backdrop.isDrifting());
    backdrop.hide();
    EXPECT_FALSE(backdrop.isDrifting());
}

TEST(AuroraBackground, DriftGlidesBothWaysOverTwentyTwoSeconds)
{
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(0), 0.0);
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(11), 0.5);
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(22), 1.0);
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(33), 0.5);
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(44), 0.0);
    EXPECT_DOUBLE_EQ(AuroraBackground::driftAt(NAN), 0.0);
}

TEST(AuroraBackground, GridLinesEveryFortySixPointsFromTheTopLeft)
{
    EXPECT_EQ(AuroraBackground::gridLines(460).size(), 11);
    EXPECT_EQ(AuroraBackground::gridLines(460).back(), 460.0);
    EXPECT_EQ(AuroraBackground::gridLines(459).size(), 10);
    EXPECT_EQ(AuroraBackground::gridLines(0).size(), 1);
}

TEST(AppMark, KeepsItsMinimumStrokesAndPlacesTheDotAtTheArcsEnd)
{
    const AppMark::Geometry small{10};
    EXPECT_DOUBLE_EQ(small.arcWidth(), 1.4);
    EXPECT_DOUBLE_EQ(small.dotDiameter(), 2.4);
    const AppMark::Geometry big{92};
    EXPECT_NEAR(big.arcWidth(), 10.58, 1e-9);
    EXPECT_NEAR(big.dotDiameter(), 9.66, 1e-9);
    EXPECT_NEAR(big.gaugeRadius * big.size, 30.82, 1e-9);
    EXPECT_NEAR(big.boltSize().width(), 31.28, 1e-9);
    EXPECT_NEAR(big.boltSize().height(), 40.48, 1e-9);
    const QPointF dot = big.dotOffset() / (big.gaugeRadius * big.size);
    EXPECT_NEAR(dot.x(), 0.536, 1e-3);
    EXPECT_NEAR(dot.y(), -0.844, 1e-3);
    const QPainterPath bolt = AppMark::boltPath(QRectF(0, 0, 100, 200));
    EXPECT_EQ(bolt.elementAt(0).x, 60.0);
    EXPECT_EQ(bolt.elementAt(3).y, 200.0);
}

namespace {

Brand brand(const QString &name, std::optional<QString> slug)
{
    return Brand{name.toLower(), name, std::move(slug), AdaptiveColor::opaque(0x333333, 0xDDDDDD), {}};
}

void writePng(const QString &path)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(path, "PNG"));
}

} // namespace

TEST(BrandLogoStore, FindsLogosInBrandsThenAtTheRootAndRemembersMisses)
{
    QTemporaryDir root;
    ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("Brands")));
    writePng(root.path() + QStringLiteral("/Brands/sonos.png"));
    writePng(root.path() + QStringLiteral("/hue.png"));
    QFile broken(root.path() + QStringLiteral("/Brands/epson.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    BrandLogoStore store({root.path() + QStringLiteral("/Brands"), root.path()});
    EXPECT_TRUE(store.image(brand(QStringLiteral("Sonos"), QStringLiteral("sonos"))));
    EXPECT_TRUE(store.image(brand(QStringLiteral("Philips Hue"), QStringLiteral("hue")))) << "root only";
    EXPECT_FALSE(store.image(brand(QStringLiteral("Epson"), QStringLiteral("epson")))) << "undecodable";
    EXPECT_FALSE(store.image(brand(QStringLiteral("Roku"), std::nullopt))) << "no slug";
    EXPECT_FALSE(store.image(brand(QStringLiteral("Evil"), QStringLiteral("../hue"))))
        << "stays in its folders";

    // A miss is remembered: a logo that appears later is not looked for again.
    writePng(root.path() + QStringLiteral("/Brands/epson.png"));
    EXPECT_FALSE(store.image(brand(QStringLiteral("Epson"), QStringLiteral("epson"))));
    BrandLogoStore fresh({root.path() + QStringLiteral("/Brands"), root.path()});
    EXPECT_TRUE(fresh.image(brand(QStringLiteral("Epson"), QStringLiteral("epson"))));
}

TEST(BrandBadge, PicksLogoMonogramOrCategoryWithItsTexts)
{
    QTemporaryDir root;
    writePng(root.path() + QStringLiteral("/sonos.png"));
    BrandLogoStore store({root.path()});

    BrandBadge logo(brand(QStringLiteral("Sonos"), QStringLiteral("sonos")), DeviceCategory::speaker, 30,
                    nullptr, &store);
    EXPECT_EQ(logo.form(), BrandBadge::Form::logo);
    EXPECT_EQ(logo.toolTip(), QStringLiteral("Marque : Sonos"));
    EXPECT_EQ(logo.accessibleName(), QStringLiteral("Marque Sonos"));

    BrandBadge monogram(brand(QStringLiteral("freebox"), QStringLiteral("freebox")), DeviceCategory::router,
                        30, nullptr, &store);
    EXPECT_EQ(monogram.form(), BrandBadge::Form::monogram);

    BrandBadge none(std::nullopt, DeviceCategory::printer, 30, nullptr, &store);
    EXPECT_EQ(none.form(), BrandBadge::Form::category);
    EXPECT_EQ(none.toolTip(), QStringLiteral("Marque non identifiée"));
    EXPECT_EQ(none.accessibleName(), QStringLiteral("Marque non identifiée"));

    const std::pair<QString, QString> monograms[] = {
        {QStringLiteral("freebox"), QStringLiteral("F")},
        {QString(), QStringLiteral("?")},
        {QStringLiteral("élan"), QStringLiteral("É")},
        {QStringLiteral("e\u0301lan"), QStringLiteral("E\u0301")}, // one character of two code points
        {QStringLiteral("🇫🇷 Box"), QStringLiteral("🇫🇷")},
    };
    for (const auto &[name, expected] : monograms) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(BrandBadge::monogram(name), expected);
    }
}

TEST(BrandBadge, EveryBrandOfTheCatalogueShowsItsMonogramWithoutLogos)
{
    BrandLogoStore store{QStringList()}; // no logo ships with the application
    ASSERT_FALSE(BrandCatalog::all().isEmpty());
    for (const Brand &b : BrandCatalog::all()) {
        SCOPED_TRACE(b.name.toStdString());
        BrandBadge badge(b, DeviceCategory::unknown, 30, nullptr, &store);
        EXPECT_EQ(badge.form(), BrandBadge::Form::monogram);
        EXPECT_NE(BrandBadge::monogram(b.name), QStringLiteral("?"));
        EXPECT_EQ(badge.toolTip(), QStringLiteral("Marque : ") + b.name);
    }
}

// A logo whose ink is much wider than tall is a wordmark: unreadable at badge size, so the badge
// shows the monogram. Decided on the ink's box, not the picture's (logos come on square canvases).
TEST(BrandLogoStore, WordmarksGiveWayToTheMonogram)
{
    QTemporaryDir root;
    const auto ink = [&root](const char *slug, QSize canvas, QRect mark) {
        QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.fillRect(mark, Qt::black);
        painter.end();
        ASSERT_TRUE(
            image.save(root.path() + QLatin1Char('/') + QLatin1String(slug) + QStringLiteral(".png"), "PNG"));
    };
    ink("round", QSize(96, 96), QRect(8, 8, 80, 80));
    ink("tall", QSize(96, 96), QRect(30, 4, 36, 88));
    ink("wide", QSize(96, 96), QRect(0, 36, 96, 24)); // 4 : 1 on a square canvas
    ink("edge", QSize(96, 96), QRect(0, 28, 86, 50)); // 1.72 : 1, under the threshold
    ink("over", QSize(96, 96), QRect(0, 30, 96, 50)); // 1.92 : 1, over it
    ink("blank", QSize(96, 96), QRect());
    BrandLogoStore store({root.path()});
    const struct {
        const char *slug;
        bool logo;
    } cases[] = {{"round", true}, {"tall", true}, {"wide", false}, {"edge", true}, {"over", false}};
    for (const auto &[slug, logo] : cases) {
        SCOPED_TRACE(slug);
        EXPECT_EQ(store.image(brand(QString::fromLatin1(slug), QString::fromLatin1(slug))).has_value(), logo);
        BrandBadge badge(brand(QString::fromLatin1(slug), QString::fromLatin1(slug)), DeviceCategory::speaker,
                         30, nullptr, &store);
        EXPECT_EQ(badge.form(), logo ? BrandBadge::Form::logo : BrandBadge::Form::monogram);
    }
    QImage clear(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::transparent);
    EXPECT_DOUBLE_EQ(BrandLogoStore::inkAspect(clear), 0.0);

    // The logos this build ships: exactly the wordmarks give way.
    const QString shipped = QStringLiteral(OMBREVALTE_RENDERED_BRANDS_DIR);
    if (!QFileInfo::exists(shipped + QStringLiteral("/samsung.png")))
        GTEST_SKIP()
            << "built without the logo set (no third_party/simple-icons, which scripts/setup.sh fetches)";
    BrandLogoStore real({shipped});
    const QSet<QString> wordmarks{
        QStringLiteral("samsung"), QStringLiteral("sonos"),   QStringLiteral("sony"),
        QStringLiteral("asus"),    QStringLiteral("netgear"), QStringLiteral("epson"),
        QStringLiteral("lenovo"),  QStringLiteral("roku"),    QStringLiteral("synology"),
        QStringLiteral("intel"),   QStringLiteral("lg"),      QStringLiteral("philipshue")};
    for (const Brand &b : BrandCatalog::all()) {
        if (!b.slug || !QFileInfo::exists(shipped + QLatin1Char('/') + *b.slug + QStringLiteral(".png")))
            continue; // brands without a logo have no name to look for
        SCOPED_TRACE(b.slug->toStdString());
        QImage picture(shipped + QLatin1Char('/') + *b.slug + QStringLiteral(".png"));
        RecordProperty(b.slug->toStdString(),
                       QString::number(BrandLogoStore::inkAspect(picture), 'f', 2).toStdString());
        EXPECT_EQ(!real.image(b).has_value(), wordmarks.contains(*b.slug));
    }
}

TEST(Modifiers, ForegroundAndTintFollowTheAppearanceWhereTheWidgetIs)
{
    QWidget window;
    auto *label = new QLabel(QStringLiteral("Réseau"), &window);
    auto *slider = new QSlider(Qt::Horizontal, &window);
    qvForeground(label, QVTheme::cyan);
    qvTint(slider, QVTheme::amber);
    QVAppearance::setWidgetScheme(&window, QVColorScheme::light);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QVTheme::cyan.resolve(QVColorScheme::light));
    EXPECT_EQ(slider->palette().color(QPalette::Highlight), QVTheme::amber.resolve(QVColorScheme::light));
    QVAppearance::setWidgetScheme(&window, QVColorScheme::dark);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QVTheme::cyan.resolve(QVColorScheme::dark));
    EXPECT_EQ(slider->palette().color(QPalette::Highlight), QVTheme::amber.resolve(QVColorScheme::dark));

    qvForeground(label, QVTheme::coral); // a second call replaces the first
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QVTheme::coral.resolve(QVColorScheme::dark));
    QVAppearance::setWidgetScheme(&window, QVColorScheme::light);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QVTheme::coral.resolve(QVColorScheme::light));
}

TEST(Modifiers, ScrollAreasLoseTheirIndicatorsAndBackground)
{
    QScrollArea area;
    qvHideScrollIndicators(&area);
    qvHideScrollBackground(&area);
    EXPECT_EQ(area.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(area.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(area.viewport()->autoFillBackground());
    EXPECT_EQ(area.frameShape(), QFrame::NoFrame);

    QLabel text(QStringLiteral("Réponse"));
    qvTextSelection(&text);
    EXPECT_TRUE(text.textInteractionFlags() & Qt::TextSelectableByMouse);
}

// Outside text in a tool tip reads exactly as it came: markup, entities, "%1" and spacing included.
TEST(PlainToolTip, ShowsOutsideTextLiterally)
{
    const QString texts[] = {QStringLiteral("<b>Salon</b> & <i>TV</i>"), QStringLiteral("%1 %2"),
                             QStringLiteral("a  b &amp; c"), QStringLiteral("<img src=x>")};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString tip = QVPlainText::toolTip(text);
        EXPECT_TRUE(Qt::mightBeRichText(tip));
        QTextDocument document;
        document.setHtml(tip);
        EXPECT_EQ(document.toPlainText(), text);
    }
    EXPECT_TRUE(QVPlainText::toolTip(QString()).isEmpty());
}
