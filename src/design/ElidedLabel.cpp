#include "design/ElidedLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent,
                         Qt::TextElideMode mode)
    : QWidget(parent), m_text(text), m_colour(colour), m_mode(mode)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(text);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return QFontMetricsF(font()).elidedText(m_text, m_mode, width());
}

// One pixel beyond the advance keeps the last glyph's soft edge inside the widget.
QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, int(std::ceil(metrics.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    return QSize(int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))) + 1, int(std::ceil(metrics.height())));
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_colour.resolve(this));
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
