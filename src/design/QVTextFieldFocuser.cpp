#include "design/QVTextFieldFocuser.h"

#include "design/QVAccessible.h"

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

QVTextFieldFocuser::QVTextFieldFocuser(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    QVAccessible::setDecorative(this);
}

void QVTextFieldFocuser::setActive(bool active)
{
    m_active = active;
    refresh();
}

void QVTextFieldFocuser::refresh()
{
    if (!m_active)
        return;
    QPointer<QVTextFieldFocuser> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->focusNearest();
    });
}

QLineEdit *QVTextFieldFocuser::firstEditableTextField(QWidget *root)
{
    if (!root)
        return nullptr;
    if (auto *edit = qobject_cast<QLineEdit *>(root); edit && !edit->isReadOnly() && !edit->isHidden())
        return edit;
    for (QObject *child : root->children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow()) {
            if (QLineEdit *found = firstEditableTextField(w))
                return found;
        }
    }
    return nullptr;
}

void QVTextFieldFocuser::focusNearest()
{
    // Not placed in a window yet: nothing to focus.
    if (!parentWidget())
        return;
    QWidget *ancestor = parentWidget();
    for (int level = 0; level < 8 && ancestor; ++level) {
        if (QLineEdit *field = firstEditableTextField(ancestor)) {
            field->setFocus(Qt::OtherFocusReason);
            return;
        }
        ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget();
    }
    if (QLineEdit *field = firstEditableTextField(window()))
        field->setFocus(Qt::OtherFocusReason);
}
