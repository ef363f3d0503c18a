#pragma once

#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>

class QWidget;

// The one owner of keyboard focus for the whole application: which widget draws the focus ring, and
// which panel, sheet or popover holds the focus and where it goes back. The application object makes
// it at start-up and hands it to the kit (setCurrent); the kit's controls reach it through instance().
// It is the application's only event filter for focus, and looks at focus changes, key presses and
// pointer presses alone.
//
// The ring follows Qt's own rule, kept per window in Qt::WA_KeyboardFocusChange: a window shows where
// its focus is once the keyboard moved it (Tab, Shift+Tab, a shortcut, a key pressed in the focused
// control, focus the program moves after such a key) and stops at the next press of a pointer anywhere.
// Escape alone changes nothing: it only dismisses, and a mouse user presses it too.
class QVFocusOwner : public QObject {
public:
    // Turns Qt's mnemonics off for the program's life: its texts are drawn as written, an "&" is a
    // character and never an Alt shortcut that Qt would grab for a button.
    explicit QVFocusOwner(QObject *parent = nullptr);
    ~QVFocusOwner() override;

    // The owner the application handed to the kit; when the kit is used without one (a view on its
    // own, in a test), one made for the application on first use.
    static QVFocusOwner &instance();
    static void setCurrent(QVFocusOwner *owner);

    // Whether `widget` draws the ring now: it holds the focus (or follows the widget that does) in a
    // window whose focus the keyboard moved.
    bool showsRing(const QWidget *widget) const;
    void follow(QWidget *owner, QWidget *target);
    void paintAboveChildren(QWidget *owner, double radius);

    // `container` (a popover's window, a panel, a sheet) takes the focus each time it is shown, on its
    // first Tab stop, and hands it back to `opener` when it is hidden, as long as the focus was still
    // inside it or nowhere.
    void holdWhileOpen(QWidget *container, QWidget *opener);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Input { none, pointer, keyboard };

    void keyPressed(int key);
    void pointerPressed();
    void focused(QWidget *widget, Qt::FocusReason reason);
    bool textFieldEntered(QWidget *widget, Qt::FocusReason reason);
    // Sets whether `window` shows the ring, as input in it decided.
    void decide(QWidget *window, bool keyboard);
    void settle();
    void setRing(QWidget *widget);
    void repaint(QWidget *target);
    bool follows(const QWidget *target, const QWidget *owner) const;
    void opened(QWidget *container);
    void closed(QWidget *container);

    friend class QVRingLayer;
    void placeLayer(QWidget *layer, const QWidget *owner) const;

    Input m_last = Input::none;
    bool m_substituting = false;
    QPointer<QWidget> m_ring;
    // Owners are children or parents of their targets, so a target usually outlives them; the pointers
    // guard the rest.
    QMultiHash<QWidget *, QPointer<QWidget>> m_followers;
    QSet<QWidget *> m_watched;
    QHash<const QWidget *, QPointer<QWidget>> m_layers;
    QHash<const QWidget *, QPointer<QWidget>> m_openers;
    // The windows whose look input has decided; keys are only compared, never followed.
    QHash<const QWidget *, QPointer<QWidget>> m_decided;
};
