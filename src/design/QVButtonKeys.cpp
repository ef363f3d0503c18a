#include "design/QVButtonKeys.h"

#include "design/QVKeyPress.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {

class ReturnPresses : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const bool isReturn = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!isReturn || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto *button = static_cast<QAbstractButton *>(watched);
        key->accept();
        // Claiming the override keeps a window's Return shortcut (a default action) from taking it.
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && button->isEnabled())
            button->click();
        return event->type() == QEvent::KeyPress;
    }
};

} // namespace

void QVButtonKeys::install(QAbstractButton *button)
{
    QVHeldKeys::install();
    static ReturnPresses *filter = new ReturnPresses;
    button->installEventFilter(filter);
}
