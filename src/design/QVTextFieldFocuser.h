#pragma once

#include <QWidget>

class QLineEdit;

// An invisible, click-through widget placed behind a text field: while it is
// active, every refresh gives the keyboard focus, on the next turn of the
// event loop, to the nearest editable, visible text field around it.
class QVTextFieldFocuser : public QWidget {
    Q_OBJECT
public:
    explicit QVTextFieldFocuser(QWidget *parent = nullptr);

    bool isActive() const { return m_active; }
    // Setting it true, or refreshing while it is true, requests the focus.
    void setActive(bool active);
    void refresh();

    // First editable (not read-only), not hidden (own flag) line edit of the
    // subtree, depth first in child order; children of a hidden widget are
    // still searched.
    static QLineEdit *firstEditableTextField(QWidget *root);

private:
    void focusNearest();

    bool m_active = false;
};
