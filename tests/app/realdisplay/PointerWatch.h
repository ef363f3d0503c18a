#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWindow>

#include <optional>

// Where the application last saw the pointer: in which of its windows, and where in it (logical
// pixels); and how many button presses and releases, wheel turns and key presses its windows have
// received, so that input sent through the display server can be waited for until it has been handled.
// Watches every window's input events from its construction, each counted once, at the window the
// display server gave it to.
class PointerWatch : public QObject {
public:
    PointerWatch();
    ~PointerWatch() override;

    QPointer<QWindow> window;
    QPointF position;
    bool inside = false;
    quint64 buttonPresses = 0;
    quint64 buttonReleases = 0;
    quint64 wheels = 0;
    quint64 keyPresses = 0; // other keys than modifiers, repeats included, shortcuts too

private:
    // The press last counted: its offers to the shortcuts and its delivery are one press. Two keys
    // typed quickly may share a millisecond (a nested compositor stamps what it reads in one go).
    struct KeyStamp {
        quint64 timestamp = 0;
        int key = 0;
        quint32 scanCode = 0;
        bool operator==(const KeyStamp &) const = default;
    };
    std::optional<KeyStamp> m_lastKey;

public:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
