#include "design/QVKeyPress.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace qvkeypress {

bool isReturn(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
           !(event->modifiers() & ~Qt::KeypadModifier);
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
    QVHeldKeys::install();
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

namespace {

QPointer<QVHeldKeys> &heldKeys()
{
    static QPointer<QVHeldKeys> instance;
    return instance;
}

} // namespace

void QVHeldKeys::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || heldKeys())
        return;
    heldKeys() = new QVHeldKeys(app);
    app->installEventFilter(heldKeys());
}

bool QVHeldKeys::isInstalled()
{
    return !heldKeys().isNull();
}

bool QVHeldKeys::repeatsLastRelease(const QKeyEvent *event) const
{
    // An event without a timestamp or a key code from the display server was made by a program (a test
    // sends two taps within one millisecond), which says itself whether it repeats.
    return event->timestamp() != 0 && event->nativeScanCode() != 0 &&
           event->timestamp() == m_lastRelease.timestamp && event->key() == m_lastRelease.key &&
           event->nativeScanCode() == m_lastRelease.scanCode;
}

bool QVHeldKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->isAutoRepeat())
        return false;
    if (type == QEvent::KeyRelease) {
        // The same release reaches this filter once for each widget it goes up through.
        m_lastRelease = {key->key(), key->nativeScanCode(), key->timestamp()};
        return false;
    }
    if (!repeatsLastRelease(key))
        return false;
    if (type == QEvent::ShortcutOverride) {
        // Taken by the focused widget, so that no shortcut runs again; the press follows as a repeat.
        key->accept();
        return true;
    }
    QKeyEvent repeat(QEvent::KeyPress, key->key(), key->modifiers(), key->nativeScanCode(),
                     key->nativeVirtualKey(), key->nativeModifiers(), key->text(), true, key->count(),
                     key->device());
    repeat.setTimestamp(key->timestamp());
    QCoreApplication::sendEvent(watched, &repeat);
    // The repeat went up through the parents itself: the original stops here.
    key->accept();
    return true;
}
