#include "design/QVScrollHover.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

namespace {

// One per scroll area; several scrolls in one turn of the event loop give one move.
class ScrollHover : public QObject {
public:
    explicit ScrollHover(QAbstractScrollArea *area) : QObject(area), m_area(area)
    {
        setObjectName(QStringLiteral("qvScrollHover"));
        for (QScrollBar *bar : {area->horizontalScrollBar(), area->verticalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, &ScrollHover::schedule);
    }

private:
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QMetaObject::invokeMethod(this, &ScrollHover::moveAtPointer, Qt::QueuedConnection);
    }

    void moveAtPointer()
    {
        m_pending = false;
        QWidget *viewport = m_area->viewport();
        QWidget *window = m_area->window();
        QWindow *handle = window->windowHandle();
        if (!handle || !viewport->isVisible() || QGuiApplication::mouseButtons() != Qt::NoButton ||
            QApplication::activePopupWidget())
            return;
        const QPoint global = QCursor::pos();
        if (!viewport->rect().contains(viewport->mapFromGlobal(global)))
            return;
        // Another window over the pointer keeps it (none is found off every screen).
        if (QWidget *top = QApplication::topLevelAt(global); top && top != window)
            return;
        const QPointF local = handle->mapFromGlobal(QPointF(global));
        QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(handle, &move);
    }

    QPointer<QAbstractScrollArea> m_area;
    bool m_pending = false;
};

} // namespace

void qvHoverFollowsScrolling(QAbstractScrollArea *area)
{
    if (!area || area->findChild<ScrollHover *>(QStringLiteral("qvScrollHover"), Qt::FindDirectChildrenOnly))
        return;
    new ScrollHover(area);
}

QVHoverWatch::QVHoverWatch(QWidget *widget, std::function<void()> left)
    : QObject(widget), m_widget(widget), m_left(std::move(left))
{}

void QVHoverWatch::start()
{
    QWindow *window = m_widget->window()->windowHandle();
    if (window == m_window)
        return;
    stop();
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void QVHoverWatch::stop()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = nullptr;
}

bool QVHoverWatch::eventFilter(QObject *, QEvent *event)
{
    bool away = false;
    if (event->type() == QEvent::Leave) {
        away = true;
    } else if (event->type() == QEvent::MouseMove) {
        // The window's own coordinates are those of its top-level widget.
        const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
        away =
            !m_widget->isVisible() || !m_widget->rect().contains(m_widget->mapFrom(m_widget->window(), at));
    }
    if (away) {
        stop();
        m_left();
    }
    return false;
}
