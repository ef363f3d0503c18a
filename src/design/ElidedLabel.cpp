#include "design/ElidedLabel.h"

#include "design/QVAccessible.h"

#include "design/QVAppearance.h"
#include "design/QVPaint.h"
#include "design/QVPlainText.h"
#include "model/SafeText.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent,
                         Qt::TextElideMode mode)
    : QWidget(parent), m_text(text), m_colour(colour), m_mode(mode)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QVAccessible::setText(this, text);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text && !m_outsideName)
        return;
    m_text = text;
    m_outsideName = false;
    QVAccessible::setText(this, lineText());
    updateGeometry();
    update();
}

void ElidedLabel::setText(const text::Outside &name)
{
    if (name.raw() == m_text && m_outsideName)
        return;
    m_text = name.raw();
    m_outsideName = true;
    QVAccessible::setText(this, lineText());
    updateGeometry();
    update();
}

void ElidedLabel::setCapsule(const Capsule &capsule)
{
    m_capsule = capsule;
    updateGeometry();
    update();
}

QString ElidedLabel::lineText() const
{
    return m_outsideName ? text::shownOnOneLine(text::Outside(m_text)).text() : m_text;
}

QSizeF ElidedLabel::padding() const
{
    return m_capsule ? QSizeF(m_capsule->paddingH, m_capsule->paddingV) : QSizeF(0, 0);
}

QString ElidedLabel::shownText() const
{
    const double room = std::max(0.0, width() - 2 * padding().width());
    if (m_outsideName)
        return QVPlainText::fittedName(text::Outside(m_text), QFontMetricsF(font()), room, m_mode).text();
    return QFontMetricsF(font()).elidedText(m_text, m_mode, room);
}

// Without a capsule, one pixel beyond the advance keeps the last glyph's soft edge inside the widget;
// a capsule's padding already does.
QSize ElidedLabel::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const QSizeF pad = padding() * 2;
    if (m_capsule)
        return QSizeF(std::ceil(metrics.horizontalAdvance(lineText()) + pad.width()),
                      std::ceil(metrics.height() + pad.height()))
            .toSize();
    return QSize(int(std::ceil(metrics.horizontalAdvance(lineText()))) + 1, int(std::ceil(metrics.height())));
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetricsF metrics(font());
    const int ellipsis = int(std::ceil(metrics.horizontalAdvance(QStringLiteral("…")))) + 1;
    if (!m_capsule)
        return QSize(ellipsis, sizeHint().height());
    // A badge never asks for more than its whole text (a count may be narrower than "…").
    const QSize whole = sizeHint();
    return QSize(std::min(whole.width(), ellipsis + int(std::ceil(2 * m_capsule->paddingH))), whole.height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(rect());
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    if (m_capsule) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(QVPaint::capsule(box), m_capsule->fill.resolve(QVAppearance::schemeOf(this)));
        alignment = Qt::AlignCenter;
    }
    const double inset = padding().width();
    painter.setPen(m_colour.resolve(this));
    painter.drawText(box.adjusted(inset, 0, -inset, 0), alignment | Qt::TextSingleLine, shownText());
}
