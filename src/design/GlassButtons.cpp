#include "design/GlassButtons.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusOwner.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVShadowCaster.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr double labelSpacing = 5;
constexpr QVColor primaryInk = QVColor::adaptive(0xFFFFFF, 0x041018, 1, 1);

QFont labelFont()
{
    return QVFonts::font(13, QVFonts::Weight::semibold, QVFonts::Design::rounded);
}

QSizeF labelSize(const PrimaryActionButton::Label &label)
{
    const QFontMetricsF metrics(labelFont());
    double width = metrics.horizontalAdvance(label.text);
    double height = metrics.height();
    if (!label.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(label.symbolSize);
        width += s.width() + (label.text.isEmpty() ? 0 : labelSpacing);
        height = std::max(height, s.height());
    }
    return QSizeF(width, height);
}

void drawScaled(QPainter &painter, const QRectF &rect, double scale)
{
    const QPointF c = rect.center();
    painter.translate(c);
    painter.scale(scale, scale);
    painter.translate(-c);
}

} // namespace

PrimaryActionButton::PrimaryActionButton(const QString &text, QWidget *parent) : QAbstractButton(parent)
{
    // Before the text: the program's focus owner, made at start-up, has Qt's mnemonics off, so that an
    // "&" in it grabs no shortcut; a button made before any (a view on its own) has one made now.
    QVFocusOwner::instance();
    QVAccessible::install();
    setText(text);
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    m_style.tint = QVTheme::cyan;
    m_shadow = new QVShadowCaster(this, shadowMargins(), [this](QPainter &painter, const QRectF &capsule) {
        m_shadowScale = m_scale.value();
        paintShadow(painter, capsule, m_style, m_shadowScale, QVAppearance::schemeOf(this));
    });
    connect(this, &QAbstractButton::pressed, this, [this] {
        m_scale.setTarget(0.965, QVTransition::Curve::spring, 0.28, 0.7);
        update();
    });
    connect(this, &QAbstractButton::released, this, [this] {
        m_scale.setTarget(1.0, QVTransition::Curve::spring, 0.28, 0.7);
        update();
    });
}

void PrimaryActionButton::setShadowHost(QWidget *host)
{
    m_shadow->setHost(host);
}

void PrimaryActionButton::updateShadow()
{
    if (m_shadow)
        m_shadow->refresh();
}

void PrimaryActionButton::setStyle(const Style &style)
{
    m_style = style;
    update();
    updateShadow();
}

void PrimaryActionButton::setBusy(bool busy)
{
    m_style.isBusy = busy;
    update();
    updateShadow();
}

void PrimaryActionButton::setSymbol(const QString &name, double size, bool bold)
{
    m_symbol = name;
    m_symbolSize = size;
    m_boldSymbol = bold;
    updateGeometry();
    update();
}

PrimaryActionButton::Label PrimaryActionButton::label() const
{
    return {text(), m_symbol, m_symbolSize, m_boldSymbol};
}

QMarginsF PrimaryActionButton::shadowMargins()
{
    return QVPaint::shadowMargins(14, QPointF(0, 6));
}

QSizeF PrimaryActionButton::capsuleSize(const Label &label)
{
    const QSizeF s = labelSize(label);
    return QSizeF(std::ceil(s.width() + 36), std::ceil(s.height() + 20));
}

QSize PrimaryActionButton::sizeHint() const
{
    return capsuleSize(label()).toSize();
}

void PrimaryActionButton::paint(QPainter &painter, const QRectF &capsule, const Label &label,
                                const Style &style, double scale, QVColorScheme scheme)
{
    paintShadow(painter, capsule, style, scale, scheme);
    paintCapsule(painter, capsule, label, style, scale, scheme);
}

void PrimaryActionButton::paintShadow(QPainter &painter, const QRectF &capsule, const Style &style,
                                      double scale, QVColorScheme scheme)
{
    if (style.isBusy)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawScaled(painter, capsule, scale);
    QVPaint::shadow(painter, capsule, capsule.height() / 2, style.tint.withOpacity(0.3).resolve(scheme), 14,
                    QPointF(0, 6));
    painter.restore();
}

void PrimaryActionButton::paintCapsule(QPainter &painter, const QRectF &capsule, const Label &label,
                                       const Style &style, double scale, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawScaled(painter, capsule, scale);
    const QPainterPath shape = QVPaint::capsule(capsule);
    if (style.isBusy) {
        painter.fillPath(shape, QVPaint::linear(capsule.topLeft(), capsule.bottomLeft(),
                                                {QVTheme::controlFillHover.resolve(scheme),
                                                 QVTheme::controlFill.resolve(scheme)}));
    } else {
        const QVColor first = style.highlight.value_or(QVTheme::cyanBright);
        painter.fillPath(shape, QVPaint::linear(capsule.topLeft(), capsule.bottomRight(),
                                                {first.resolve(scheme), style.tint.resolve(scheme)}));
    }
    QVPaint::strokeInside(painter, capsule, -1, 1.0,
                          QVTheme::glassStrokeTop.withOpacity(style.isBusy ? 0.6 : 1.0).resolve(scheme));

    const QColor ink = (style.isBusy ? QVTheme::textSecondary : primaryInk).resolve(scheme);
    const QSizeF content = labelSize(label);
    double x = capsule.center().x() - content.width() / 2;
    if (!label.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(label.symbolSize);
        const QRectF box(QPointF(x, capsule.center().y() - s.height() / 2), s);
        if (label.boldSymbol)
            QVSymbols::drawFitted(painter, box, label.symbol, label.symbolSize, ink, true);
        else
            QVSymbols::draw(painter, box, label.symbol, label.symbolSize, ink);
        x += s.width() + (label.text.isEmpty() ? 0 : labelSpacing);
    }
    painter.setFont(labelFont());
    painter.setPen(ink);
    painter.drawText(QRectF(x, capsule.top(), capsule.right() - x, capsule.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, label.text);
    painter.restore();
}

void PrimaryActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double scale = m_scale.value();
    paintCapsule(painter, QRectF(rect()), label(), m_style, scale, QVAppearance::schemeOf(this));
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
    if (m_scale.isRunning())
        QVClock::instance().requestFrame(this);
    if (scale != m_shadowScale)
        updateShadow();
}

GlassIconButton::GlassIconButton(const QString &symbol, QWidget *parent)
    : QAbstractButton(parent), m_symbol(symbol)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(32, 32);
    QVAccessible::install();
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    connect(this, &QAbstractButton::pressed, this, [this] {
        m_scale.setTarget(0.92, QVTransition::Curve::spring, 0.25, 0.7);
        update();
    });
    connect(this, &QAbstractButton::released, this, [this] {
        m_scale.setTarget(1.0, QVTransition::Curve::spring, 0.25, 0.7);
        update();
    });
}

void GlassIconButton::setSymbol(const QString &symbol)
{
    m_symbol = symbol;
    update();
}

void GlassIconButton::paint(QPainter &painter, const QRectF &circle, const QString &symbol, double scale,
                            QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawScaled(painter, circle, scale);
    QPainterPath shape;
    shape.addEllipse(circle);
    QVPaint::glassMaterial(painter, shape, false, scheme);
    QVPaint::strokeInside(painter, circle, -1, 1.0, QVTheme::controlStroke.resolve(scheme));
    QVSymbols::draw(painter, circle, symbol, 13, QVTheme::textSecondary.resolve(scheme));
    painter.restore();
}

bool GlassIconButton::hitButton(const QPoint &pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    const double r = std::min(width(), height()) / 2.0;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void GlassIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_symbol, m_scale.value(), QVAppearance::schemeOf(this));
    if (QVFocusRing::shows(this))
        QVFocusRing::paintEllipse(painter, QRectF(rect()), QVAppearance::schemeOf(this));
    if (m_scale.isRunning())
        QVClock::instance().requestFrame(this);
}
