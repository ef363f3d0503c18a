#include "design/GlassPanel.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"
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
    m_shadow = new QVShadowCaster(this, shadowMargins(m_style.elevated),
                                  [this](QPainter &painter, const QRectF &glass) {
                                      paintShadow(painter, glass, m_style, QVAppearance::schemeOf(this));
                                  });
}

void GlassPanel::setStyle(const Style &style)
{
    m_style = style;
    m_cache = QPixmap(); // drawn again in the new style
    m_shadow->setMargins(shadowMargins(m_style.elevated));
    m_shadow->refresh();
    update();
}

QMarginsF GlassPanel::shadowMargins(bool elevated)
{
    const ShadowSpec s = shadowSpec(elevated);
    return QVPaint::shadowMargins(s.radius, QPointF(0, s.y));
}

void GlassPanel::setShadowHost(QWidget *host)
{
    m_shadow->setHost(host);
}

QRectF GlassPanel::glassRect() const
{
    return QRectF(rect());
}

void GlassPanel::paint(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme)
{
    paintShadow(painter, glass, style, scheme);
    paintGlass(painter, glass, style, scheme);
}

void GlassPanel::paintShadow(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ShadowSpec s = shadowSpec(style.elevated);
    QVPaint::shadow(painter, glass, style.cornerRadius, QVTheme::shadow(s.alpha).resolve(scheme), s.radius,
                    QPointF(0, s.y));
    painter.restore();
}

void GlassPanel::paintGlass(QPainter &painter, const QRectF &glass, const Style &style, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    const QPainterPath shape = QVPaint::roundedRect(glass, style.cornerRadius);
    // The material and the three-stop fill in one pass: each stop already
    // composited over the material gives the same pixels as two fills.
    const QColor material = QVTheme::materialUltraThin.resolve(scheme);
    painter.fillPath(shape,
                     QVPaint::linear(glass.topLeft(), glass.bottomRight(),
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
        paintGlass(layer, glassRect(), m_style, key.scheme);
        m_cacheKey = key;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_cache);
}
