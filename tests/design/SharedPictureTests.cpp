// Pictures many widgets draw alike are drawn once per look and held while a holder keeps them.
#include "design/QVKeptPicture.h"

#include <QPainter>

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
