#pragma once

#include <QPainterPath>
#include <QWidget>

class QPainter;
class QVShadowCaster;

// The application's logo drawn in vector form at any size: a dark rounded
// tile with a glowing gauge arc, a dot at the arc's end and a lightning bolt.
// Its colours are fixed; they do not follow the appearance. The widget is
// the `size` square of the tile; its shadow is cast outside it, into its parent.
class AppMark : public QWidget {
    Q_OBJECT
public:
    struct Geometry {
        double size = 92;
        double gaugeStart = 0.18;
        double gaugeEnd = 0.84;
        double gaugeRadius = 0.335;

        double cornerRadius() const { return 0.225 * size; }
        double arcWidth() const;
        double dotDiameter() const;
        // Centre of the end dot relative to the mark's centre (screen axes, y down).
        QPointF dotOffset() const;
        QSizeF boltSize() const { return QSizeF(0.34 * size, 0.44 * size); }
    };

    explicit AppMark(double size, QWidget *parent = nullptr);
    AppMark(const Geometry &geometry, QWidget *parent = nullptr);

    const Geometry &geometry() const { return m_geometry; }
    // Casts the shadow into `host`, an ancestor with room around the mark, where the parent has none.
    void setShadowHost(QWidget *host);
    QRectF markRect() const;
    static QMarginsF shadowMargins(double size);

    // Draws the mark in `rect` (its square), with its shadow around it.
    static void paint(QPainter &painter, const QRectF &rect, const Geometry &geometry);
    // The two layers of `paint`: the shadow around the square, and the tile over it.
    static void paintShadow(QPainter &painter, const QRectF &rect, const Geometry &geometry);
    static void paintTile(QPainter &painter, const QRectF &rect, const Geometry &geometry);
    // The bolt outline scaled to `rect`.
    static QPainterPath boltPath(const QRectF &rect);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Geometry m_geometry;
    QVShadowCaster *m_shadow = nullptr;
};
