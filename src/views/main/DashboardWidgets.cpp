#include "views/main/DashboardWidgets.h"

#include "design/QVAccessible.h"
#include "design/QVAppearance.h"
#include "design/QVButtonKeys.h"
#include "design/QVFocusRing.h"
#include "design/QVModifiers.h"
#include "design/QVPaint.h"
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

} // namespace dashboard

PlainButton::PlainButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::TabFocus);
    QVAccessible::install();
    QVFocusRing::follow(this);
    QVButtonKeys::install(this);
}

void PlainButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFocusRing(painter);
}

void PlainButton::paintFocusRing(QPainter &painter) const
{
    QVFocusRing::paintIfShown(painter, this, QRectF(rect()), m_focusRingRadius);
}

QSize PlainButton::sizeHint() const
{
    return layout() ? layout()->sizeHint() : QSize();
}
