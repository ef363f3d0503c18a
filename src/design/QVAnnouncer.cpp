#include "design/QVAnnouncer.h"

#include "design/QVAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

// The window's notification: one pixel in its corner, beneath everything, painting nothing.
class Notification : public QWidget {
public:
    explicit Notification(QWidget *window) : QWidget(window)
    {
        setObjectName(QStringLiteral("announcer"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(0, 0, 1, 1);
        lower();
        show();
    }

    QString said;
    std::function<QString()> pending;
    bool queued = false;
    bool saying = false; // while the announcement's event is sent

    void say()
    {
        queued = false;
        const QString text = pending ? QVAccessible::spoken(pending()) : QString();
        pending = nullptr;
        if (text.isEmpty() || !QAccessible::isActive() || !isVisible())
            return;
        said = text;
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        saying = true;
        QAccessible::updateAccessibility(&event);
        saying = false;
    }
};

class NotificationInterface : public QAccessibleWidget {
public:
    explicit NotificationInterface(Notification *widget)
        : QAccessibleWidget(widget, QAccessible::Notification)
    {}
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? static_cast<const Notification *>(widget())->said : QString();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.focusable = false;
        return s;
    }
};

QWidget *speakingWindow(QWidget *from)
{
    QWidget *window = from ? from->window() : nullptr;
    while (window && window->windowType() == Qt::Popup && window->parentWidget())
        window = window->parentWidget()->window();
    return window;
}

} // namespace

QWidget *QVAnnouncer::notificationOf(QWidget *window)
{
    if (!window)
        return nullptr;
    for (QObject *child : window->children())
        if (auto *notification = dynamic_cast<Notification *>(child))
            return notification;
    return nullptr;
}

bool QVAnnouncer::isAnnouncement(const QAccessibleEvent *event)
{
    const auto *notification = dynamic_cast<Notification *>(event->object());
    return notification && notification->saying && event->type() == QAccessible::ObjectShow;
}

QAccessibleInterface *QVAnnouncer::accessibleInterface(QWidget *widget)
{
    auto *notification = dynamic_cast<Notification *>(widget);
    return notification ? new NotificationInterface(notification) : nullptr;
}

bool QVAnnouncer::isNotification(const QObject *object)
{
    return dynamic_cast<const Notification *>(object);
}

void QVAnnouncer::announce(QWidget *from, const QString &text)
{
    if (!text.isEmpty())
        announce(from, std::function<QString()>([text] { return text; }));
}

void QVAnnouncer::announce(QWidget *from, std::function<QString()> text)
{
    if (!QAccessible::isActive() || !text)
        return;
    QWidget *window = speakingWindow(from);
    if (!window)
        return;
    QVAccessible::install();
    auto *notification = static_cast<Notification *>(notificationOf(window));
    if (!notification)
        notification = new Notification(window);
    notification->pending = std::move(text);
    if (!notification->queued) {
        notification->queued = true;
        QTimer::singleShot(0, notification, [notification] { notification->say(); });
    }
}
