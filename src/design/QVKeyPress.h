#pragma once

#include <QObject>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// How the windows answer Return and held keys. A focused button is what Return presses; the
// window's default action runs only while no button holds the focus. A held key's auto-repeat
// never runs an action again: downloads, joins, saves and windows happen once per press.
namespace qvkeypress {

// Return, or Enter on the keypad, with no other modifier.
bool isReturn(const QKeyEvent *event);

// The enabled, visible button inside `scope` (not `scope` itself) that holds the keyboard focus.
QAbstractButton *focusedButton(const QWidget *scope);

// Whether a held key's auto-repeat sent this press.
bool isRepeat(const QKeyEvent *event);
void click(QAbstractButton *button);

// Answers a Return pressed within `scope`: a repeat of a held Return does nothing; otherwise the
// focused button is clicked, or, without one, `fallback` runs. Says whether the event was Return
// (and so was taken).
template <typename Fallback> bool handleReturn(QKeyEvent *event, const QWidget *scope, Fallback &&fallback)
{
    if (!isReturn(event))
        return false;
    if (isRepeat(event))
        return true;
    if (QAbstractButton *button = focusedButton(scope))
        click(button);
    else
        fallback();
    return true;
}

} // namespace qvkeypress

// Tells a held key's repeats from fresh presses for the whole application, whatever the platform flags.
// On X, a held key sends a release and a press with one timestamp for each repeat, and Qt's X platform
// flags only the pairs it finds together in its queue: the others arrive as fresh presses. A press with
// the timestamp of the release just before it, of the same key, is such a repeat: it is delivered in its
// place as a press flagged as a repeat, so every control's own test of `isAutoRepeat()` (Qt's buttons
// and line edits among them) sees what the user did. A shortcut is not triggered by such a repeat.
class QVHeldKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application's key events from now on; later calls do nothing.
    static void install();
    static bool isInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    bool repeatsLastRelease(const QKeyEvent *event) const;

    struct Release {
        int key = 0;
        quint32 scanCode = 0;
        quint64 timestamp = 0;
    };
    Release m_lastRelease;
};

// Keeps a held key from repeating what a press does once: installed on a text field, it swallows
// the repeats of Return and Enter (a line edit would emit returnPressed for each); on a button,
// also those of Space.
class QVRepeatGuard : public QObject {
    Q_OBJECT
public:
    // Installs a guard owned by `target`.
    static void install(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
