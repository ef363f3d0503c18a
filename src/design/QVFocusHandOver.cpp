// The focus owner's hand-overs: Tab walks that views lay out in reading order, where the keyboard goes
// back when a panel, popover or sheet lets it go, and sheet windows that keep it from their host.

#include "design/QVFocusOwner.h"

#include "design/QVSheet.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace {

bool takesTab(const QWidget *widget, const QWidget *window)
{
    return (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && widget->isEnabled() &&
           widget->isVisibleTo(window) && !widget->focusProxy();
}

QList<QWidget *> readingOrder(const QList<QWidget *> &candidates, const QWidget *window)
{
    struct Placed {
        QWidget *widget;
        QRect rect;
    };
    QList<Placed> placed;
    for (QWidget *w : candidates)
        placed.append({w, QRect(w->mapTo(window, QPoint(0, 0)), w->size())});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        const int rowTolerance = std::max(4, std::min(a.rect.height(), b.rect.height()) / 2);
        if (std::abs(a.rect.center().y() - b.rect.center().y()) > rowTolerance)
            return a.rect.center().y() < b.rect.center().y();
        return a.rect.left() < b.rect.left();
    });
    QList<QWidget *> ordered;
    for (const Placed &p : placed)
        ordered << p.widget;
    return ordered;
}

// Whether the keyboard was left behind by `container`: nowhere, on a hidden widget, inside it, or on a
// widget holding it (its window, the view it lies in).
bool leftBehind(const QObject *container)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !focus->isVisible() || focus == container)
        return true;
    if (!container || !container->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(container);
    return widget->isAncestorOf(focus) || focus->isAncestorOf(widget);
}

bool isSheetWindow(const QWidget *window)
{
    return QVSheet::isSheetWindow(window->windowType(), window->windowModality(), window->parentWidget());
}

QWidget *hostOf(const QWidget *sheet)
{
    return sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// An input region wholly outside the window: no click lands on it, so the compositor activates
// nothing of it. An empty region would mean "the whole window" to Qt.
const QRegion noInput(QRect(-30000, -30000, 1, 1));

} // namespace

// A sheet in a window of its own keeps the keyboard while it is open. On Wayland, where a client cannot
// activate a window, its host takes no pointer input meanwhile, so a click on it leaves the keyboard
// with the sheet.
void QVFocusOwner::sheetShown(QWidget *sheet)
{
    QWidget *host = hostOf(sheet);
    if (onWayland() && host && host->windowHandle())
        host->windowHandle()->setMask(noInput);
}

void QVFocusOwner::sheetHidden(QWidget *sheet)
{
    QWidget *host = hostOf(sheet);
    if (!onWayland() || !host || !host->windowHandle())
        return;
    for (QWidget *other : QApplication::topLevelWidgets())
        if (other != sheet && other->isVisible() && isSheetWindow(other) && hostOf(other) == host)
            return;
    host->windowHandle()->setMask(QRegion());
}

// On X, a host activated while its sheet is open (a click on it, the window manager's switcher) hands
// the activation on to the sheet.
void QVFocusOwner::windowActivated(QWidget *window)
{
    for (QWidget *candidate : QApplication::topLevelWidgets()) {
        if (candidate == window || !candidate->isVisible() || !isSheetWindow(candidate) ||
            hostOf(candidate) != window)
            continue;
        QPointer<QWidget> sheet = candidate;
        QTimer::singleShot(0, sheet, [sheet] {
            if (!sheet || !sheet->isVisible())
                return;
            sheet->raise();
            sheet->activateWindow();
        });
        return;
    }
}

void QVFocusOwner::windowEvent(QWidget *window, QEvent::Type type)
{
    if (type == QEvent::WindowActivate)
        windowActivated(window);
    else if (isSheetWindow(window))
        type == QEvent::Show ? sheetShown(window) : sheetHidden(window);
}

QList<QWidget *> QVFocusOwner::stopsInReadingOrder(const QList<QWidget *> &roots, const QWidget *window,
                                                   const QWidget *excluded)
{
    QList<QWidget *> found;
    for (QWidget *root : roots) {
        if (!root || !root->isVisibleTo(window))
            continue;
        if (takesTab(root, window))
            found << root;
        for (QWidget *w : root->findChildren<QWidget *>()) {
            if (excluded && (w == excluded || excluded->isAncestorOf(w)))
                continue;
            if (takesTab(w, window))
                found << w;
        }
    }
    return readingOrder(found, window);
}

bool QVFocusOwner::moveAlong(const TabWalk &walk, bool next) const
{
    const QList<TabStop> stops = walk.stops();
    if (stops.isEmpty())
        return false;
    QWidget *focus = QApplication::focusWidget();
    qsizetype at = -1;
    if (const int item = focus && walk.itemOf ? walk.itemOf(focus) : -1; item >= 0) {
        at = stops.indexOf(TabStop{nullptr, item});
    } else if (focus) {
        for (qsizetype i = 0; i < stops.size() && at < 0; ++i) {
            if (stops[i].widget == focus)
                at = i;
        }
    }
    const qsizetype count = stops.size();
    const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const TabStop &stop = stops[to];
    if (stop.widget)
        stop.widget->setFocus(reason);
    else if (walk.enterItem)
        walk.enterItem(stop.item, reason);
    return true;
}

void QVFocusOwner::rememberReturn(const QObject *container, const QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    if (!container || (window && (!focus || focus->window() != window)))
        return;
    forgetWhenDestroyed(container);
    m_returns.insert(
        container,
        Return{focus, focus ? focus->window() : nullptr, focus ? focus->objectName() : QString(), {}});
}

void QVFocusOwner::rememberReturn(const QObject *container, std::function<void(Qt::FocusReason)> to)
{
    if (!container)
        return;
    forgetWhenDestroyed(container);
    m_returns.insert(container, Return{{}, {}, {}, std::move(to)});
}

void QVFocusOwner::forgetWhenDestroyed(const QObject *container)
{
    if (m_returns.contains(container))
        return;
    connect(container, &QObject::destroyed, this, [this, container] { m_returns.remove(container); });
}

void QVFocusOwner::giveBack(const QObject *container, GiveBack how)
{
    const auto found = m_returns.constFind(container);
    if (found == m_returns.cend())
        return;
    const Return to = *found;
    m_returns.erase(found);
    giveBackNow(to, container, how);
    if (how.againAfterPendingEvents && to.window)
        QMetaObject::invokeMethod(
            to.window, [to, how] { giveBackNow(to, nullptr, how); }, Qt::QueuedConnection);
}

void QVFocusOwner::giveBackNow(const Return &to, const QObject *container, const GiveBack &how)
{
    if (!how.evenIfMoved && !leftBehind(container))
        return;
    if (to.to) {
        to.to(how.reason);
        return;
    }
    QWidget *target = to.widget;
    if ((!target || !target->isVisible()) && to.window && !to.name.isEmpty()) {
        const QList<QWidget *> namesakes = to.window->findChildren<QWidget *>(to.name);
        const auto shown =
            std::find_if(namesakes.begin(), namesakes.end(), [](const QWidget *w) { return w->isVisible(); });
        target = shown == namesakes.end() ? nullptr : *shown;
    }
    if (target && target->isVisible() && target->isEnabled() && !target->hasFocus())
        target->setFocus(how.reason);
}
