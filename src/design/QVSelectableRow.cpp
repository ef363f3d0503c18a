#include "design/QVSelectableRow.h"

#include "design/QVAccessible.h"

namespace {

class SelectableRowInterface : public QVAccessibleControl {
public:
    explicit SelectableRowInterface(QVSelectableRow *row) : QVAccessibleControl(row, QAccessible::ListItem) {}

    QVSelectableRow *row() const { return static_cast<QVSelectableRow *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return QVAccessible::spoken(row()->rowDetails());
        return QVAccessibleControl::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QVAccessibleControl::state();
        s.selectable = true;
        s.selected = row()->isRowSelected();
        return s;
    }

protected:
    QString name() const override { return row()->rowName(); }
};

} // namespace

QVSelectableRow::QVSelectableRow(QWidget *parent)
    // Built without a parent and then given one: a screen reader that asks for the row's interface while
    // the button beneath is still being built would get a plain button's, and keep it.
    : QAbstractButton(nullptr)
{
    QVAccessible::install();
    setParent(parent);
}

QString QVSelectableRow::rowName() const
{
    return accessibleName().isEmpty() ? text() : accessibleName();
}

QAccessibleInterface *QVSelectableRow::accessibleInterface(QVSelectableRow *row)
{
    return new SelectableRowInterface(row);
}
