#include "design/CapsuleButton.h"
#include "design/ElidedLabel.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QImage>
#include <QPainter>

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
TEST(ElidedLabel, ShortensAtTheEndOrInTheMiddle)
{
    const QString text = QStringLiteral("premier-appareil-du-salon.local");
    const QFont font = QVFonts::font(10, QVFonts::Weight::medium, QVFonts::Design::rounded);
    ElidedLabel end(text, font, QVTheme::textPrimary);
    ElidedLabel middle(text, font, QVTheme::textPrimary, nullptr, Qt::ElideMiddle);
    for (ElidedLabel *label : {&end, &middle})
        label->resize(label->sizeHint());
    EXPECT_EQ(end.shownText(), text);
    EXPECT_EQ(middle.shownText(), text);
    for (ElidedLabel *label : {&end, &middle})
        label->resize(60, label->sizeHint().height());
    EXPECT_TRUE(end.shownText().startsWith(QStringLiteral("prem")));
    EXPECT_TRUE(end.shownText().endsWith(QStringLiteral("…")));
    EXPECT_TRUE(middle.shownText().contains(QStringLiteral("…")));
    EXPECT_TRUE(middle.shownText().endsWith(QStringLiteral("al")));
    middle.setText(QStringLiteral("autre"));
    EXPECT_EQ(middle.accessibleName(), QStringLiteral("autre"));
}
