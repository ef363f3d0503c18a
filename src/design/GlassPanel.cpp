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
    QVPaint::glassMaterial(painter, shape, false, scheme);
    painter.fillPath(shape, QVPaint::linear(glass.topLeft(), glass.bottomRight(),
                                            {QVTheme::glassFillTop.resolve(scheme), QVTheme::glassFillMid.resolve(scheme),
                                             QVTheme::glassFillBottom.resolve(scheme)}));
    if (style.tint) {
        const QColor tint = style.tint->withOpacity(0.18).resolve(scheme);
        QColor clear = tint;
        clear.setAlpha(0);
        painter.fillPath(shape, QVPaint::radial(glass.topLeft(), 0, 260, tint, clear));
    }
    QVPaint::strokeInside(painter, glass, style.cornerRadius, 1.0,
                          QVPaint::linear(glass.topLeft(), glass.bottomRight(),
                                          {QVTheme::glassStrokeTop.resolve(scheme),
                                           QVTheme::glassStrokeBottom.resolve(scheme)}));
    painter.restore();
}

void GlassPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, glassRect(), m_style, QVAppearance::schemeOf(this));
}
