#include "PointerWatch.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>

PointerWatch::PointerWatch()
{
    QCoreApplication::instance()->installEventFilter(this);
}

PointerWatch::~PointerWatch()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

namespace {

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

} // namespace

bool PointerWatch::eventFilter(QObject *watched, QEvent *event)
{
    // A press is first offered to the shortcuts (as a ShortcutOverride to the focused object, then to
    // the window when none takes it): one that a shortcut takes never reaches the window as a key
    // press. Each press is counted once, by its timestamp, key and scan code.
    if (event->type() == QEvent::ShortcutOverride ||
        (event->type() == QEvent::KeyPress && watched->isWindowType())) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const KeyStamp stamp{key->timestamp(), key->key(), key->nativeScanCode()};
        if (!isModifier(key->key()) && m_lastKey != stamp) {
            ++keyPresses;
            m_lastKey = stamp;
        }
        return false;
    }
    if (!watched->isWindowType())
        return false;
    auto *w = static_cast<QWindow *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        ++buttonPresses;
        window = w;
        position = static_cast<QMouseEvent *>(event)->position();
        inside = true;
        break;
    case QEvent::MouseButtonRelease:
        ++buttonReleases;
        [[fallthrough]];
    case QEvent::MouseMove:
        window = w;
        position = static_cast<QMouseEvent *>(event)->position();
        inside = true;
        break;
    case QEvent::Enter:
        window = w;
        position = static_cast<QEnterEvent *>(event)->position();
        inside = true;
        break;
    case QEvent::Wheel:
        ++wheels;
        break;
    case QEvent::Leave:
        if (window == w) // the next window's Enter may come first
            inside = false;
        break;
    default:
        break;
    }
    return false;
}
