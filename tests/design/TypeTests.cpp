#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVModifiers.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using QVFonts::Design;
using QVFonts::Weight;

// The derived face's ten figures share one width in every weight it ships, where Inter's own do not.
TEST(TabularFace, EveryFigureHasTheSameAdvance)
{
    ASSERT_TRUE(QVFonts::hasTabularFace()) << "built without fontTools or Inter";
    const QString digits = QStringLiteral("0123456789");
    for (Weight weight : {Weight::regular, Weight::medium, Weight::semibold, Weight::bold}) {
        for (Design design : {Design::standard, Design::rounded}) {
            for (double size : {8.0, 8.5, 13.0, 29.0}) {
                const QFont font = QVFonts::monospacedDigits(QVFonts::font(size, weight, design));
                EXPECT_EQ(QFontInfo(font).family(), QVFonts::tabularFamily());
                const QFontMetricsF metrics(font);
                const double one = metrics.horizontalAdvance(QLatin1Char('1'));
                for (QChar d : digits)
                    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(d), one) << d.toLatin1() << " at " << size;
                // A number keeps its width as it changes.
                EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("11/11")),
                                 metrics.horizontalAdvance(QStringLiteral("80/88")));
            }
        }
    }
    const QFontMetricsF inter(QVFonts::font(13, Weight::bold));
    EXPECT_LT(inter.horizontalAdvance(QLatin1Char('1')), inter.horizontalAdvance(QLatin1Char('0')))
        << "Inter's default figures are proportional, so the derived face is what makes them equal";
}

// The brand title is painted top to bottom from the primary text colour to 62 % of it: a stem's pixels
// carry the gradient's alpha at their row.
TEST(GradientTitle, TopAndBottomRowsTakeTheGradientsColours)
{
    for (QVColorScheme scheme : {QVColorScheme::light, QVColorScheme::dark}) {
        QVLabel label(QStringLiteral("Ombrevalte"));
        QVAppearance::setWidgetScheme(&label, scheme);
        label.setFont(QVFonts::font(19, Weight::bold, Design::rounded));
        label.setForegroundGradient(
            {{0.0, QVTheme::textPrimary}, {1.0, QVTheme::textPrimary.withOpacity(0.62)}},
            QVLabel::GradientAxis::vertical);
        label.resize(label.sizeHint());
        QImage image(label.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

        const QColor primary = QVTheme::textPrimary.resolve(scheme);
        const QRect box =
            label.fontMetrics().boundingRect(label.contentsRect(), int(label.alignment()), label.text());
        auto expectedAlpha = [&](int y) {
            const double at = (y + 0.5 - box.top()) / double(box.height() + 1);
            return primary.alphaF() * (1.0 - 0.38 * at);
        };
        auto rowPixel = [&](int y) { // the most opaque pixel of the row: inside a stem
            QColor best(Qt::transparent);
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alphaF() > best.alphaF())
                    best = c;
            }
            return best;
        };
        // Rows of glyph ink: from the ascenders' top to the baseline.
        int top = -1, bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            if (rowPixel(y).alphaF() > 0.3) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        ASSERT_GE(bottom - top, 8);
        const QColor high = rowPixel(top + 2), low = rowPixel(bottom - 2);
        EXPECT_NEAR(high.alphaF(), expectedAlpha(top + 2), 0.03) << int(scheme);
        EXPECT_NEAR(low.alphaF(), expectedAlpha(bottom - 2), 0.03) << int(scheme);
        EXPECT_GT(high.alphaF() - low.alphaF(), 0.1) << "the top is the more opaque";
        for (const QColor &c : {high, low}) { // the same hue throughout, only the opacity changes
            EXPECT_NEAR(c.red(), primary.red(), 3);
            EXPECT_NEAR(c.green(), primary.green(), 3);
            EXPECT_NEAR(c.blue(), primary.blue(), 3);
        }
    }
}

// Extra space between lines, not after the last one; a selectable text keeps it too.
TEST(LineSpacing, AddsTheSpacingBetweenLinesOnly)
{
    const QString text =
        QStringLiteral("Ombrevalte détecte les appareils de votre LAN, identifie leur type et estime "
                       "leur consommation électrique à partir de profils types.");
    const QFont font = QVFonts::font(10.5, Weight::regular, Design::rounded);
    QVLabel plain(text);
    plain.setFont(font);
    plain.setWordWrap(true);
    const int width = 180;
    const int lines = int(std::lround(plain.heightForWidth(width) / QFontMetricsF(font).lineSpacing()));
    ASSERT_GE(lines, 3);

    QVLabel spaced(text);
    spaced.setFont(font);
    spaced.setWordWrap(true);
    spaced.setLineSpacing(3);
    EXPECT_NEAR(spaced.heightForWidth(width), plain.heightForWidth(width) + 3 * (lines - 1), 1.0);
    EXPECT_EQ(spaced.text(), text);

    QVLabel selectable(text);
    selectable.setFont(font);
    selectable.setWordWrap(true);
    qvTextSelection(&selectable);
    selectable.setLineSpacing(3);
    EXPECT_NEAR(selectable.heightForWidth(width), spaced.heightForWidth(width), 2.0);
    EXPECT_EQ(selectable.plainText(), text);
    EXPECT_TRUE(selectable.textInteractionFlags() & Qt::TextSelectableByMouse);
}
