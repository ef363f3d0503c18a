#include "design/GlassChip.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

constexpr double spacing = 6;
constexpr QVColor selectedInk = QVColor::adaptive(0xFFFFFF, 0x06131B, 1, 1);

QFont titleFont()
{
    return QVFonts::font(11.5, QVFonts::Weight::medium, QVFonts::Design::rounded);
}
QFont countFont()
{
    return QVFonts::font(10, QVFonts::Weight::semibold, QVFonts::Design::rounded);
}

QString countText(int count)
{
    return QString::number(count);
}

QSizeF badgeSize(int count)
{
    const QFontMetricsF m(countFont());
    return QSizeF(m.horizontalAdvance(countText(count)) + 10, m.height() + 2);
}

QSizeF rowSize(const GlassChip::Content &c)
{
    const QFontMetricsF m(titleFont());
    double width = m.horizontalAdvance(c.title);
    double height = m.height();
    if (!c.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(10);
        width += s.width() + spacing;
        height = std::max(height, s.height());
    }
    if (c.count) {
        const QSizeF b = badgeSize(*c.count);
        width += b.width() + spacing;
        height = std::max(height, b.height());
    }
    return QSizeF(width, height);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(
        float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

} // namespace

GlassChip::GlassChip(const Content &content, QWidget *parent)
    : QAbstractButton(parent), m_content(content),
      m_selection(content.style == GlassChipStyle::selected ? 1.0 : 0.0)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setText(content.title);
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
    // One choice among its row (a family, an appearance, a tariff): a screen reader says which is on
    // as it does for a radio button, where "checked" on a push button goes unsaid.
    QVAccessible::describe(this, QAccessible::RadioButton, content.title);
    describe();
}

void GlassChip::describe()
{
    // Said as shown: the title, then the count in brackets; selected reads as checked.
    QString name = m_content.title;
    if (m_content.count)
        name += QStringLiteral(" (%1)").arg(*m_content.count);
    if (accessibleName() != name)
        setAccessibleName(name);
    QVAccessible::setChecked(this, m_content.style == GlassChipStyle::selected);
}

void GlassChip::setContent(const Content &content)
{
    const GlassChipStyle before = m_content.style;
    m_content = content;
    setText(content.title);
    followStyle(before);
    describe();
    updateGeometry();
    update();
}

void GlassChip::setChipStyle(GlassChipStyle style)
{
    const GlassChipStyle before = m_content.style;
    m_content.style = style;
    followStyle(before);
    describe();
    update();
}

void GlassChip::followStyle(GlassChipStyle before)
{
    if (m_content.style == before)
        return;
    const double target = m_content.style == GlassChipStyle::selected ? 1.0 : 0.0;
    if (const QVAnimation *animation = QVTransaction::current())
        m_selection.setTarget(target, *animation);
    else
        m_selection.reset(target);
}

double GlassChip::selectionAmount() const
{
    return m_selection.value();
}

QSizeF GlassChip::chipSize(const Content &content)
{
    const QSizeF row = rowSize(content);
    return QSizeF(std::ceil(row.width() + 22), std::ceil(row.height() + 12));
}

QSize GlassChip::sizeHint() const
{
    return chipSize(m_content).toSize();
}

void GlassChip::paint(QPainter &painter, const QRectF &capsule, const Content &c, double hover,
                      QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = c.style == GlassChipStyle::selected;
    const QPainterPath shape = QVPaint::capsule(capsule);
    if (selected)
        painter.fillPath(shape, c.tint.withOpacity(0.92).resolve(scheme));
    else
        painter.fillPath(shape, mix(QVTheme::surface(0.055, 1).resolve(scheme),
                                    QVTheme::surface(0.10, 1).resolve(scheme), std::clamp(hover, 0.0, 1.0)));
    QVPaint::strokeInside(painter, capsule, -1, 1.0,
                          (selected ? QVTheme::glassStrokeTop : QVTheme::controlStroke).resolve(scheme));

    const QColor ink = (selected ? selectedInk : QVTheme::textSecondary).resolve(scheme);
    const QSizeF row = rowSize(c);
    double x = capsule.center().x() - row.width() / 2;
    const double cy = capsule.center().y();
    if (!c.symbol.isEmpty()) {
        const QSizeF s = QVSymbols::sizeFor(10);
        QVSymbols::draw(painter, QRectF(QPointF(x, cy - s.height() / 2), s), c.symbol, 10, ink);
        x += s.width() + spacing;
    }
    painter.setFont(titleFont());
    painter.setPen(ink);
    const double titleWidth = QFontMetricsF(titleFont()).horizontalAdvance(c.title);
    painter.drawText(QRectF(x, capsule.top(), titleWidth + 1, capsule.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, c.title);
    x += titleWidth + spacing;
    if (c.count) {
        const QSizeF b = badgeSize(*c.count);
        const QRectF badge(QPointF(x, cy - b.height() / 2), b);
        painter.fillPath(QVPaint::capsule(badge),
                         (selected ? selectedInk.withOpacity(0.18) : QVTheme::controlFill).resolve(scheme));
        painter.setFont(countFont());
        painter.setPen((selected ? selectedInk.withOpacity(0.7) : QVTheme::textTertiary).resolve(scheme));
        painter.drawText(badge, Qt::AlignCenter, countText(*c.count));
    }
    painter.restore();
}

void GlassChip::paint(QPainter &painter, const QRectF &capsule, const Content &content, double hover,
                      double selection, QVColorScheme scheme)
{
    selection = std::clamp(selection, 0.0, 1.0);
    Content look = content;
    look.style = selection >= 1.0 ? GlassChipStyle::selected : GlassChipStyle::normal;
    paint(painter, capsule, look, hover, scheme);
    if (selection <= 0.0 || selection >= 1.0)
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * selection);
    look.style = GlassChipStyle::selected;
    paint(painter, capsule, look, hover, scheme);
    painter.restore();
}

void GlassChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QVColorScheme scheme = QVAppearance::schemeOf(this);
    if (m_hover.isRunning() || m_selection.isRunning()) {
        paint(painter, QRectF(rect()), m_content, m_hover.value(), m_selection.value(), scheme);
        QVClock::instance().requestFrame(this);
    } else {
        const RestKey key{size(), m_content, m_hover.value(), m_selection.value(), devicePixelRatioF(),
                          scheme};
        m_rest.paint(painter, key, QSizeF(size()), key.dpr, [&](QPainter &p) {
            paint(p, QRectF(rect()), m_content, key.hover, key.selection, scheme);
        });
    }
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), -1);
}

void GlassChip::setHovered(bool hovered)
{
    m_hovered = hovered;
    m_hover.setTarget(hovered ? 1.0 : 0.0, QVTransition::Curve::easeOut, 0.16);
    update();
}

void GlassChip::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void GlassChip::leaveEvent(QEvent *event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

bool GlassChip::hitButton(const QPoint &pos) const
{
    return QVPaint::capsule(QRectF(rect())).contains(QPointF(pos));
}
