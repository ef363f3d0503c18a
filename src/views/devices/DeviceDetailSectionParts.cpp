#include "views/devices/DeviceDetailSectionParts.h"

#include "design/QVModifiers.h"
#include "views/devices/DetailWidgets.h"

#include <QPainter>

#include <algorithm>

namespace DeviceDetailSectionParts {

QFont rounded(double size, Weight weight)
{
    return QVFonts::font(size, weight, Design::rounded);
}
QFont mono(double size, Weight weight)
{
    return QVFonts::font(size, weight, Design::monospaced);
}

double baselineIn(double top, double height, const QFontMetricsF &m)
{
    return top + (height + m.ascent() - m.descent()) / 2;
}

void drawText(QPainter &p, const QPointF &baseline, const QFont &font, const QColor &colour,
              const QString &text)
{
    p.setFont(font);
    p.setPen(colour);
    p.drawText(baseline, text);
}

// Draws `text` shrunk down to `minimumScale` of `font` to fit `width`, then shortened.
void drawFitted(QPainter &p, const QPointF &baseline, QFont font, double minimumScale, double width,
                const QColor &colour, const QString &text)
{
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > width && natural > 0) {
        const double scale = std::max(minimumScale, width / natural);
        font.setPointSizeF(font.pointSizeF() * scale);
    }
    drawText(p, baseline, font, colour, QFontMetricsF(font).elidedText(text, Qt::ElideRight, width));
}

QVLabel *label(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent)
{
    auto *l = new QVLabel(text, parent);
    l->setFont(font);
    l->setForeground(colour);
    return l;
}

} // namespace DeviceDetailSectionParts
