#include "design/QVFocusOwner.h"

#include "design/QVAccessible.h"
#include "design/QVFocusRing.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QWidget>

// Qt's documented switch for mnemonics (on by default on Linux), exported but declared in no header.
void qt_set_sequence_auto_mnemonic(bool on);

namespace {

QPointer<QVFocusOwner> &current()
{
    static QPointer<QVFocusOwner> owner;
    return owner;
}

// The ring of a layer goes around its owner, a gap of 1 point out, clear of the texts that reach the
// owner's edges.
constexpr QMargins layerMargins{5, 5, 5, 5};

bool keyboardMoved(const QWidget *window)
{
    return window && window->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

// The layer that draws an owner's ring above everything in its window; it follows the owner's place.
class QVRingLayer : public QWidget {
public:
    QVRingLayer(QWidget *owner, double radius) : QWidget(owner->window()), m_owner(owner), m_radius(radius)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        QVAccessible::setDecorative(this);
        hide();
        owner->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The owner, or one of its ancestors (see placeLayer), moved or changed size.
        if (m_owner && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible() &&
            (watched == m_owner ||
             (watched->isWidgetType() && static_cast<QWidget *>(watched)->isAncestorOf(m_owner))))
            QVFocusOwner::instance().placeLayer(this, m_owner);
        return false;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (m_owner)
            QVFocusRing::paintIfShown(painter, m_owner, QRectF(rect()),
                                      m_radius < 0 ? m_radius : m_radius + layerMargins.left());
    }

private:
    QPointer<QWidget> m_owner;
    double m_radius;
};

QVFocusOwner::QVFocusOwner(QObject *parent) : QObject(parent)
{
    qt_set_sequence_auto_mnemonic(false);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installEventFilter(this);
}

QVFocusOwner::~QVFocusOwner()
{
    for (const QPointer<QWidget> &layer : std::as_const(m_layers))
        delete layer.data();
}

QVFocusOwner &QVFocusOwner::instance()
{
    if (!current())
        current() = new QVFocusOwner(QCoreApplication::instance());
    return *current();
}

void QVFocusOwner::setCurrent(QVFocusOwner *owner)
{
    if (current() == owner)
        return;
    // One owner at a time: one the kit made for itself gives way to the application's.
    if (current() && current()->parent() == QCoreApplication::instance())
        delete current().data();
    current() = owner;
}

bool QVFocusOwner::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: this sees every event of the application, paints included.
    switch (event->type()) {
    case QEvent::KeyPress:
        keyPressed(static_cast<QKeyEvent *>(event)->key());
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        pointerPressed();
        break;
    case QEvent::FocusIn:
        if (watched->isWidgetType() && !m_substituting) {
            auto *widget = static_cast<QWidget *>(watched);
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            focused(widget, reason);
            return textFieldEntered(widget, reason);
        }
        break;
    case QEvent::FocusOut:
        settle();
        break;
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::WindowActivate:
        if (!watched->isWidgetType())
            break;
        if (auto *widget = static_cast<QWidget *>(watched); widget->isWindow())
            windowEvent(widget, event->type());
        if (event->type() != QEvent::WindowActivate && m_openers.contains(static_cast<QWidget *>(watched))) {
            if (event->type() == QEvent::Show)
                opened(static_cast<QWidget *>(watched));
            else
                closed(static_cast<QWidget *>(watched));
        }
        break;
    default:
        break;
    }
    return false;
}

void QVFocusOwner::keyPressed(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return;
    case Qt::Key_Escape:
        // Escape dismisses, for mouse users as well; only before any other input (a sheet shown at
        // launch, closed from the keyboard) does it tell that the keyboard is in use.
        if (m_last == Input::none)
            m_last = Input::keyboard;
        return;
    default:
        break;
    }
    m_last = Input::keyboard;
    // A key pressed in a control reached by a click shows where the keyboard acts from then on; text
    // fields keep their own focused look while typing.
    QWidget *focus = QApplication::focusWidget();
    if (focus && !qobject_cast<QLineEdit *>(focus) && !keyboardMoved(focus->window())) {
        decide(focus->window(), true);
        settle();
    }
}

void QVFocusOwner::pointerPressed()
{
    m_last = Input::pointer;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        decide(window, false);
    settle();
}

void QVFocusOwner::focused(QWidget *widget, Qt::FocusReason reason)
{
    QWidget *window = widget->window();
    switch (reason) {
    // Qt moves the focus on "as by Tab" off a widget that hides (a control of an in-window sheet that
    // closes at a click): after pointer use that is no keyboard's doing.
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        if (m_last != Input::pointer)
            decide(window, true);
        break;
    case Qt::ShortcutFocusReason:
        decide(window, true);
        break;
    case Qt::MouseFocusReason:
        decide(window, false);
        break;
    // Focus coming back with its window keeps the look that input gave it there (a sheet's keys do not
    // put a ring where a click had left none); a window no input reached yet follows the last input.
    case Qt::ActiveWindowFocusReason:
        if (m_last == Input::keyboard && m_decided.value(window) != window)
            decide(window, true);
        break;
    // Focus the program moves (a panel opening, a popup closing) follows the last input: after a key,
    // the keyboard user follows it; after a click, nothing changes.
    default:
        if (m_last == Input::keyboard)
            decide(window, true);
        break;
    }
    settle();
}

void QVFocusOwner::decide(QWidget *window, bool keyboard)
{
    window->setAttribute(Qt::WA_KeyboardFocusChange, keyboard);
    if (m_decided.value(window) == window)
        return;
    m_decided.insert(window, window);
    connect(window, &QObject::destroyed, this, [this, window] { m_decided.remove(window); });
}

// Qt says that a widget took the focus only once the widget has handled its FocusIn. A line edit entered
// with Tab selects its text there, and the caret and selection events that sends reach the screen reader
// first: Orca then takes the field for focused already, because its caret moved, and never says its name.
// So while a screen reader listens, the field gets its FocusIn as for focus the program moves (which
// selects nothing) and selects its text on the next turn of the loop, after Qt has said the focus.
bool QVFocusOwner::textFieldEntered(QWidget *widget, Qt::FocusReason reason)
{
    auto *field = qobject_cast<QLineEdit *>(widget);
    if (!field || !QAccessible::isActive() || !field->inputMask().isEmpty() || field->hasSelectedText())
        return false;
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason)
        return false;
    m_substituting = true;
    QFocusEvent quiet(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(field, &quiet);
    m_substituting = false;
    QMetaObject::invokeMethod(
        field,
        [field] {
            if (field->hasFocus() && !field->hasSelectedText())
                field->selectAll();
        },
        Qt::QueuedConnection);
    return true;
}

void QVFocusOwner::settle()
{
    QWidget *focus = QApplication::focusWidget();
    setRing(focus && keyboardMoved(focus->window()) ? focus : nullptr);
}

void QVFocusOwner::setRing(QWidget *widget)
{
    if (widget == m_ring)
        return;
    QWidget *before = m_ring.data();
    m_ring = widget;
    repaint(before);
    repaint(widget);
}

void QVFocusOwner::repaint(QWidget *target)
{
    if (!target)
        return;
    target->update();
    const auto owners = m_followers.values(target);
    for (const QPointer<QWidget> &owner : owners)
        if (owner)
            owner->update();
    for (const QPointer<QWidget> &owner : owners + QList<QPointer<QWidget>>{target})
        if (owner)
            if (QWidget *layer = m_layers.value(owner.data()))
                placeLayer(layer, owner);
}

bool QVFocusOwner::showsRing(const QWidget *widget) const
{
    QWidget *focus = QApplication::focusWidget();
    if (!widget || !focus || !keyboardMoved(focus->window()))
        return false;
    return follows(focus, widget) || widget->focusProxy() == focus;
}

bool QVFocusOwner::follows(const QWidget *target, const QWidget *owner) const
{
    if (target == owner)
        return true;
    for (auto it = m_followers.constFind(const_cast<QWidget *>(target));
         it != m_followers.cend() && it.key() == target; ++it)
        if (it.value() == owner)
            return true;
    return false;
}

void QVFocusOwner::follow(QWidget *owner, QWidget *target)
{
    if (!owner)
        return;
    if (!target)
        target = owner;
    if (follows(target, owner))
        return;
    if (!m_watched.contains(target)) {
        m_watched.insert(target);
        connect(target, &QObject::destroyed, this, [this, target] {
            m_followers.remove(target);
            m_watched.remove(target);
        });
    }
    m_followers.insert(target, owner);
}

void QVFocusOwner::paintAboveChildren(QWidget *owner, double radius)
{
    if (!owner || m_layers.value(owner))
        return;
    auto *layer = new QVRingLayer(owner, radius);
    m_layers.insert(owner, layer);
    connect(owner, &QObject::destroyed, this, [this, owner, layer = QPointer<QWidget>(layer)] {
        m_layers.remove(owner);
        delete layer.data();
    });
    follow(owner, owner);
}

void QVFocusOwner::placeLayer(QWidget *layer, const QWidget *owner) const
{
    const bool show = showsRing(owner);
    if (show && layer->parentWidget() != owner->window())
        layer->setParent(owner->window());
    if (show) {
        QWidget *parent = layer->parentWidget();
        const QPoint at = owner->mapTo(parent, QPoint(0, 0));
        // A scroll or a layout change moves an ancestor, not the owner: the layer follows those too.
        for (QWidget *above = owner->parentWidget(); above && above != parent; above = above->parentWidget())
            above->installEventFilter(layer);
        layer->setGeometry(QRect(at, owner->size()).marginsAdded(layerMargins));
        layer->raise();
    }
    layer->setVisible(show);
    layer->update();
}

void QVFocusOwner::holdWhileOpen(QWidget *container, QWidget *opener)
{
    if (!container)
        return;
    const bool known = m_openers.contains(container);
    m_openers.insert(container, opener);
    if (!known)
        connect(container, &QObject::destroyed, this, [this, container] { m_openers.remove(container); });
    if (container->isVisible())
        opened(container);
}

void QVFocusOwner::opened(QWidget *container)
{
    QWidget *opener = m_openers.value(container);
    const bool popup = container->windowType() == Qt::Popup;
    const Qt::FocusReason reason = popup ? Qt::PopupFocusReason : Qt::OtherFocusReason;
    // A popup hands the focus back to its window's focus widget as it closes: the opener, then.
    if (popup && opener && opener->window()->focusWidget() != opener && opener->isVisible())
        opener->setFocus(reason);
    for (QWidget *w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(container) && w->isEnabled() &&
            !w->focusProxy()) {
            w->setFocus(reason);
            return;
        }
    }
    container->setFocus(reason);
}

void QVFocusOwner::closed(QWidget *container)
{
    QWidget *opener = m_openers.value(container);
    if (!opener || !opener->isVisible() || !opener->isEnabled() || container->windowType() == Qt::Popup)
        return;
    QWidget *focus = QApplication::focusWidget();
    if (!focus || focus == container || container->isAncestorOf(focus))
        opener->setFocus(Qt::OtherFocusReason);
}
