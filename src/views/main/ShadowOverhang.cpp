#include "views/main/ShadowOverhang.h"

#include <QEvent>
#include <QWidget>

ShadowOverhang::ShadowOverhang(QWidget *panel, QWidget *place, const QMarginsF &shadow)
    : QObject(panel), m_panel(panel), m_place(place), m_shadow(shadow)
{
    for (QWidget *w = place; w && w != panel->parentWidget(); w = w->parentWidget())
        w->installEventFilter(this);
    follow();
}

QRect ShadowOverhang::panelGeometry(const QRect &place, const QMarginsF &shadow)
{
    return QRectF(place).marginsAdded(shadow).toAlignedRect();
}

void ShadowOverhang::follow()
{
    if (!m_panel || !m_place || !m_panel->parentWidget())
        return;
    const QPoint origin = m_place->mapTo(m_panel->parentWidget(), QPoint(0, 0));
    m_panel->setGeometry(panelGeometry(QRect(origin, m_place->size()), m_shadow));
    m_panel->setVisible(m_place->isVisibleTo(m_panel->parentWidget()));
    m_panel->raise();
}

bool ShadowOverhang::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
