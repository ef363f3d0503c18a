// A shadow caster keeps its drawing as one picture while small, and draws a large one (a panel's) anew
// at each paint: the same pixels either way, and no picture of megabytes kept for it.
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

struct Scene {
    QWidget host;
    QWidget *owner = new QWidget(&host);
    int draws = 0;
    QVShadowCaster *caster;

    explicit Scene(const QSize &shape)
        : caster(new QVShadowCaster(owner, QVPaint::shadowMargins(26, QPointF(0, 16)),
                                    [this](QPainter &p, const QRectF &r) {
                                        ++draws;
                                        p.setRenderHint(QPainter::Antialiasing);
                                        QVPaint::shadow(p, r, 26, QColor(0, 0, 0, 90), 26, QPointF(0, 16));
                                    }))
    {
        host.resize(shape + QSize(160, 160));
        owner->setGeometry(QRect(QPoint(80, 60), shape));
        host.setAttribute(Qt::WA_DontShowOnScreen);
        host.show();
    }
    // The host as it shows: a plain ground, the shadow over it.
    QImage render()
    {
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(230, 236, 242));
        host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The same shadow laid down from a picture of it, as a kept drawing would.
    QImage fromPicture()
    {
        QImage image(host.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(230, 236, 242));
        const QPixmap picture = QVPaint::picture(QSizeF(caster->size()), 1.0, [this](QPainter &p) {
            p.setRenderHint(QPainter::Antialiasing);
            QVPaint::shadow(p, caster->shapeRect(), 26, QColor(0, 0, 0, 90), 26, QPointF(0, 16));
        });
        QPainter(&image).drawPixmap(caster->pos(), picture);
        return image;
    }
};

} // namespace

TEST(ShadowCaster, KeepsASmallShadowAndDrawsALargeOneAnewWithTheSamePixels)
{
    struct Case {
        const char *name;
        QSize shape;
        bool kept;
    };
    for (const Case &c : {Case{"button", {120, 36}, true}, Case{"card", {260, 180}, true},
                          Case{"panel", {520, 760}, false}}) {
        SCOPED_TRACE(c.name);
        Scene scene(c.shape);
        const QImage first = scene.render();
        const QImage second = scene.render();
        EXPECT_EQ(scene.draws, c.kept ? 1 : 2);
        EXPECT_EQ(first, second);
        EXPECT_EQ(first, scene.fromPicture());
    }
}
