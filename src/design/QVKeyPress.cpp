#include "design/QVKeyPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

namespace qvkeypress {

bool isReturn(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

bool isRepeat(const QKeyEvent *event)
{
    return event->isAutoRepeat();
}

QAbstractButton *focusedButton(const QWidget *scope)
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    if (!button || button == scope || !scope || !scope->isAncestorOf(button))
        return nullptr;
    return button->isEnabled() && button->isVisible() ? button : nullptr;
}

void click(QAbstractButton *button)
{
    button->click();
}

} // namespace qvkeypress

void QVRepeatGuard::install(QWidget *target)
{
    target->installEventFilter(new QVRepeatGuard(target));
}

bool QVRepeatGuard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (!key->isAutoRepeat())
        return false;
    const bool isButton = qobject_cast<QAbstractButton *>(watched) != nullptr;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return true;
    case Qt::Key_Space:
    case Qt::Key_Select:
        return isButton;
    default:
        return false;
    }
}
