// A shadow is cut from a kept, blurred tile; the pieces must meet without a seam at every pixel density and
// for shapes of every height, odd or even, so the alpha along any row or column bends smoothly.
#include "design/QVPaint.h"

#include <QImage>
#include <QPainter>
#include <QString>

#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Case {
    const char *name;
    QSizeF size;
    double radius; // negative: a capsule
    double blur;
    QPointF offset;
    QPointF at; // where the shape starts beyond the margins, in points
};

const Case cases[] = {
    {"card", {168, 120}, 18, 12, {0, 6}, {0, 0}},
    {"selected card", {168, 121}, 18, 18, {0, 8}, {0, 0}},
    {"elevated panel", {260, 181}, 26, 26, {0, 16}, {0, 0}},
    {"capsule of odd height", {151, 35}, -1, 14, {0, 6}, {0, 0}},
    {"capsule of even height", {150, 36}, -1, 14, {0, 6}, {0, 0}},
    {"capsule of odd height, between pixels", {133, 37}, -1, 14, {0, 6}, {0.5, 0.5}},
    {"thin capsule", {96, 7}, -1, 5, {0, 0}, {0, 0}},
    {"square corners", {81, 41}, 0, 8, {0, 3}, {0.25, 0}},
    {"dot", {9, 9}, -1, 6, {0, 0}, {0, 0}},
};

const double densities[] = {1, 1.25, 1.5, 2};

const QColor shadowColour(0, 0, 0, 160);

double radiusOf(const Case &c)
{
    return c.radius < 0 ? std::min(c.size.width(), c.size.height()) / 2 : c.radius;
}

struct Drawn {
    QImage image;
    QRectF shape; // in points
};

Drawn drawShadow(const Case &c, double dpr)
{
    const QMarginsF margins = QVPaint::shadowMargins(c.blur, c.offset) + QMarginsF(3, 3, 3, 3);
    const QRectF shape(QPointF(margins.left(), margins.top()) + c.at, c.size);
    const QSizeF points =
        c.size + QSizeF(margins.left() + margins.right() + 1, margins.top() + margins.bottom() + 1);
    QImage image((points * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        QVPaint::shadow(painter, shape, radiusOf(c), shadowColour, c.blur, c.offset);
    }
    return {image, shape};
}

// The same shadow without pieces: the shape painted at its place and blurred as one picture.
QImage blurredWhole(const Case &c, const Drawn &drawn, double dpr)
{
    QImage layer(drawn.image.size(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(dpr);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shadowColour);
        painter.drawPath(QVPaint::roundedRect(drawn.shape.translated(c.offset), radiusOf(c)));
    }
    return QVPaint::blurred(layer, c.blur);
}

struct Bend {
    int excess = 0; // how much steeper the line bends at `at` than two pixels to either side
    QPoint at;
};

// A seam is a row or column drawn twice or left out: the alpha jumps at one pixel and falls back at the next,
// bending there far more sharply than the smooth blur does two pixels away.
Bend worstBend(const QImage &image, bool alongRows)
{
    Bend worst;
    const int lines = alongRows ? image.height() : image.width();
    const int length = alongRows ? image.width() : image.height();
    std::vector<int> alpha(length);
    std::vector<int> bend(length, 0);
    for (int line = 0; line < lines; ++line) {
        for (int i = 0; i < length; ++i)
            alpha[i] = qAlpha(alongRows ? image.pixel(i, line) : image.pixel(line, i));
        for (int i = 1; i + 1 < length; ++i)
            bend[i] = std::abs(alpha[i - 1] - 2 * alpha[i] + alpha[i + 1]);
        for (int i = 3; i + 3 < length; ++i) {
            const int excess = bend[i] - std::max(bend[i - 2], bend[i + 2]);
            if (excess > worst.excess)
                worst = {excess, alongRows ? QPoint(i, line) : QPoint(line, i)};
        }
    }
    return worst;
}

} // namespace

TEST(Shadow, PiecesMeetWithoutASeamAtEveryDensity)
{
    // The pieces may bend the alpha no more sharply than the same shape blurred whole does, give or take
    // the rounding of a few levels; a row drawn twice or left out bends it far more.
    for (const Case &c : cases) {
        for (double dpr : densities) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromLatin1(c.name)).arg(dpr).toStdString());
            const Drawn drawn = drawShadow(c, dpr);
            const QImage whole = blurredWhole(c, drawn, dpr);
            for (bool alongRows : {true, false}) {
                const Bend bend = worstBend(drawn.image, alongRows);
                EXPECT_LE(bend.excess, worstBend(whole, alongRows).excess + 3)
                    << (alongRows ? "row " : "column ") << "bends at (" << bend.at.x() << ", " << bend.at.y()
                    << ")";
            }
        }
    }
}

TEST(Shadow, MiddleRowOfACapsuleIsNoDarkerThanTheRiseToIt)
{
    // Beside a capsule's round end the shadow is darkest at mid-height; the middle row may top the rows
    // around it only by as much as they top the rows beyond them.
    for (const Case &c : cases) {
        if (c.radius >= 0)
            continue;
        for (double dpr : densities) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromLatin1(c.name)).arg(dpr).toStdString());
            const Drawn drawn = drawShadow(c, dpr);
            const QRectF pixels(drawn.shape.translated(c.offset).topLeft() * dpr, c.size * dpr);
            const int middle = int(std::floor(pixels.center().y()));
            int worst = 0;
            int worstColumn = -1;
            for (int x = 0; x < int(pixels.left() + pixels.height() / 2); ++x) {
                auto alpha = [&](int y) { return qAlpha(drawn.image.pixel(x, y)); };
                const int beside = std::max(alpha(middle - 1), alpha(middle + 1));
                const int beyond = std::max(alpha(middle - 2), alpha(middle + 2));
                const int excess = alpha(middle) - beside - std::max(0, beside - beyond);
                if (excess > worst) {
                    worst = excess;
                    worstColumn = x;
                }
            }
            EXPECT_LE(worst, 2) << "column " << worstColumn;
        }
    }
}

// Kept frames are compared to tell whether one shows visibly more than another: a level of one
// channel is not, two are, and pictures that do not match in size or format always differ.
TEST(VisibleDifference, TwoLevelsOfAnyChannelDiffer)
{
    auto picture = [](QSize size, QRgb fill) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(fill);
        return image;
    };
    const QImage base = picture({6, 4}, qRgba(40, 80, 120, 200));
    struct Case {
        const char *name;
        QImage other;
        bool differ;
    } const cases[] = {
        {"same", base, false},
        {"one level of red", picture({6, 4}, qRgba(41, 80, 120, 200)), false},
        {"one level of every channel", picture({6, 4}, qRgba(39, 81, 119, 201)), false},
        {"two levels of alpha", picture({6, 4}, qRgba(40, 80, 120, 202)), true},
        {"two levels of blue", picture({6, 4}, qRgba(40, 80, 118, 200)), true},
        {"another size", picture({6, 5}, qRgba(40, 80, 120, 200)), true},
        {"another format", base.convertToFormat(QImage::Format_ARGB32), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QVPaint::differVisibly(base, c.other), c.differ);
        EXPECT_EQ(QVPaint::differVisibly(c.other, base), c.differ);
    }
    // One pixel alone is enough.
    QImage spot = base;
    spot.setPixel(5, 3, qRgba(40, 83, 120, 200));
    EXPECT_TRUE(QVPaint::differVisibly(base, spot));
}
