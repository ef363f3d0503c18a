#pragma once

#include <QEvent>
#include <QHash>
#include <QMultiHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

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

    // Where the keyboard goes back when a container (a panel, popover or sheet) that took it lets it go,
    // kept here for every container alike.
    // Remembers the control that has the keyboard now, when it lies in `window` (null: any window).
    void rememberReturn(const QObject *container, const QWidget *window = nullptr);
    // Remembers `to`, which gives the keyboard back itself (to a control a view builds on demand).
    void rememberReturn(const QObject *container, std::function<void(Qt::FocusReason)> to);
    struct GiveBack {
        Qt::FocusReason reason = Qt::OtherFocusReason;
        // Even when the focus has moved on since (a window handing it to its first control).
        bool evenIfMoved = false;
        // Once more after the events now pending, which may rebuild the view that held the control.
        bool againAfterPendingEvents = false;
    };
    // Hands the keyboard back to what was remembered for `container`, then forgets it: to the control
    // itself or, when it is gone or hidden, to a shown control of its window under its name (a view
    // rebuilt meanwhile). Unless `evenIfMoved`, only while the focus is nowhere, hidden, inside
    // `container` or on a widget holding it.
    void giveBack(const QObject *container, GiveBack how);
    void giveBack(const QObject *container) { giveBack(container, GiveBack{}); }

    // A Tab walk a view lays out itself (reading order, a list that is one stop): a stop is a widget,
    // or the item at `item` of the view's one list, built when the walk reaches it.
    struct TabStop {
        QWidget *widget = nullptr;
        int item = -1;
        bool operator==(const TabStop &) const = default;
    };
    struct TabWalk {
        std::function<QList<TabStop>()> stops;
        // The list's item that `focus` is, or -1.
        std::function<int(const QWidget *focus)> itemOf;
        std::function<void(int item, Qt::FocusReason reason)> enterItem;
    };
    // Moves the focus one stop along `walk`, round at either end, as Tab (`next`) or Shift+Tab does;
    // false when the walk has no stop. A view calls it from QWidget::focusNextPrevChild.
    bool moveAlong(const TabWalk &walk, bool next) const;
    // The Tab stops of `window` under `roots` (a root included), leaving out `excluded` and what it
    // holds, in reading order: by rows from the top (widgets whose middles lie within half a row of
    // each other share one), then from the left.
    static QList<QWidget *> stopsInReadingOrder(const QList<QWidget *> &roots, const QWidget *window,
                                                const QWidget *excluded = nullptr);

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

    struct Return {
        QPointer<QWidget> widget;
        QPointer<QWidget> window;
        QString name;
        std::function<void(Qt::FocusReason)> to;
    };
    void windowEvent(QWidget *window, QEvent::Type type);
    void windowActivated(QWidget *window);
    void sheetShown(QWidget *sheet);
    void sheetHidden(QWidget *sheet);
    void forgetWhenDestroyed(const QObject *container);
    static void giveBackNow(const Return &to, const QObject *container, const GiveBack &how);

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
    // Keys are only compared, never followed.
    QHash<const QObject *, Return> m_returns;
    // The windows whose look input has decided; keys are only compared, never followed.
    QHash<const QWidget *, QPointer<QWidget>> m_decided;
};
