#include "views/help/FAQArtwork.h"
#include "views/help/scenes/FAQScenes.h"

#include "ViewsGallery.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVTheme.h"

#include <QAccessible>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

using Kind = FAQArtwork::Kind;

namespace {

QImage render(Kind kind, const QSizeF &size, QVColorScheme scheme, double margin = 0)
{
    QImage image(QSize(int(std::ceil(size.width() + 2 * margin)), int(std::ceil(size.height() + 2 * margin))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    FAQArtwork::paint(painter, QRectF(QPointF(margin, margin), size), kind, scheme);
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

const std::pair<Kind, const char *> names[] = {
    {Kind::scan, "scan"},
    {Kind::wifi, "wifi"},
    {Kind::mac, "mac"},
    {Kind::rename, "rename"},
    {Kind::appearance, "appearance"},
    {Kind::annual, "annual"},
    {Kind::privacy, "privacy"},
    {Kind::estimate, "estimate"},
    {Kind::identify, "identify"},
    {Kind::networks, "networks"},
    {Kind::creator, "creator"},
    {Kind::mark, "mark"},
    {Kind::update, "update"},
};

// Every pixel the rounded card touches, however faintly.
QImage cardMask(const QSizeF &size, double margin)
{
    QImage mask(QSize(int(std::ceil(size.width() + 2 * margin)), int(std::ceil(size.height() + 2 * margin))),
                QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::black);
    painter.drawPath(FAQArtwork::cardShape(QRectF(QPointF(margin, margin), size)));
    return mask;
}

} // namespace

TEST(FAQArtworkKind, NamesConvertBothWaysInDeclarationOrder)
{
    const auto &all = FAQArtwork::allCases();
    ASSERT_EQ(all.size(), std::size(names));
    for (size_t i = 0; i < all.size(); ++i) {
        const auto &[kind, name] = names[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(all[i], kind);
        EXPECT_EQ(FAQArtwork::rawValue(kind), QLatin1String(name));
        EXPECT_EQ(FAQArtwork::fromRawValue(QLatin1String(name)), kind);
        EXPECT_EQ(qHash(kind, 7), qHash(QString::fromLatin1(name), 7));
    }
    QSet<Kind> distinct(all.begin(), all.end());
    EXPECT_EQ(distinct.size(), 13);
}

TEST(FAQArtworkKind, OtherWordsGiveNoKind)
{
    for (const char *word :
         {"Scan", "SCAN", "", " scan", "scan ", "wi-fi", "Wifi", "radar", "updates", "faq"}) {
        SCOPED_TRACE(word);
        EXPECT_FALSE(FAQArtwork::fromRawValue(QString::fromUtf8(word)).has_value());
    }
}

TEST(FAQArtwork, TintsFollowTheKindAndTheAppearance)
{
    const std::pair<Kind, QVColor> tints[] = {
        {Kind::scan, QVTheme::cyan},       {Kind::wifi, QVTheme::mint},
        {Kind::rename, QVTheme::violet},   {Kind::appearance, QVTheme::amber},
        {Kind::annual, QVTheme::mint},     {Kind::privacy, QVTheme::mint},
        {Kind::estimate, QVTheme::amber},  {Kind::identify, QVTheme::cyan},
        {Kind::networks, QVTheme::violet}, {Kind::creator, QVTheme::violet},
        {Kind::mark, QVTheme::cyan},       {Kind::update, QVTheme::cyan},
    };
    for (const auto &[kind, colour] : tints)
        EXPECT_EQ(FAQArtwork::tint(kind), colour) << FAQArtwork::rawValue(kind).toStdString();
    EXPECT_EQ(FAQArtwork::tint(Kind::mac).resolve(QVColorScheme::light), QColor(0x2C6FBF));
    EXPECT_EQ(FAQArtwork::tint(Kind::mac).resolve(QVColorScheme::dark), QColor(0x7EB6FF));
}

TEST(FAQArtwork, CornersFollowTheHeightOnly)
{
    EXPECT_NEAR(FAQArtwork::cornerRadius(QSizeF(122, 84)), 14.28, 1e-9);
    EXPECT_NEAR(FAQArtwork::cornerRadius(QSizeF(158, 102)), 17.34, 1e-9);
    EXPECT_DOUBLE_EQ(FAQArtwork::cornerRadius(QSizeF(60, 84)), FAQArtwork::cornerRadius(QSizeF(400, 84)));
}

// Near the top-leading corner the wash is the kind's tint at 20 %; the far corner is the neutral control
// fill.
TEST(FAQArtwork, MacCardIsWashedWithItsBlueInEachAppearance)
{
    for (auto [scheme, rgb] : {std::pair{QVColorScheme::light, QColor(0x2C6FBF)},
                               std::pair{QVColorScheme::dark, QColor(0x7EB6FF)}}) {
        const QImage image = render(Kind::mac, QSizeF(122, 84), scheme);
        const QColor wash = image.pixelColor(14, 4);
        EXPECT_NEAR(wash.alpha(), 0.2 * 255 * 0.95 + 0.055 * 255 * 0.05, 6);
        EXPECT_NEAR(wash.red(), rgb.red(), 24);
        EXPECT_NEAR(wash.green(), rgb.green(), 24);
        EXPECT_NEAR(wash.blue(), rgb.blue(), 24);
    }
}

TEST(FAQArtwork, FollowsItsWindowsAppearanceWhileShown)
{
    QWidget window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto *card = new FAQArtwork(Kind::mac, &window);
    card->setGeometry(0, 0, 122, 84);
    window.resize(122, 84);
    QVAppearance::setWidgetScheme(&window, QVColorScheme::light);
    window.show();
    const QColor light = card->grab().toImage().pixelColor(14, 4);
    QVAppearance::setWidgetScheme(&window, QVColorScheme::dark);
    const QColor dark = card->grab().toImage().pixelColor(14, 4);
    EXPECT_GT(dark.red(), light.red() + 30) << "the dark wash is the lighter blue #7EB6FF";
    EXPECT_EQ(card->kind(), Kind::mac);
}

TEST(FAQArtwork, IsHiddenFromAssistiveTechnologies)
{
    FAQArtwork card(Kind::scan);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&card);
    ASSERT_NE(iface, nullptr);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_FALSE(iface->state().focusable);
    EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(iface->childCount(), 0);
    EXPECT_EQ(card.focusPolicy(), Qt::NoFocus);
}

// Each kind draws its own scene over the wash, and the scene follows the appearance.
TEST(FAQArtwork, EveryKindDrawsItsSceneInBothAppearances)
{
    ASSERT_TRUE(QVFonts::load().missing.isEmpty());
    auto scene = [](Kind kind, QVColorScheme scheme) {
        QImage image(QSize(122, 84), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        FAQScenes::paint(painter, QRectF(0, 0, 122, 84), kind, scheme);
        return image;
    };
    QSet<QByteArray> distinct;
    for (Kind kind : FAQArtwork::allCases()) {
        SCOPED_TRACE(FAQArtwork::rawValue(kind).toStdString());
        const QImage light = scene(kind, QVColorScheme::light);
        const QImage dark = scene(kind, QVColorScheme::dark);
        int inked = 0;
        for (int y = 0; y < light.height(); ++y)
            for (int x = 0; x < light.width(); ++x)
                inked += qAlpha(light.pixel(x, y)) > 40;
        EXPECT_GT(inked, 150);
        EXPECT_NE(light, dark);
        distinct.insert(
            QByteArray(reinterpret_cast<const char *>(light.constBits()), int(light.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), 13) << "two kinds draw the same picture";
}

// Every kind at the help window's sizes, a tiny card and a large one: nothing reaches past the rounded
// corners.
TEST(FAQArtwork, NothingIsDrawnOutsideTheRoundedCard)
{
    ASSERT_TRUE(QVFonts::load().missing.isEmpty());
    const QSizeF sizes[] = {{122, 84}, {158, 102}, {24, 16}, {520, 360}};
    constexpr double margin = 12;
    for (const QSizeF &size : sizes) {
        for (Kind kind : FAQArtwork::allCases()) {
            for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
                SCOPED_TRACE(FAQArtwork::rawValue(kind).toStdString() + " " +
                             std::to_string(int(size.width())));
                const QImage image = render(kind, size, scheme, margin);
                const QImage card = cardMask(size, margin);
                int outside = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        if (qAlpha(card.pixel(x, y)) == 0 && qAlpha(image.pixel(x, y)) != 0)
                            ++outside;
                EXPECT_EQ(outside, 0);
                EXPECT_GT(
                    qAlpha(image.pixel(int(margin + size.width() / 2), int(margin + size.height() / 2))), 0);
            }
        }
    }
}

// The gallery: each kind in both appearances at the answer size, the hero size and a large card.
TEST(FAQArtwork, Gallery)
{
    const QSizeF sizes[] = {{122, 84}, {158, 102}, {366, 252}};
    for (Kind kind : FAQArtwork::allCases())
        for (const QSizeF &size : sizes)
            for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
                constexpr int pad = 10;
                QImage image(QSize(int(size.width()) + 2 * pad, int(size.height()) + 2 * pad) * 2,
                             QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(2);
                image.fill(QVTheme::backgroundTop.resolve(scheme));
                QPainter painter(&image);
                FAQArtwork::paint(painter, QRectF(QPointF(pad, pad), size), kind, scheme);
                painter.end();
                const QString name = QStringLiteral("faq-artwork-%1-%2x%3")
                                         .arg(FAQArtwork::rawValue(kind))
                                         .arg(int(size.width()))
                                         .arg(int(size.height()));
                EXPECT_FALSE(viewsgallery::save(image, name, scheme).isEmpty()) << name.toStdString();
            }
}
