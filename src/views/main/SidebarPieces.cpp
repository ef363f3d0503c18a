#include "views/main/SidebarPieces.h"

#include "design/QVAccessible.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"

#include "design/PowerPalette.h"
#include "design/QVAppearance.h"
#include "design/QVFonts.h"
#include "design/QVPaint.h"
#include "design/QVTheme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

void paintGlowingDot(QPainter &painter, const QPointF &centre, double diameter, const QColor &fill,
                     const QColor &glow, double glowRadius)
{
    const QRectF dot(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    if (glow.alpha() > 0)
        QVPaint::shadow(painter, dot, diameter / 2, glow, glowRadius, QPointF());
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(dot);
}

} // namespace

StatusDot::StatusDot(QWidget *parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void StatusDot::setLit(bool lit)
{
    if (lit != m_lit) {
        m_lit = lit;
        update();
    }
}

void StatusDot::paint(QPainter &painter, const QPointF &centre, bool lit, QVColorScheme scheme)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = (lit ? QVTheme::mint : QVTheme::surface(0.25, 1)).resolve(scheme);
    const QColor glow = lit ? QVTheme::mint.withOpacity(0.6).resolve(scheme) : QColor(Qt::transparent);
    paintGlowingDot(painter, centre, 5, fill, glow, 3);
}

void StatusDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()).center(), m_lit, QVAppearance::schemeOf(this));
}

ScanningDot::ScanningDot(QWidget *parent)
    : QWidget(parent), m_timeline(new QVTimeline(this, 1.0 / 12.0, true))
{
    setFixedSize(sizeHint());
}

void ScanningDot::setRunning(bool running)
{
    m_timeline->setPaused(!running);
}

double ScanningDot::opacityAt(const QDateTime &date)
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    const double t = double(reference.msecsTo(date)) / 1000.0;
    const double pulse = (std::sin(3 * t) + 1) / 2;
    return 0.45 + 0.55 * pulse;
}

void ScanningDot::paint(QPainter &painter, const QPointF &centre, double opacity, QVColorScheme scheme)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    paintGlowingDot(painter, centre, 5, QVTheme::cyan.resolve(scheme),
                    QVTheme::cyan.withOpacity(0.7).resolve(scheme), 4);
    painter.setOpacity(1);
}

void ScanningDot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QDateTime date = m_timeline->context().date;
    paint(painter, QRectF(rect()).center(), date.isValid() ? opacityAt(date) : 1.0,
          QVAppearance::schemeOf(this));
}

PowerLegendBar::PowerLegendBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(3);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PowerLegendBar::paint(QPainter &painter, const QRectF &rect)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(0.85);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVPaint::linear(rect.topLeft(), rect.topRight(),
                                     {PowerPalette::color(0), PowerPalette::color(8), PowerPalette::color(35),
                                      PowerPalette::color(80), PowerPalette::color(150)}));
    painter.drawPath(QVPaint::capsule(rect));
    painter.setOpacity(1);
}

void PowerLegendBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()));
}

ShareBarBackground::ShareBarBackground(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void ShareBarBackground::setShare(double share, const QColor &powerColour)
{
    m_share = share;
    m_colour = powerColour;
    update();
}

double ShareBarBackground::barWidth(double trackWidth, double share)
{
    const double track = std::max(0.0, trackWidth);
    const double part = std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
    return std::min(track, std::max(4.0, track * part));
}

void ShareBarBackground::paint(QPainter &painter, const QRectF &track, double share,
                               const QColor &powerColour, QVColorScheme scheme)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::surface(0.035, 1).resolve(scheme));
    painter.drawPath(QVPaint::capsule(track));
    QColor bar = powerColour;
    bar.setAlphaF(bar.alphaF() * 0.1);
    painter.setBrush(bar);
    painter.drawPath(
        QVPaint::capsule(QRectF(track.topLeft(), QSizeF(barWidth(track.width(), share), track.height()))));
    painter.setBrush(powerColour);
    painter.drawEllipse(
        QRectF(track.left() + padding, track.center().y() - dotDiameter / 2, dotDiameter, dotDiameter));
}

void ShareBarBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), m_share, m_colour, QVAppearance::schemeOf(this));
}

AnnualTileBackground::AnnualTileBackground(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void AnnualTileBackground::paint(QPainter &painter, const QRectF &rect, QVColorScheme scheme)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QVTheme::mint.withOpacity(0.045).resolve(scheme));
    painter.drawPath(QVPaint::roundedRect(rect, 12));
    QVPaint::strokeInside(painter, rect, 12, 0.8, QVTheme::mint.withOpacity(0.13).resolve(scheme));
}

void AnnualTileBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), QVAppearance::schemeOf(this));
}

ChildrenButton::ChildrenButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    QVAccessible::install();
    // Its texts cover it from edge to edge: the ring goes above them.
    QVFocusRing::paintAboveChildren(this, 5);
    QVButtonKeys::install(this);
}

void ChildrenButton::paintEvent(QPaintEvent *)
{
    // Nothing of its own: its children draw it, and the focus ring's layer its ring.
}

LineLimitedLabel::LineLimitedLabel(int lines, const QVColor &colour, QWidget *parent)
    : QVLabel(QString(), parent), m_lines(lines), m_colour(colour)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setForeground(colour);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void LineLimitedLabel::setFont(const QFont &font)
{
    QVLabel::setFont(font);
    setMaximumHeight(int(std::ceil(QFontMetricsF(font).lineSpacing() * m_lines)));
}

QStringList LineLimitedLabel::shownLines(const QString &text, const QFont &font, double width, int limit)
{
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid() && lines.size() < limit;
         line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == limit - 1) {
            const QString rest = text.mid(line.textStart());
            const bool runsOn = line.textStart() + line.textLength() < text.size();
            // What runs on is wider than one line, so eliding it always ends in the ellipsis.
            lines << (runsOn ? QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width)
                             : rest.trimmed());
            break;
        }
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

void LineLimitedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(m_colour.resolve(this));
    const QRectF box(contentsRect());
    const double step = QFontMetricsF(font()).lineSpacing();
    double y = box.top();
    for (const QString &line : shownLines(text(), font(), box.width(), m_lines)) {
        painter.drawText(QRectF(box.left(), y, box.width(), step), Qt::AlignLeft | Qt::AlignTop, line);
        y += step;
    }
}
