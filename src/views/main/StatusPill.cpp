#include "views/main/StatusPill.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVClock.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr double horizontalInset = 10;
constexpr double verticalInset = 6;
constexpr double spacing = 6;
constexpr double glow = 4; // the dot's shadow radius

QFont pillFont()
{
    return QVFonts::font(9, QVFonts::Weight::medium, QVFonts::Design::rounded);
}

double textWidthFor(double pillWidth)
{
    return std::max(0.0, pillWidth - 2 * horizontalInset - StatusPill::dotDiameter - spacing);
}

} // namespace

StatusPill::StatusPill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusPill"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_pulse, &QVTimelineClock::dateChanged, this,
            [this] { update(dotRepaintRect(size()).toAlignedRect()); });
    connect(&QVClock::instance(), &QVClock::timeJumped, this, [this] {
        if (isPulsing())
            update(dotRepaintRect(size()).toAlignedRect());
    });
}

QVColor StatusPill::dotColour(const ScanPhase &phase, bool hasDevices)
{
    if (phase.isActive())
        return QVTheme::cyan;
    if (phase.kind() == ScanPhase::Kind::failed)
        return QVTheme::coral;
    return hasDevices ? QVTheme::mint : QVTheme::textTertiary;
}

double StatusPill::dotOpacity(bool scanning, double seconds)
{
    if (!scanning)
        return 1.0;
    return 0.45 + 0.55 * (std::sin(3.2 * seconds) + 1.0) / 2.0;
}

double StatusPill::referenceSeconds(const QDateTime &date)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return double(reference.msecsTo(date)) / 1000.0;
}

QRectF StatusPill::dotRect(const QSizeF &size)
{
    return QRectF(horizontalInset, (size.height() - dotDiameter) / 2, dotDiameter, dotDiameter);
}

QRectF StatusPill::dotRepaintRect(const QSizeF &size)
{
    return dotRect(size).adjusted(-2 * glow, -2 * glow, 2 * glow, 2 * glow);
}

void StatusPill::paint(QPainter &painter, const QRectF &rect, const Content &content, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath capsule = QVPaint::capsule(rect);
    QVPaint::glassMaterial(painter, capsule, false, scheme);
    QVPaint::strokeInside(painter, rect, -1, 0.8, QVTheme::controlStroke.resolve(scheme));

    const QRectF dot = dotRect(rect.size()).translated(rect.topLeft());
    QColor colour = content.dotColour.resolve(scheme);
    colour.setAlphaF(float(colour.alphaF() * std::clamp(content.dotOpacity, 0.0, 1.0)));
    QColor shadow = colour;
    shadow.setAlphaF(float(colour.alphaF() * 0.7));
    QVPaint::shadow(painter, dot, dotDiameter / 2, shadow, glow, QPointF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(dot);

    const QRectF textBox(dot.right() + spacing, rect.top(), textWidthFor(rect.width()), rect.height());
    const QFont font = pillFont();
    painter.setFont(font);
    painter.setPen(QVTheme::textSecondary.resolve(scheme));
    const QString shown = QFontMetricsF(font).elidedText(content.text, Qt::ElideRight, textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
    painter.restore();
}

void StatusPill::setStatus(const QString &text, const ScanPhase &phase, bool hasDevices)
{
    const bool sizeChanges = text != m_text;
    m_text = text;
    if (sizeChanges)
        QVAccessible::setText(this, text);
    m_phase = phase;
    m_hasDevices = hasDevices;
    updatePulse();
    if (sizeChanges)
        updateGeometry();
    update();
}

QString StatusPill::shownText() const
{
    return QFontMetricsF(pillFont()).elidedText(m_text, Qt::ElideRight, textWidthFor(width()));
}

QSize StatusPill::sizeHint() const
{
    const QFontMetricsF metrics(pillFont());
    const double width =
        2 * horizontalInset + dotDiameter + spacing + std::ceil(metrics.horizontalAdvance(m_text));
    const double height = 2 * verticalInset + std::max(dotDiameter, std::ceil(metrics.height()));
    return QSize(int(std::ceil(std::min(width, maximumWidth))), int(height));
}

QSize StatusPill::minimumSizeHint() const
{
    return QSize(int(2 * horizontalInset + dotDiameter + spacing + 24), sizeHint().height());
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool scanning = m_phase.isActive();
    const double seconds = referenceSeconds(scanning ? QVClock::instance().now() : QDateTime());
    paint(painter, QRectF(rect()),
          Content{m_text, dotColour(m_phase, m_hasDevices), dotOpacity(scanning, seconds)},
          QVAppearance::schemeOf(this));
}

void StatusPill::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePulse();
}

void StatusPill::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updatePulse();
}

void StatusPill::updatePulse()
{
    // The pulse runs only while a scan runs and the pill can be seen.
    const bool wanted = m_phase.isActive() && isVisible();
    if (wanted && !m_pulse.isRunning())
        m_pulse.start(pulseInterval);
    else if (!wanted && m_pulse.isRunning())
        m_pulse.stop();
}
