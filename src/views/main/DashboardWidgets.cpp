#include "views/main/DashboardWidgets.h"

#include "design/QVAppearance.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
#include "design/QVSymbols.h"
#include "design/QVTheme.h"

#include <QLayout>
#include <QPainter>

namespace dashboard {

QVLabel *text(const QString &value, double size, QVFonts::Weight weight, QVFonts::Design design,
              const QVColor &colour, QWidget *parent)
{
    auto *label = new QVLabel(value, parent);
    label->setFont(QVFonts::font(size, weight, design));
    label->setForeground(colour);
    return label;
}

QVLabel *symbol(const QString &name, double size, const QVColor &colour, QWidget *parent)
{
    auto *label = new QVLabel(QVSymbols::text(name), parent);
    label->setFont(QVFonts::symbolFont(size));
    label->setForeground(colour);
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(QVSymbols::sizeFor(size).toSize());
    label->setAccessibleName(QString()); // decorative
    return label;
}

} // namespace dashboard

ElidedLabel::ElidedLabel(const QString &text, const QFont &font, const QVColor &colour, QWidget *parent)
    : QWidget(parent), text_(text), colour_(colour)
{
    setFont(font);
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == text_)
        return;
    text_ = text;
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text_, Qt::ElideRight, width());
}

QSize ElidedLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text_), fontMetrics().height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(0, fontMetrics().height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(colour_.resolve(this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

PlainButton::PlainButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize PlainButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}

CapsuleControlBackground::CapsuleControlBackground(double lineWidth, QWidget *parent)
    : QWidget(parent), lineWidth_(lineWidth)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CapsuleControlBackground::paint(QPainter &painter, const QRectF &capsule, double lineWidth, QVColorScheme scheme)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(QVPaint::capsule(capsule), QVTheme::controlFill.resolve(scheme));
    QVPaint::strokeInside(painter, capsule, -1, lineWidth, QVTheme::controlStroke.resolve(scheme));
    painter.restore();
}

void CapsuleControlBackground::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(rect()), lineWidth_, QVAppearance::schemeOf(this));
}
