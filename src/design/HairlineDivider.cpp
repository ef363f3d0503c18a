#include "design/HairlineDivider.h"

#include "design/QVAccessible.h"

#include "design/QVTheme.h"

#include <QPainter>

HairlineDivider::HairlineDivider(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(1);
    QVAccessible::setDecorative(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void HairlineDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QVTheme::hairline.resolve(this));
}
