#include "views/devices/DeviceCardView.h"

// The card's answers to the pointer, the keyboard, the context menu and tooltips.

#include "design/BrandBadge.h"
#include "design/QVPlainText.h"
#include "views/devices/DeviceTexts.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include <utility>

void DeviceCardView::enterEvent(QEnterEvent *event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void DeviceCardView::leaveEvent(QEvent *event)
{
    setHovered(false);
    m_pressed = false;
    QWidget::leaveEvent(event);
}

void DeviceCardView::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void DeviceCardView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool wasPressed = std::exchange(m_pressed, false);
    if (wasPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit selectRequested(m_device.id());
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeviceCardView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A held key opens the panel once.
        if (!event->isAutoRepeat())
            emit selectRequested(m_device.id());
        return;
    }
    // The menu key and Shift+F10 open the card's menu beside the card, as a right click does.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        if (!event->isAutoRepeat()) {
            QMenu *menu = createContextMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(mapToGlobal(rect().center()));
        }
        return;
    }
    QWidget::keyPressEvent(event);
}

QMenu *DeviceCardView::createContextMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("deviceCardMenu"));
    const QString id = m_device.id();
    QAction *rename = menu->addAction(QStringLiteral("Renommer…"));
    rename->setObjectName(QStringLiteral("renameDeviceAction"));
    connect(rename, &QAction::triggered, this, [this, id] { emit renameRequested(id); });
    menu->addSeparator();
    QAction *copyIP = menu->addAction(QStringLiteral("Copier l'adresse IP"));
    copyIP->setObjectName(QStringLiteral("copyIPAddressAction"));
    const QString ip = m_device.host.ipAddress;
    connect(copyIP, &QAction::triggered, this, [ip] { DeviceTexts::copyToClipboard(ip); });
    if (m_device.host.macAddress) {
        QAction *copyMAC = menu->addAction(QStringLiteral("Copier l'adresse MAC"));
        copyMAC->setObjectName(QStringLiteral("copyMACAddressAction"));
        const QString mac = *m_device.host.macAddress;
        connect(copyMAC, &QAction::triggered, this, [mac] { DeviceTexts::copyToClipboard(mac); });
    }
    menu->addSeparator();
    QAction *open = menu->addAction(QStringLiteral("Ouvrir la fiche"));
    open->setObjectName(QStringLiteral("openDeviceAction"));
    connect(open, &QAction::triggered, this, [this, id] { emit selectRequested(id); });
    return menu;
}

void DeviceCardView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool DeviceCardView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const Layout l = layoutFor(currentCard(), m_content);
        QString tip;
        if (l.confidenceBadge.contains(help->pos()))
            tip = QStringLiteral("Indice de confiance de l'inférence");
        else if (l.badge.contains(help->pos()))
            tip = BrandBadge::toolTipFor(m_content.brand);
        else
            tip = toolTipText();
        QToolTip::showText(help->globalPos(), QVPlainText::toolTip(tip), this);
        return true;
    }
    return QWidget::event(event);
}
