#pragma once

#include <QAbstractButton>

class QAccessibleInterface;

// A row of a list that the user chooses from (a network, a help topic): a button that paints itself. To
// screen readers it is an item of its list, named by what it shows, with what the row shows after the
// name as its description, selected while its choice holds, and pressed like a button.
class QVSelectableRow : public QAbstractButton {
    Q_OBJECT
public:
    explicit QVSelectableRow(QWidget *parent = nullptr);

    // Whether the row's choice holds now (its network's join panel is open, its topic is shown).
    virtual bool isRowSelected() const { return false; }
    // What a screen reader says after the name: empty for nothing.
    virtual QString rowDetails() const { return QString(); }
    // The name a screen reader says: the accessible name, else the row's text.
    virtual QString rowName() const;

    // The row's interface for screen readers (the accessibility factory makes it).
    static QAccessibleInterface *accessibleInterface(QVSelectableRow *row);
};
