#include "design/GlassPanel.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QPainter>

namespace {

struct ShadowSpec {
    double alpha;
    double radius;
    double y;
};

ShadowSpec shadowSpec(bool elevated)
{
    return elevated ? ShadowSpec{0.38, 26, 16} : ShadowSpec{0.18, 12, 6};
}

} // namespace

GlassPanel::GlassPanel(QWidget *parent) : GlassPanel(Style{}, parent) {}

GlassPanel::GlassPanel(const Style &style, QWidget *parent) : QWidget(parent), m_style(style)
{
    setAttribute(Qt::WA_TranslucentBackground);
    applyMargins();
}

void GlassPanel::setStyle(const Style &style)
{
    m_style = style;
    m_cache = QPixmap(); // drawn again in the new style
    applyMargins();
    update();
}

QMarginsF GlassPanel::shadowMargins(bool elevated)
{
    const ShadowSpec s = shadowSpec(elevated);
    return QVPaint::shadowMargins(s.radius, QPointF(0, s.y));
}

void GlassPanel::applyMargins()
{
    setContentsMargins(shadowMargins(m_style.elevated).toMargins());
}

QRectF GlassPanel::glassRect() const
{
    return QRectF(rect()).marginsRemoved(shadowMargins(m_style.elevated));
}

void GlassPanel::paint(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ShadowSpec s = shadowSpec(style.elevated);
    QVPaint::shadow(painter, glass, style.cornerRadius, QVTheme::shadow(s.alpha).resolve(scheme), s.radius,
                    QPointF(0, s.y));

    const QPainterPath shape = QVPaint::roundedRect(glass, style.cornerRadius);
    // The material and the three-stop fill in one pass: each stop already
    // composited over the material gives the same pixels as two fills.
    const QColor material = QVTheme::materialUltraThin.resolve(scheme);
    painter.fillPath(shape, QVPaint::linear(glass.topLeft(), glass.bottomRight(),
                                            {QVPaint::over(QVTheme::glassFillTop.resolve(scheme), material),
                                             QVPaint::over(QVTheme::glassFillMid.resolve(scheme), material),
                                             QVPaint::over(QVTheme::glassFillBottom.resolve(scheme), material)}));
    if (style.tint) {
        const QColor tint = style.tint->withOpacity(0.18).resolve(scheme);
        QColor clear = tint;
        clear.setAlpha(0);
        // The glow is clear beyond 260 points: paint only the corner it reaches.
        painter.save();
        painter.setClipRect(QRectF(glass.topLeft(), QSizeF(260, 260)).intersected(glass));
        painter.fillPath(shape, QVPaint::radial(glass.topLeft(), 0, 260, tint, clear));
        painter.restore();
    }
    QVPaint::strokeInside(painter, glass, style.cornerRadius, 1.0,
                          QVPaint::linear(glass.topLeft(), glass.bottomRight(),
                                          {QVTheme::glassStrokeTop.resolve(scheme),
                                           QVTheme::glassStrokeBottom.resolve(scheme)}));
    painter.restore();
}

void GlassPanel::paintEvent(QPaintEvent *)
{
    const CacheKey key{size(), devicePixelRatioF(), QVAppearance::schemeOf(this)};
    if (key != m_cacheKey || m_cache.isNull()) {
        m_cache = QPixmap((QSizeF(size()) * key.dpr).toSize());
        m_cache.setDevicePixelRatio(key.dpr);
        m_cache.fill(Qt::transparent);
        QPainter layer(&m_cache);
        paint(layer, glassRect(), m_style, key.scheme);
        m_cacheKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}
