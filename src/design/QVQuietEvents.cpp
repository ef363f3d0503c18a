#include "design/QVQuietEvents.h"

#include "design/QVAnnouncer.h"

#include <QAccessible>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

QList<QPointer<QWidget>> &shownThisTurn()
{
    static QList<QPointer<QWidget>> shown;
    return shown;
}
bool flushing = false;

// Says the showing of each widget that showed in the last turn and is still shown, unless a widget
// above it showed too (it then shows as part of that one).
void sayShown()
{
    const QList<QPointer<QWidget>> shown = std::exchange(shownThisTurn(), {});
    flushing = true;
    for (const QPointer<QWidget> &widget : shown) {
        if (!widget || !widget->isVisible())
            continue;
        const bool underAnother =
            std::any_of(shown.cbegin(), shown.cend(), [&](const QPointer<QWidget> &other) {
                return other && other != widget && other->isAncestorOf(widget);
            });
        if (underAnother)
            continue;
        QAccessibleEvent event(widget.data(), QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
    flushing = false;
}

} // namespace

bool QVQuietEvents::isUnheard(QAccessibleEvent *event)
{
    if (QVAnnouncer::isAnnouncement(event))
        return false;
    if (QVAnnouncer::isNotification(event->object()))
        return true;
    if (flushing)
        return false;
    auto *widget = qobject_cast<QWidget *>(event->object());
    if (!widget)
        return false;
    switch (event->type()) {
    case QAccessible::ObjectHide:
        // Said by the topmost widget that hid: its parent is still shown.
        return !widget->isWindow() && !(widget->parentWidget() && widget->parentWidget()->isVisible());
    case QAccessible::ObjectShow:
        if (widget->isWindow() || !widget->isVisible())
            return !widget->isVisible();
        if (shownThisTurn().isEmpty())
            QTimer::singleShot(0, [] { sayShown(); });
        shownThisTurn().append(widget);
        return true;
    case QAccessible::ObjectDestroyed:
        return false;
    case QAccessible::DescriptionChanged:
        // A tool tip changing on a widget that has no name (a backdrop, a tile's fill): nothing a screen
        // reader says is made of it, yet it would ask for it.
        if (widget->accessibleName().isEmpty() && !widget->hasFocus())
            return true;
        [[fallthrough]];
    case QAccessible::NameChanged:
    case QAccessible::StateChanged:
    case QAccessible::ValueChanged:
        // A widget that has shown before (it is polished as it first shows) may show again: a screen
        // reader that read its old name or state keeps it until told of the new one.
        return !widget->isVisible() && !widget->testAttribute(Qt::WA_WState_Polished);
    default:
        return !widget->isVisible();
    }
}
