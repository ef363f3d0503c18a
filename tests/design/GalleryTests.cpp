// Renders every component offscreen in both appearances into PNGs under the
// build folder (design-gallery/), and checks pixels that prove the appearance
// and the tints reach the paint.
#include "design/AppMark.h"
#include "design/AuroraBackground.h"
#include "design/BrandBadge.h"
#include "design/GlassButtons.h"
#include "design/GlassChip.h"
#include "design/GlassFields.h"
#include "design/GlassPanel.h"
#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString galleryDir()
{
    const QString dir = QStringLiteral(OMBREVALTE_GALLERY_DIR);
    QDir().mkpath(dir);
    return dir;
}

const char *schemeName(QVColorScheme s)
{
    return s == QVColorScheme::dark ? "dark" : "light";
}

int luminance(QRgb p)
{
    return (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114) / 1000;
}

// A stage: the backdrop with components placed on it at fixed spots.
struct Stage {
    QWidget host;
    AuroraBackground *backdrop;
    GlassPanel *panel;
    GlassPanel *tintedPanel;
    PrimaryActionButton *primary;
    PrimaryActionButton *busy;
    GlassIconButton *icon;
    GlassChip *normalChip;
    GlassChip *selectedChip;
    GlassSearchField *search;
    GlassProgressBar *half;
    GlassProgressBar *negative;
    GlassProgressBar *over;
    SectionLabel *section;
    BrandBadge *logoBadge;
    BrandBadge *monogramBadge;
    BrandBadge *categoryBadge;
    GlassBackground *pill;
    GlassSearchField *focusedSearch;
    AppMark *bigMark;
    AppMark *smallMark;

    explicit Stage(BrandLogoStore *store)
    {
        host.resize(980, 640);
        backdrop = new AuroraBackground(&host);
        backdrop->setGeometry(host.rect());

        panel = new GlassPanel(GlassPanel::Style{22, std::nullopt, false}, &host);
        panel->setGeometry(20, 20, 400, 300);
        tintedPanel = new GlassPanel(GlassPanel::Style{22, QVTheme::coral, true}, &host);
        tintedPanel->setGeometry(460, 20, 400, 300);

        auto *title = new QVLabel(QStringLiteral("Consommation estimée"), panel);
        title->setFont(QVFonts::font(15, QVFonts::Weight::semibold));
        title->setForeground(QVTheme::textPrimary);
        title->resize(title->sizeHint());
        title->move(18, 16);
        section = new SectionLabel(QStringLiteral("Réseau"), QStringLiteral("network"), panel);
        section->move(18, 52);
        section->resize(section->sizeHint());

        primary = new PrimaryActionButton(QStringLiteral("Scanner le réseau"), &host);
        primary->setSymbol(QStringLiteral("dot.radiowaves.left.and.right"), 11);
        primary->setStyle({false, QVTheme::cyan, std::nullopt});
        primary->resize(primary->sizeHint());
        primary->move(20, 340);
        busy = new PrimaryActionButton(QStringLiteral("Scan en cours…"), &host);
        busy->setStyle({true, QVTheme::cyan, std::nullopt});
        busy->resize(busy->sizeHint());
        busy->move(250, 340);
        icon = new GlassIconButton(QStringLiteral("xmark"), &host);
        icon->move(470, 360);

        normalChip = new GlassChip(
            {QStringLiteral("Écrans"), QStringLiteral("display"), 3, GlassChipStyle::normal, QVTheme::cyan},
            &host);
        normalChip->resize(normalChip->sizeHint());
        normalChip->move(530, 362);
        selectedChip = new GlassChip({QStringLiteral("Maison"), QStringLiteral("house.fill"), 0,
                                      GlassChipStyle::selected, QVTheme::mint},
                                     &host);
        selectedChip->resize(selectedChip->sizeHint());
        selectedChip->move(660, 362);

        search = new GlassSearchField(&host);
        search->setGeometry(20, 440, 206, 28);
        half = new GlassProgressBar(0.5, QVTheme::amber, 6, &host);
        half->setGeometry(260, 440, 200, 6);
        negative = new GlassProgressBar(-0.2, QVTheme::amber, 6, &host);
        negative->setGeometry(260, 456, 200, 6);
        over = new GlassProgressBar(1.5, QVTheme::mint, 6, &host);
        over->setGeometry(260, 472, 200, 6);

        Brand sonos{QStringLiteral("sonos"),
                    QStringLiteral("Sonos"),
                    QStringLiteral("sonos"),
                    AdaptiveColor::opaque(0x333333, 0xEEEEEE),
                    {}};
        Brand freebox{QStringLiteral("freebox"),
                      QStringLiteral("freebox"),
                      std::nullopt,
                      AdaptiveColor::opaque(0xC93F34, 0xFF6B5E),
                      {}};
        logoBadge = new BrandBadge(sonos, DeviceCategory::speaker, 40, &host, store);
        logoBadge->move(500, 430);
        monogramBadge = new BrandBadge(freebox, DeviceCategory::router, 40, &host, store);
        monogramBadge->move(560, 430);
        categoryBadge = new BrandBadge(std::nullopt, DeviceCategory::printer, 40, &host, store);
        categoryBadge->move(620, 430);

        pill = new GlassBackground(GlassBackground::Shape::capsule, &host);
        pill->setGeometry(20, 500, 220, 30);
        auto *pillText = new QVLabel(QStringLiteral("Ombrevalte"), pill);
        pillText->setFont(QVFonts::font(14, QVFonts::Weight::bold, QVFonts::Design::rounded));
        pillText->setForegroundGradient({{0.0, QVTheme::cyan}, {1.0, QVTheme::violet}});
        pillText->setGeometry(16, 0, 200, 30);
        focusedSearch = new GlassSearchField(&host);
        focusedSearch->setGeometry(260, 500, 206, 28);
        focusedSearch->setText(QStringLiteral("imprimante"));
        QTest::mouseClick(focusedSearch, Qt::LeftButton, {}, QPoint(5, 14));

        bigMark = new AppMark(92, &host);
        bigMark->move(QPoint(700, 400) - bigMark->markRect().topLeft().toPoint());
        smallMark = new AppMark(34, &host);
        smallMark->move(QPoint(830, 430) - smallMark->markRect().topLeft().toPoint());
        const std::pair<QWidget *, const char *> names[] = {{panel, "panel"},
                                                            {tintedPanel, "panel-tinted-elevated"},
                                                            {primary, "button-primary"},
                                                            {busy, "button-primary-busy"},
                                                            {icon, "button-icon"},
                                                            {normalChip, "chip-normal"},
                                                            {selectedChip, "chip-selected"},
                                                            {search, "search-field"},
                                                            {half, "progress-half"},
                                                            {section, "section-label"},
                                                            {logoBadge, "badge-logo"},
                                                            {monogramBadge, "badge-monogram"},
                                                            {categoryBadge, "badge-category"},
                                                            {bigMark, "mark-92"},
                                                            {pill, "glass-pill-gradient-text"},
                                                            {focusedSearch, "search-field-focused"},
                                                            {backdrop, "backdrop"}};
        for (const auto &[widget, name] : names)
            widget->setObjectName(QString::fromLatin1(name));
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.show();
    }

    QImage render(QVColorScheme scheme)
    {
        QVAppearance::setWidgetScheme(&host, scheme);
        return host.grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
};

QString writeLogo(const QTemporaryDir &dir)
{
    // A solid disc with a hole: the badge draws its shape in the primary ink.
    QImage logo(64, 64, QImage::Format_ARGB32_Premultiplied);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::red);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(4, 4, 56, 56));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.drawEllipse(QRectF(24, 24, 16, 16));
    p.end();
    const QString path = dir.path() + QStringLiteral("/sonos.png");
    logo.save(path, "PNG");
    return path;
}

} // namespace

class Gallery : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVClock::instance().freeze(QDateTime(QDate(2026, 12, 16), QTime(10, 0), Qt::UTC));
        ASSERT_TRUE(QVFonts::load().missing.isEmpty()) << QVFonts::load().missing.join(u' ').toStdString();
    }
    void TearDown() override { QVClock::instance().unfreeze(); }
};

TEST_F(Gallery, EveryComponentRendersInBothAppearances)
{
    QTemporaryDir logos;
    ASSERT_TRUE(logos.isValid());
    writeLogo(logos);
    BrandLogoStore store({logos.path()});
    Stage stage(&store);
    ASSERT_EQ(stage.logoBadge->form(), BrandBadge::Form::logo);
    ASSERT_EQ(stage.monogramBadge->form(), BrandBadge::Form::monogram);
    ASSERT_EQ(stage.categoryBadge->form(), BrandBadge::Form::category);

    QImage shots[2];
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QImage &shot = shots[int(scheme)];
        shot = stage.render(scheme);
        const QString name =
            galleryDir() + QStringLiteral("/gallery-%1.png").arg(QLatin1String(schemeName(scheme)));
        ASSERT_TRUE(shot.save(name, "PNG")) << name.toStdString();
        for (QWidget *w : std::initializer_list<QWidget *>{
                 stage.panel, stage.tintedPanel, stage.primary, stage.busy, stage.icon, stage.normalChip,
                 stage.selectedChip, stage.search, stage.half, stage.section, stage.logoBadge,
                 stage.monogramBadge, stage.categoryBadge, stage.bigMark, stage.pill, stage.focusedSearch}) {
            const QString file =
                galleryDir() +
                QStringLiteral("/%1-%2.png").arg(w->objectName(), QLatin1String(schemeName(scheme)));
            shot.copy(w->geometry().translated(w->parentWidget() == &stage.host ? QPoint()
                                                                                : w->parentWidget()->pos()))
                .save(file, "PNG");
        }
    }
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        // The backdrop alone, as every window shows it behind its content.
        QImage backdrop(460, 300, QImage::Format_RGB32);
        QPainter painter(&backdrop);
        AuroraBackground::paint(painter, QRectF(backdrop.rect()), 0.0, scheme);
        painter.end();
        backdrop.save(
            galleryDir() + QStringLiteral("/backdrop-%1.png").arg(QLatin1String(schemeName(scheme))), "PNG");
    }
    const QImage &light = shots[int(QVColorScheme::light)];
    const QImage &dark = shots[int(QVColorScheme::dark)];

    {
        SCOPED_TRACE("backdrop follows the appearance");
        EXPECT_GT(luminance(light.pixel(950, 620)), 190);
        EXPECT_LT(luminance(dark.pixel(950, 620)), 40);
    }
    {
        SCOPED_TRACE("a tinted panel glows with its tint from its top-left corner");
        for (const QImage *shot : {&light, &dark}) {
            const QRgb plain = shot->pixel(40, 40);   // untinted panel, near its top-left corner
            const QRgb tinted = shot->pixel(480, 40); // coral panel, same spot
            EXPECT_GT(qRed(tinted) - qBlue(tinted), qRed(plain) - qBlue(plain) + 6);
        }
    }
    {
        SCOPED_TRACE("a selected chip is filled with its tint, resolved per appearance");
        const QPoint spot =
            stage.selectedChip->geometry().topLeft() + QPoint(6, stage.selectedChip->height() / 2);
        const QColor lightMint = QVTheme::mint.resolve(QVColorScheme::light);
        const QColor darkMint = QVTheme::mint.resolve(QVColorScheme::dark);
        EXPECT_NEAR(qGreen(light.pixel(spot)), lightMint.green(), 24);
        EXPECT_NEAR(qGreen(dark.pixel(spot)), darkMint.green(), 24);
        EXPECT_GT(qGreen(dark.pixel(spot)), qGreen(light.pixel(spot)) + 40);
    }
    {
        SCOPED_TRACE("a focused search field has a cyan border");
        const QPoint top =
            stage.focusedSearch->geometry().topLeft() + QPoint(stage.focusedSearch->width() / 2, 0);
        const QPoint restTop = stage.search->geometry().topLeft() + QPoint(stage.search->width() / 2, 0);
        for (const QImage *shot : {&light, &dark})
            EXPECT_GT(qBlue(shot->pixel(top)) - qRed(shot->pixel(top)),
                      qBlue(shot->pixel(restTop)) - qRed(shot->pixel(restTop)) + 10);
    }
    {
        SCOPED_TRACE("progress bars fill the clamped fraction");
        for (const QImage *shot : {&light, &dark}) {
            const QRgb filled = shot->pixel(260 + 60, 443);
            const QRgb empty = shot->pixel(260 + 160, 443);
            EXPECT_GT(qRed(filled) - qBlue(filled), qRed(empty) - qBlue(empty) + 30)
                << "amber fill up to the half";
            EXPECT_LT(std::abs((qRed(shot->pixel(260 + 100, 459)) - qBlue(shot->pixel(260 + 100, 459)))), 40)
                << "no fill below 0";
            EXPECT_GT(qGreen(shot->pixel(260 + 190, 475)), qRed(shot->pixel(260 + 190, 475)) + 30)
                << "full mint above 1";
        }
    }
    {
        SCOPED_TRACE("the application mark keeps its own colours in both appearances");
        const QPointF tileCorner =
            stage.bigMark->mapTo(&stage.host, stage.bigMark->markRect().topLeft() + QPointF(8, 84));
        for (const QImage *shot : {&light, &dark})
            EXPECT_LT(luminance(shot->pixel(tileCorner.toPoint())), 70);
        const QPointF centre = stage.bigMark->mapTo(&stage.host, stage.bigMark->markRect().center());
        EXPECT_GT(luminance(light.pixel(centre.toPoint())), 200) << "white bolt";
        EXPECT_EQ(light.pixel(tileCorner.toPoint()), dark.pixel(tileCorner.toPoint()));
    }
    {
        SCOPED_TRACE("a badge without brand shows its category symbol in the category tint");
        const QRect badge = stage.categoryBadge->geometry();
        int tinted = 0;
        const QColor tint =
            QVColor(DeviceCategory(DeviceCategory::printer).tint()).resolve(QVColorScheme::dark);
        for (int y = badge.top() + 8; y < badge.bottom() - 8; ++y)
            for (int x = badge.left() + 8; x < badge.right() - 8; ++x)
                if (std::abs(qRed(dark.pixel(x, y)) - tint.red()) < 40 &&
                    std::abs(qBlue(dark.pixel(x, y)) - tint.blue()) < 40)
                    ++tinted;
        EXPECT_GT(tinted, 20);
    }
}
