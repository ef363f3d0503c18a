#include "design/CapsuleButton.h"
#include "design/ControlFrame.h"
#include "design/FittingLabel.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"
#include "design/SectionLabel.h"
#include "design/SymbolView.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <gtest/gtest.h>

// The options of the shared capsule button set the widget's focus, hover and size behaviour.
TEST(CapsuleButton, OptionsSetFocusHoverAndSize)
{
    struct Case {
        bool takesFocus;
        bool fixedSize;
        bool hover;
    };
    for (const Case &c : {Case{true, false, false}, Case{false, true, true}, Case{true, true, false}}) {
        CapsuleButton::Style style = CapsuleButton::action(QString(), 9, 10, 10, 6, 0.8);
        style.takesFocus = c.takesFocus;
        style.fixedSize = c.fixedSize;
        if (c.hover)
            style.hoverFill = QVTheme::controlFillHover;
        CapsuleButton button(QStringLiteral("Fermer"), style);
        EXPECT_EQ(button.focusPolicy(), c.takesFocus ? Qt::TabFocus : Qt::NoFocus);
        EXPECT_EQ(button.sizePolicy().horizontalPolicy() == QSizePolicy::Fixed, c.fixedSize);
        EXPECT_EQ(button.testAttribute(Qt::WA_Hover), c.hover);
        // Padding on both sides of the label.
        const QSizeF label = CapsuleButton::labelSize(QStringLiteral("Fermer"), style);
        EXPECT_EQ(button.sizeHint(), QSize(int(std::ceil(label.width())), int(std::ceil(label.height()))));
    }
}

// Under the pointer the capsule takes its hover fill; a style without one keeps its fill.
TEST(CapsuleButton, HoverFillReplacesTheFillOnlyWhenGiven)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        const QColor ground = QVTheme::backgroundDeep.resolve(scheme);
        auto centre = [&](const CapsuleButton::Style &style, bool hovered) {
            QImage image(QSize(80, 24), QImage::Format_ARGB32_Premultiplied);
            image.fill(ground);
            QPainter painter(&image);
            CapsuleButton::paint(painter, QRectF(0, 0, 80, 24), QString(), style, scheme, hovered);
            painter.end();
            return image.pixelColor(40, 12);
        };
        CapsuleButton::Style plain = CapsuleButton::action(QString(), 9, 10, 10, 6, 0.8);
        CapsuleButton::Style hovering = plain;
        hovering.hoverFill = QVTheme::cyan;
        EXPECT_EQ(centre(plain, true), centre(plain, false));
        EXPECT_EQ(centre(hovering, false), centre(plain, false));
        const QColor expected = QVPaint::over(QVTheme::cyan.resolve(scheme), ground);
        const QColor hovered = centre(hovering, true);
        EXPECT_NEAR(hovered.red(), expected.red(), 2);
        EXPECT_NEAR(hovered.green(), expected.green(), 2);
        EXPECT_NEAR(hovered.blue(), expected.blue(), 2);
    }
}

// Too narrow, the label keeps the start of its text, or both ends in the middle mode.
TEST(FittingLabel, ShortensAtTheEndOrInTheMiddle)
{
    const QString text = QStringLiteral("premier-appareil-du-salon.local");
    const QFont font = QVFonts::font(10, QVFonts::Weight::medium, QVFonts::Design::rounded);
    FittingLabel end(text, font, QVTheme::textPrimary);
    FittingLabel middle(text, font, QVTheme::textPrimary, nullptr, Qt::ElideMiddle);
    for (FittingLabel *label : {&end, &middle})
        label->resize(label->sizeHint());
    EXPECT_EQ(end.shownText(), text);
    EXPECT_EQ(middle.shownText(), text);
    for (FittingLabel *label : {&end, &middle})
        label->resize(60, label->sizeHint().height());
    EXPECT_TRUE(end.shownText().startsWith(QStringLiteral("prem")));
    EXPECT_TRUE(end.shownText().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(middle.shownText().contains(QStringLiteral("…")));
    EXPECT_TRUE(middle.shownText().endsWith(QStringLiteral("al")));
    middle.setText(QStringLiteral("autre"));
    EXPECT_EQ(middle.accessibleName(), QStringLiteral("autre"));
}

// A badge pads its text inside the capsule, shortens it within that room, and never asks for a
// minimum wider than its whole text.
TEST(FittingLabel, CapsuleBadgePadsAndShortensInsideItsCapsule)
{
    const QFont font = QVFonts::font(8.5, QVFonts::Weight::bold, QVFonts::Design::monospaced);
    struct Case {
        QString text;
        double paddingH;
        double paddingV;
    };
    for (const Case &c : {Case{QStringLiteral("wlp2s0"), 6, 2}, Case{QStringLiteral("3"), 5, 2},
                          Case{QStringLiteral("enx00e04c680001"), 6, 2}}) {
        SCOPED_TRACE(c.text.toStdString());
        FittingLabel plain(c.text, font, QVTheme::textTertiary);
        FittingLabel badge(c.text, font, QVTheme::textTertiary);
        badge.setCapsule({QVTheme::surface(0.06, 1), c.paddingH, c.paddingV});
        const QFontMetricsF metrics(font);
        EXPECT_EQ(badge.sizeHint(), QSize(int(std::ceil(metrics.horizontalAdvance(c.text) + 2 * c.paddingH)),
                                          int(std::ceil(metrics.height() + 2 * c.paddingV))));
        EXPECT_LE(badge.minimumSizeHint().width(), badge.sizeHint().width());
        badge.resize(badge.sizeHint());
        EXPECT_EQ(badge.shownText(), c.text);
        // As wide as the text alone: the padding leaves too little room, so the text is shortened.
        plain.resize(plain.sizeHint());
        badge.resize(plain.width(), badge.height());
        EXPECT_EQ(plain.shownText(), c.text);
        if (c.text.size() > 1) {
            EXPECT_TRUE(badge.shownText().endsWith(QStringLiteral("…")));
        }
    }
}

// How a label fits is its style's: cutting alone, shrinking first and cutting only below the smallest
// size, or neither (always as wide as its text).
TEST(FittingLabel, FitsByItsStyleShrinkingBeforeCutting)
{
    const QString text = QStringLiteral("premier-appareil-du-salon.local");
    const QFont font = QVFonts::font(10, QVFonts::Weight::medium, QVFonts::Design::rounded);
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    struct Case {
        const char *name;
        Qt::TextElideMode elide;
        double minimumScale;
        double width;
        bool shrunk;
        bool cut;
    };
    for (const Case &c : {Case{"cut only", Qt::ElideRight, 1.0, natural * 0.8, false, true},
                          Case{"shrinks enough", Qt::ElideRight, 0.6, natural * 0.8, true, false},
                          Case{"shrinks then cuts", Qt::ElideRight, 0.9, natural * 0.6, true, true},
                          Case{"never cut", Qt::ElideNone, 1.0, natural * 0.5, false, false},
                          Case{"fits as it is", Qt::ElideRight, 0.6, natural + 1, false, false}}) {
        SCOPED_TRACE(c.name);
        FittingLabel::Style style{font, QVTheme::textPrimary, Qt::AlignLeft | Qt::AlignVCenter, c.elide,
                                  c.minimumScale};
        const FittingLabel::Fit fitted = FittingLabel::fit(text, style, c.width);
        EXPECT_EQ(fitted.font.pointSizeF() < font.pointSizeF(), c.shrunk);
        EXPECT_GE(fitted.font.pointSizeF(), font.pointSizeF() * c.minimumScale - 0.01);
        EXPECT_EQ(fitted.text != text, c.cut);
        if (c.elide != Qt::ElideNone) {
            EXPECT_LE(QFontMetricsF(fitted.font).horizontalAdvance(fitted.text), c.width);
        }
        FittingLabel label(text, style);
        label.resize(int(c.width), label.sizeHint().height());
        EXPECT_EQ(label.shownText(), FittingLabel::fit(text, style, label.width()).text);
    }
}

// The heading's options: upper-casing, the room the symbol takes, and wrapping for long titles.
TEST(SectionLabel, StylesShapeTheTextAndWrapOnlyWhenAsked)
{
    struct Case {
        SectionLabel::Style style;
        QString shown;
    };
    const QString text = QStringLiteral("Énergie & coûts");
    for (const Case &c : {Case{SectionLabel::Style(), QStringLiteral("ÉNERGIE & COÛTS")},
                          Case{SectionLabel::topic(QVTheme::amber), QStringLiteral("ÉNERGIE & COÛTS")},
                          Case{SectionLabel::title(QVTheme::violet), text}}) {
        SCOPED_TRACE(c.shown.toStdString());
        const SectionLabel bare(text, QString(), c.style);
        const SectionLabel withSymbol(text, QStringLiteral("bolt.fill"), c.style);
        EXPECT_EQ(bare.shownText(), c.shown);
        EXPECT_EQ(bare.accessibleName(), c.shown);
        EXPECT_NEAR(withSymbol.sizeHint().width() - bare.sizeHint().width(),
                    QVSymbols::sizeFor(SectionLabel::symbolSize).width() + c.style.spacing, 1);
        EXPECT_FALSE(bare.hasHeightForWidth());
    }

    SectionLabel::Style wrapping = SectionLabel::title(QVTheme::violet);
    wrapping.wraps = true;
    SectionLabel heading(QStringLiteral("Nouveautés de la version ") + QString(40, QLatin1Char('9')) +
                             QStringLiteral(" finale"),
                         QStringLiteral("list.bullet"), wrapping);
    ASSERT_TRUE(heading.hasHeightForWidth());
    const int line = heading.heightForWidth(heading.sizeHint().width());
    EXPECT_EQ(line, heading.sizeHint().height());
    EXPECT_GE(heading.heightForWidth(200), 2 * line - 2);
    EXPECT_LT(heading.minimumSizeHint().width(), heading.sizeHint().width());
}

// A symbol button is as large as its glyph and its padding, stays out of the Tab chain, and clicks.
TEST(SymbolButton, SizeFromGlyphAndPaddingAndOutOfTheTabChain)
{
    struct Case {
        double size;
        QSizeF padding;
        QSize expected;
    };
    for (const Case &c : {Case{9, QSizeF(1.5, 1.5), QSize(14, 14)}, Case{9.5, QSizeF(0, 0), QSize(12, 12)},
                          Case{8, QSizeF(2, 1), QSize(14, 12)}}) {
        SymbolButton button(QStringLiteral("xmark.circle.fill"), c.size, QVTheme::textTertiary, c.padding);
        EXPECT_EQ(button.size(), c.expected) << c.size;
        EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
        QSignalSpy clicked(&button, &QAbstractButton::clicked);
        QTest::mouseClick(&button, Qt::LeftButton, {}, button.rect().center());
        EXPECT_EQ(clicked.count(), 1);
    }
}

// A field's well shows the control stroke at rest and the cyan rim once focused; its fill stays.
TEST(ControlFrame, FieldWellTakesItsRimWhenFocused)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        auto render = [&](const ControlFrame::Style &style) {
            QImage image(QSize(120, 34), QImage::Format_ARGB32_Premultiplied);
            image.fill(QVTheme::backgroundDeep.resolve(scheme));
            QPainter painter(&image);
            ControlFrame::paint(painter, QRectF(0, 0, 120, 34), style, scheme);
            painter.end();
            return image;
        };
        const QImage rest = render(ControlFrame::field(9, 0.9));
        const QImage focused = render(ControlFrame::field(9, 0.9, true));
        EXPECT_EQ(rest.pixelColor(60, 17), focused.pixelColor(60, 17));
        EXPECT_NE(rest.pixelColor(60, 0), focused.pixelColor(60, 0));
        const QColor rim = focused.pixelColor(60, 0);
        EXPECT_GT(rim.blue(), rim.red());
    }
}
