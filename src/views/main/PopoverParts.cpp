#include "views/main/PopoverParts.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>
#include <numbers>

QVLabel *popover::text(const QString &content, double size, QVFonts::Weight weight, const QVColor &colour,
                       QWidget *parent, QVFonts::Design design)
{
    auto *label = new QVLabel(content, parent);
    label->setFont(QVFonts::font(size, weight, design));
    label->setForeground(colour);
    return label;
}

ActivitySpinner::ActivitySpinner(double diameter, const QVColor &colour, QWidget *parent)
    : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_TranslucentBackground);
    const int side = int(std::ceil(diameter));
    setFixedSize(side, side);
}

double ActivitySpinner::turnAt(qint64 ms)
{
    return double(ms % 1000) / 1000.0;
}

void ActivitySpinner::paint(QPainter &painter, const QRectF &rect, double turn, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = rect.center();
    const double radius = std::min(rect.width(), rect.height()) / 2;
    const int ticks = 12;
    const int lead = int(std::floor(turn * ticks)) % ticks;
    QPen pen;
    pen.setCapStyle(Qt::RoundCap);
    pen.setWidthF(std::max(1.0, radius * 0.22));
    for (int i = 0; i < ticks; ++i) {
        // The leading tick is brightest; the others fade behind it.
        const int behind = (lead - i + ticks) % ticks;
        QColor c = colour;
        c.setAlphaF(colour.alphaF() * std::max(0.18, 1.0 - behind / double(ticks)));
        pen.setColor(c);
        painter.setPen(pen);
        const double angle = 2 * std::numbers::pi * i / ticks - std::numbers::pi / 2;
        const QPointF dir(std::cos(angle), std::sin(angle));
        painter.drawLine(centre + dir * radius * 0.5, centre + dir * radius * 0.88);
    }
    painter.restore();
}

void ActivitySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), turnAt(QVClock::instance().nowMs()), m_colour.resolve(this));
    if (isVisible())
        QVClock::instance().requestFrame(this);
}

CapsuleButton::Style popover::capsuleAction(const QString &symbol, double symbolSize, double textSize,
                                            double paddingH, double paddingV, double strokeWidth)
{
    return CapsuleButton::action(symbol, symbolSize, textSize, paddingH, paddingV, strokeWidth);
}

CapsuleButton::Style popover::plainText(double textSize, QVFonts::Weight weight, const QVColor &colour)
{
    CapsuleButton::Style style;
    style.textSize = textSize;
    style.textWeight = weight;
    style.foreground = colour;
    style.paddingH = 0;
    style.paddingV = 2;
    return style;
}
