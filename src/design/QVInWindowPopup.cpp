#include "design/QVInWindowPopup.h"

#include "design/QVFocusOwner.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace {

constexpr const char *layerName = "qvPopupLayer";

// A transparent child of the window over all of it, holding the popup: a press on it (anywhere but
// the popup) closes the popup, as a press outside a popup window does, and goes no further; keys the
// popup leaves go no further either, Escape closing it.
class PopupLayer : public QWidget {
public:
    PopupLayer(QWidget *window, QWidget *popup) : QWidget(window), m_window(window), m_popup(popup)
    {
        setObjectName(QLatin1String(layerName));
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        QVFocusOwner::instance().rememberReturn(this, window);
        setGeometry(window->rect());
        window->installEventFilter(this);
        // Its own focus chain, as a popup window has.
        popup->setParent(this, Qt::SubWindow);
        popup->installEventFilter(this);
        connect(popup, &QObject::destroyed, this, &PopupLayer::end);
    }

    void begin(const QPoint &at)
    {
        m_popup->move(at);
        show();
        raise();
        m_popup->show();
        QWidget *focus = m_popup->focusWidget() ? m_popup->focusWidget() : m_popup.data();
        focus->setFocus(Qt::PopupFocusReason);
    }

    void closePopup()
    {
        if (m_popup)
            m_popup->close();
    }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TabletPress:
            event->accept();
            closePopup();
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
                closePopup();
            event->accept();
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TabletRelease:
        case QEvent::TabletMove:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            event->accept();
            return true;
        default:
            return QWidget::event(event);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
            setGeometry(m_window->rect());
        // Closed or hidden: the layer goes with it.
        if (watched == m_popup && event->type() == QEvent::Hide)
            end();
        return QWidget::eventFilter(watched, event);
    }

private:
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        hide();
        QVFocusOwner::instance().giveBack(this, {Qt::PopupFocusReason});
        if (m_popup && !m_popup->testAttribute(Qt::WA_DeleteOnClose))
            m_popup->setParent(nullptr); // outlives its layer, as a popup window would
        deleteLater();
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_popup;
    bool m_ended = false;
};

} // namespace

namespace QVInWindowPopup {

bool neededFor(const QString &platformName)
{
    return platformName.startsWith(QLatin1String("wayland"));
}

void open(QWidget *popup, QWidget *window, const QPoint &at)
{
    auto *layer = new PopupLayer(window->window(), popup);
    layer->begin(at);
}

void closeIn(QWidget *window)
{
    if (!window)
        return;
    for (QWidget *layer :
         window->window()->findChildren<QWidget *>(QLatin1String(layerName), Qt::FindDirectChildrenOnly))
        if (layer->isVisible())
            static_cast<PopupLayer *>(layer)->closePopup();
}

bool isInWindow(const QWidget *widget)
{
    return widget && widget->parentWidget() &&
           widget->parentWidget()->objectName() == QLatin1String(layerName);
}

} // namespace QVInWindowPopup
