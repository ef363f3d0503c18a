#pragma once
// Keys as a keyboard user sends them: to whatever holds the focus, a press held long enough for the
// key to repeat, and the stops Tab and Shift+Tab walk through.

#include "QtPrinters.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <functional>

namespace keyboardwalk {

inline QString keyText(Qt::Key key)
{
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    default:
        return QString();
    }
}

// Sends one key event to the focus widget of `window` (keys go up to its parents when it
// ignores them, as they do from the platform).
inline void send(QWidget *window, QEvent::Type type, Qt::Key key, bool autoRepeat,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *target = QApplication::focusWidget();
    if (!target || target->window() != window->window())
        target = window;
    QKeyEvent event(type, key, modifiers, keyText(key), autoRepeat);
    QApplication::sendEvent(target, &event);
}

// A press and its release, as a short tap.
inline void tap(QWidget *window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(window, QEvent::KeyPress, key, false, modifiers);
    send(window, QEvent::KeyRelease, key, false, modifiers);
}

// A key held down: its press, `repeats` auto-repeated release and press pairs as X delivers them,
// `intervalMs` apart (with the events of that time processed), then the real release.
inline void hold(QWidget *window, Qt::Key key, int repeats = 20, int intervalMs = 0)
{
    send(window, QEvent::KeyPress, key, false);
    for (int i = 0; i < repeats; ++i) {
        if (intervalMs > 0)
            QTest::qWait(intervalMs);
        send(window, QEvent::KeyRelease, key, true);
        send(window, QEvent::KeyPress, key, true);
    }
    send(window, QEvent::KeyRelease, key, false);
}

// A key held down as X delivers it to a program: the press, then for each repeat a release and a
// press that carry one timestamp and, as Qt's X platform leaves most of them, no repeat flag; then the
// real release. Each goes to whatever holds the focus then, in any window (an action may open one);
// `between` runs after each pair, as the event loop would between the repeats.
inline void holdAsX(QWidget *fallback, Qt::Key key, int repeats = 12,
                    const std::function<void()> &between = {},
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    static quint64 clock = 100000;
    const auto sendAt = [&](QEvent::Type type, quint64 timestamp) {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow() ? QApplication::activeWindow() : fallback;
        QKeyEvent event(type, key, modifiers, 36, 0, 0, keyText(key), false);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(target, &event);
    };
    sendAt(QEvent::KeyPress, clock += 50);
    for (int i = 0; i < repeats; ++i) {
        if (between)
            between();
        const quint64 repeatedAt = clock += 500;
        sendAt(QEvent::KeyRelease, repeatedAt);
        sendAt(QEvent::KeyPress, repeatedAt);
    }
    if (between)
        between();
    sendAt(QEvent::KeyRelease, clock += 40);
}

inline QString focusName()
{
    QWidget *focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(aucun)");
}

// The object names of the widgets that hold the focus after each of `count` Tabs (or Shift+Tabs).
inline QStringList walk(QWidget *window, int count, bool backwards = false)
{
    QStringList stops;
    for (int i = 0; i < count; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        stops << focusName();
    }
    return stops;
}

} // namespace keyboardwalk
