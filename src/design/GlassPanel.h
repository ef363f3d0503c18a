#pragma once

#include "design/QVColor.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class QPainter;
class QVShadowCaster;

// A container drawn as a glass panel: frosted material, a three-stop fill, an
// optional glow of a tint from the top-left corner, a gradient rim and a soft
// shadow (deeper when elevated). The widget's box is the glass: the shadow is
// cast outside it, so layouts and contents line up with the glass itself.
class GlassPanel : public QWidget {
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
    // The shadow is cast into the parent; where the parent hugs the panel, into `host`, an ancestor
    // with room around it.
    void setShadowHost(QWidget *host);
    void setStyle(const Style &style);

    // The rectangle of the glass itself inside the widget: all of it.
    QRectF glassRect() const;
    // How far the shadow reaches beyond the glass.
    static QMarginsF shadowMargins(bool elevated);

    // Draws the whole panel (shadow included) for a glass rectangle.
    static void paint(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme);
    // The glass alone, and its shadow alone.
    static void paintGlass(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme);
    static void paintShadow(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
    QVShadowCaster *m_shadow = nullptr;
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
