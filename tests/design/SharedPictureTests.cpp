// Pictures many widgets draw alike are drawn once per look and held while a holder keeps them; a kept
// picture stands for its drawing only where pixels are painted.
#include "design/QVKeptPicture.h"

#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

namespace {

struct Look {
    int size = 0;
    QRgb colour = 0;
    bool operator==(const Look &) const = default;
};

struct Drawer {
    int draws = 0;
    QPixmap get(QVSharedPictures<Look> &shared, const Look &look)
    {
        return shared.get(look, QSizeF(look.size, look.size), 2.0, [this, look](QPainter &p) {
            ++draws;
            p.fillRect(QRectF(0, 0, look.size, look.size), QColor::fromRgba(look.colour));
        });
    }
};

} // namespace

TEST(SharedPictures, HoldersOfOneLookShareOnePictureAndUnheldOnesGo)
{
    QVSharedPictures<Look> shared;
    Drawer drawer;
    const Look plain{20, qRgb(10, 20, 30)};
    const Look selected{20, qRgb(200, 40, 40)};

    // Three cards at rest with one look: one drawing, one picture at device pixels.
    QPixmap a = drawer.get(shared, plain);
    QPixmap b = drawer.get(shared, plain);
    QPixmap c = drawer.get(shared, plain);
    EXPECT_EQ(drawer.draws, 1);
    EXPECT_EQ(a.cacheKey(), b.cacheKey());
    EXPECT_EQ(b.cacheKey(), c.cacheKey());
    EXPECT_EQ(a.size(), QSize(40, 40));
    EXPECT_EQ(a.toImage().pixel(5, 5), plain.colour);

    // Another look is drawn on its own; both stay while held.
    QPixmap d = drawer.get(shared, selected);
    EXPECT_EQ(drawer.draws, 2);
    EXPECT_NE(d.cacheKey(), a.cacheKey());
    EXPECT_EQ(d.toImage().pixel(5, 5), selected.colour);
    EXPECT_EQ(shared.count(), 2);

    // One holder letting go keeps the picture for the others.
    a = QPixmap();
    shared.dropUnheld();
    EXPECT_EQ(shared.count(), 2);
    EXPECT_EQ(drawer.get(shared, plain).cacheKey(), b.cacheKey());
    EXPECT_EQ(drawer.draws, 2);

    // Once no holder keeps a look, its picture goes and is drawn anew when asked again.
    b = QPixmap();
    c = QPixmap();
    shared.dropUnheld();
    EXPECT_EQ(shared.count(), 1);
    const QPixmap again = drawer.get(shared, plain);
    EXPECT_EQ(drawer.draws, 3);
    EXPECT_EQ(again.toImage().pixel(5, 5), plain.colour);
    d = QPixmap();
    shared.dropUnheld();
    EXPECT_EQ(shared.count(), 1); // `again` still holds the plain look
}

// On an image the kept picture stands for the drawing, drawn once; a vector device (a QPicture here, as
// a PDF or a record of what is drawn) gets the drawing itself each time, its text as text.
TEST(KeptPicture, PixelsGetThePictureAndVectorDevicesTheDrawing)
{
    QVKeptPicture<int> kept;
    int draws = 0;
    const auto draw = [&](QPainter &p) {
        ++draws;
        p.drawText(QPointF(2, 14), QStringLiteral("Salon"));
    };
    QImage image(60, 20, QImage::Format_ARGB32_Premultiplied);
    for (int i = 0; i < 2; ++i) {
        image.fill(Qt::transparent);
        QPainter painter(&image);
        kept.paint(painter, 1, QSizeF(60, 20), 1.0, draw);
    }
    EXPECT_EQ(draws, 1);

    QPicture picture;
    {
        QPainter painter(&picture);
        kept.paint(painter, 1, QSizeF(60, 20), 1.0, draw);
    }
    EXPECT_EQ(draws, 2);
    EXPECT_TRUE(kept.isFor(1)); // the picture kept for the screen is still the one drawn
    QImage replayed(60, 20, QImage::Format_ARGB32_Premultiplied);
    replayed.fill(Qt::transparent);
    {
        QPainter painter(&replayed);
        picture.play(&painter);
    }
    EXPECT_EQ(replayed, image);
}
