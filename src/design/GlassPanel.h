#pragma once

#include "design/QVColor.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class QPainter;

// A container drawn as a glass panel: frosted material, a three-stop fill, an
// optional glow of a tint from the top-left corner, a gradient rim and a soft
// shadow (deeper when elevated). The shadow is painted inside the widget, so
// the glass lies within `shadowMargins()`; the contents margins start there.
class GlassPanel : public QWidget
{
    Q_OBJECT
public:
    struct Style {
        double cornerRadius = 18;
        std::optional<QVColor> tint;
        bool elevated = false;
    };

    explicit GlassPanel(QWidget *parent = nullptr);
    GlassPanel(const Style &style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    void setStyle(const Style &style);

    // The rectangle of the glass itself inside the widget.
    QRectF glassRect() const;
    static QMarginsF shadowMargins(bool elevated);

    // Draws the whole panel (shadow included) for a glass rectangle.
    static void paint(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMargins();
    Style m_style;
    // The last picture, reused while size, style, appearance and scale stay the same (a key of plain
    // values: the panel is repainted beneath every frame of a translucent widget over it).
    struct CacheKey {
        QSize size;
        qreal dpr = 0;
        QVColorScheme scheme = QVColorScheme::light;
        bool operator==(const CacheKey &) const = default;
    };
    QPixmap m_cache;
    CacheKey m_cacheKey;
};
