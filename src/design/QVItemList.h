#pragma once

#include <QPointer>
#include <QWidget>

class QAccessibleInterface;
class QKeyEvent;

// A list or grid of many items that the keyboard passes with one Tab: the holder of the items (each item a
// direct child widget of it). One item is current; only it takes Tab, so Tab enters the list on it and
// leaves the list with the next press. Inside, the arrow keys move in reading order (Up and Down by a row
// of a grid), Home and End go to the first and the last item, Page Up and Page Down by what the view
// shows. An item that takes the focus any other way (a click, the program giving it back) becomes current.
//
// Screen readers get the holder as a list and each item as an item of it with its place ("3 sur 10"): the
// list counts every item, also those a lazy holder has not built yet, which stand in the tree with their
// names until they are.
class QVItemList : public QWidget {
    Q_OBJECT
public:
    explicit QVItemList(QWidget *parent = nullptr);
    ~QVItemList() override;

    // The items, in order. A holder that builds every item gives them with `setItems`; a lazy one
    // overrides these four.
    virtual int itemCount() const;
    // The item at `index`, or none while it is not built.
    virtual QWidget *itemAt(int index) const;
    virtual int indexOfItem(const QWidget *item) const;
    // What a screen reader calls an item that is not built.
    virtual QString itemName(int index) const;
    // Where the item at `index` lies, in this widget's coordinates.
    virtual QRect itemRect(int index) const;
    // Items side by side in a row (1 for a list).
    virtual int columnCount() const { return 1; }
    // Brings the item at `index` into sight (building it) and gives it the focus.
    virtual void focusItem(int index, Qt::FocusReason reason);

    // The items of a holder that builds them all, in order; in the focus chain they follow `tabAfter`
    // when it is given (a widget that takes the focus), or one another where they stand.
    void setItems(const QList<QWidget *> &items, QWidget *tabAfter = nullptr);

    // The list's interface for screen readers (the accessibility factory makes it).
    static QAccessibleInterface *accessibleInterface(QVItemList *list);

    // The item Tab reaches; it stays current while it is listed, and the one at its place (or the last)
    // becomes current when it goes.
    int currentIndex() const;
    QWidget *currentItem() const { return itemAt(currentIndex()); }
    void setCurrentIndex(int index);
    // Tells the list its items changed (order, count, what they show): call it after a refresh.
    void itemsChanged();

    // Items that Page Up and Page Down pass over: the rows the view around the list shows.
    int pageStep() const;

    // Where a navigation key moves from `current` among `count` items in rows of `columns`; -1 for any
    // other key. Up and Down keep the column; Down from the row above the last, short row goes to the last
    // item. At an edge the current item stays.
    static int keyTarget(int key, int current, int count, int columns, int pageStep);

signals:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    void applyFocusPolicies();
    void moveWithKey(QKeyEvent *event);

    QList<QPointer<QWidget>> m_items;
    QPointer<QWidget> m_current;
    int m_currentIndex = 0;
};
