#include "design/QVItemList.h"

#include "design/QVAccessible.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace {

// An item of a lazy list that is not built yet: a screen reader still counts it, reads its name and can
// press it, which builds it and moves the focus there.
class UnbuiltItem : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    UnbuiltItem(QVItemList *list, int index) : m_list(list), m_index(index) {}

    bool isValid() const override
    {
        return m_list && m_index < m_list->itemCount() && !m_list->itemAt(m_index);
    }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && m_list ? QVAccessible::spoken(m_list->itemName(m_index)) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!m_list)
            return QRect();
        const QRect at = m_list->itemRect(m_index);
        return QRect(m_list->mapToGlobal(at.topLeft()), at.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.focusable = true;
        s.selectable = true;
        s.offscreen = true;
        return s;
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (m_list && name == pressAction())
            m_list->focusItem(m_index, Qt::OtherFocusReason);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    int index() const { return m_index; }

private:
    QPointer<QVItemList> m_list;
    int m_index;
};

} // namespace

// The list as screen readers get it: every item in order, built or not, so that an item's place and the
// number of items are those the user moves through.
class QVItemListAccessible : public QAccessibleWidget {
public:
    explicit QVItemListAccessible(QVItemList *list) : QAccessibleWidget(list, QAccessible::List) {}
    ~QVItemListAccessible() override { forgetUnbuilt(); }

    QVItemList *list() const { return static_cast<QVItemList *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        return QVAccessible::spoken(QAccessibleWidget::text(t));
    }
    int childCount() const override { return list()->itemCount(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= list()->itemCount())
            return nullptr;
        if (QWidget *item = list()->itemAt(index))
            return QAccessible::queryAccessibleInterface(item);
        auto &unbuilt = const_cast<QVItemListAccessible *>(this)->m_unbuilt;
        if (auto found = unbuilt.constFind(index); found != unbuilt.cend())
            return QAccessible::accessibleInterface(*found);
        auto *item = new UnbuiltItem(list(), index);
        unbuilt.insert(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (auto *w = qobject_cast<const QWidget *>(child->object()))
            return list()->indexOfItem(w);
        for (auto it = m_unbuilt.cbegin(); it != m_unbuilt.cend(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    // What stood for items not built is dropped when the items change.
    void forgetUnbuilt()
    {
        for (QAccessible::Id id : std::as_const(m_unbuilt))
            QAccessible::deleteAccessibleInterface(id);
        m_unbuilt.clear();
    }

private:
    QHash<int, QAccessible::Id> m_unbuilt;
};

QVItemList::QVItemList(QWidget *parent)
    // Built without a parent and then given one: a screen reader that asks for the list's interface while
    // the widget beneath is still being built would get a plain widget's, and keep it.
    : QWidget(nullptr)
{
    QVAccessible::install();
    setParent(parent);
    // The holder itself is no stop: its current item is.
    setFocusPolicy(Qt::NoFocus);
}

QVItemList::~QVItemList() = default;

QAccessibleInterface *QVItemList::accessibleInterface(QVItemList *list)
{
    return new QVItemListAccessible(list);
}

int QVItemList::itemCount() const
{
    return int(m_items.size());
}

QWidget *QVItemList::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index].data() : nullptr;
}

int QVItemList::indexOfItem(const QWidget *item) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i] == item)
            return i;
    return -1;
}

QString QVItemList::itemName(int index) const
{
    QWidget *item = itemAt(index);
    return item ? item->accessibleName() : QString();
}

QRect QVItemList::itemRect(int index) const
{
    QWidget *item = itemAt(index);
    return item ? item->geometry() : QRect();
}

void QVItemList::focusItem(int index, Qt::FocusReason reason)
{
    if (QWidget *item = itemAt(index)) {
        setCurrentIndex(index);
        item->setFocus(reason);
    }
}

void QVItemList::setItems(const QList<QWidget *> &items, QWidget *tabAfter)
{
    m_items.clear();
    for (QWidget *item : items) {
        m_items.append(item);
        item->installEventFilter(this);
        // Qt orders only widgets that take the focus: every item does until the order is set.
        item->setFocusPolicy(Qt::FocusPolicy(item->focusPolicy() | Qt::TabFocus));
    }
    // The items in the focus chain in their order, right after `tabAfter`, so that Tab comes to the list
    // there whichever item is current.
    QWidget *previous = tabAfter;
    for (QWidget *item : items) {
        if (previous)
            QWidget::setTabOrder(previous, item);
        previous = item;
    }
    itemsChanged();
}

int QVItemList::currentIndex() const
{
    const int count = itemCount();
    if (count == 0)
        return -1;
    if (m_current) {
        const int at = indexOfItem(m_current);
        if (at >= 0)
            return at;
    }
    return std::clamp(m_currentIndex, 0, count - 1);
}

void QVItemList::setCurrentIndex(int index)
{
    const int before = currentIndex();
    m_currentIndex = std::max(0, index);
    m_current = itemAt(index);
    applyFocusPolicies();
    if (currentIndex() != before)
        emit currentChanged(currentIndex());
}

void QVItemList::itemsChanged()
{
    const int at = currentIndex();
    m_currentIndex = std::max(0, at);
    if (QWidget *item = itemAt(at))
        m_current = item;
    applyFocusPolicies();
    if (QAccessible::isActive()) {
        if (auto *iface = dynamic_cast<QVItemListAccessible *>(QAccessible::queryAccessibleInterface(this)))
            iface->forgetUnbuilt();
    }
}

void QVItemList::applyFocusPolicies()
{
    QWidget *current = currentItem();
    for (QObject *child : children()) {
        auto *item = qobject_cast<QWidget *>(child);
        if (!item || indexOfItem(item) < 0)
            continue;
        const int policy = item->focusPolicy();
        const int wanted = item == current ? (policy | Qt::TabFocus) : (policy & ~Qt::TabFocus);
        if (wanted != policy)
            item->setFocusPolicy(Qt::FocusPolicy(wanted));
    }
}

int QVItemList::pageStep() const
{
    const int count = itemCount();
    const int columns = std::max(1, columnCount());
    if (count <= columns)
        return columns;
    // The height shown: the scrolling view's, when the list lies in one.
    int shown = height();
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            area && area->viewport() == w) {
            shown = w->height();
            break;
        }
    }
    const double pitch = itemRect(columns).top() - itemRect(0).top();
    const int rows = pitch > 0 ? std::max(1, int(std::floor(shown / pitch))) : 1;
    return rows * columns;
}

int QVItemList::keyTarget(int key, int current, int count, int columns, int pageStep)
{
    if (count <= 0)
        return -1;
    columns = std::max(1, columns);
    current = std::clamp(current, 0, count - 1);
    const int last = count - 1;
    switch (key) {
    case Qt::Key_Left:
        return std::max(0, current - 1);
    case Qt::Key_Right:
        return std::min(last, current + 1);
    case Qt::Key_Up:
        return current >= columns ? current - columns : current;
    case Qt::Key_Down:
        if (current + columns <= last)
            return current + columns;
        return current / columns < last / columns ? last : current;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return last;
    case Qt::Key_PageUp:
        return std::max(0, current - std::max(1, pageStep));
    case Qt::Key_PageDown:
        return std::min(last, current + std::max(1, pageStep));
    default:
        return -1;
    }
}

void QVItemList::moveWithKey(QKeyEvent *event)
{
    const int to = keyTarget(event->key(), currentIndex(), itemCount(), columnCount(), pageStep());
    if (to < 0)
        return;
    event->accept();
    // A held key walks on: every press moves one step, as in any list.
    if (to != currentIndex() || !currentItem() || !currentItem()->hasFocus())
        focusItem(to, Qt::OtherFocusReason);
}

bool QVItemList::eventFilter(QObject *watched, QEvent *event)
{
    auto *item = qobject_cast<QWidget *>(watched);
    const int at = item ? indexOfItem(item) : -1;
    if (at >= 0) {
        if (event->type() == QEvent::FocusIn && at != currentIndex()) {
            setCurrentIndex(at);
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            const bool homeOrEnd = key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
            if ((mods == Qt::NoModifier || (homeOrEnd && mods == Qt::ControlModifier)) &&
                keyTarget(key->key(), 0, 1, 1, 1) >= 0) {
                moveWithKey(key);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void QVItemList::childEvent(QChildEvent *event)
{
    // Items a lazy holder builds are adopted as they are shown.
    if (event->type() == QEvent::ChildPolished && event->child()->isWidgetType()) {
        auto *item = static_cast<QWidget *>(event->child());
        if (indexOfItem(item) >= 0) {
            item->installEventFilter(this);
            applyFocusPolicies();
        }
    }
    QWidget::childEvent(event);
}
