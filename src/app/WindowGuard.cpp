#include "app/WindowGuard.h"

#include "app/WindowRules.h"
#include "design/QVSheet.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr const char *fixedSizeProperty = "qvFixedSize";
constexpr const char *puttingBackProperty = "qvPuttingBack";
constexpr const char *boundWatchedProperty = "qvBoundWatched";

bool isTopLevel(const QObject *object)
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    return widget && widget->isWindow();
}

bool isSheetWindow(const QWidget *window)
{
    return QVSheet::isSheetWindow(window->windowType(), window->windowModality(),
                                  window->parentWidget() != nullptr);
}

} // namespace

WindowGuard::WindowGuard(QObject *parent)
    : QObject(parent), m_wayland(QGuiApplication::platformName().startsWith(QLatin1String("wayland"))),
      m_desktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))
{}

QWidget *WindowGuard::hostOf(const QWidget *sheet)
{
    return sheet->parentWidget() ? sheet->parentWidget()->window() : nullptr;
}

bool WindowGuard::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: this sees every event of the application, paints included.
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
        break;
    default:
        return false;
    }
    if (!isTopLevel(watched))
        return false;
    auto *window = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::Show:
        shown(window);
        break;
    case QEvent::WindowStateChange:
        stateOrSizeChanged(window);
        break;
    case QEvent::WindowActivate:
        activated(window);
        break;
    default:
        break;
    }
    return false;
}

// Shown: the window exists on the display server's side but is not mapped yet, so flags, size hints
// and the transient parent reach the server before it places the window.
void WindowGuard::shown(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return;
    if (windows::isFixedSize(window->windowType(), window->minimumSize(), window->maximumSize())) {
        const QSize fixed = window->minimumSize();
        window->setProperty(fixedSizeProperty, fixed);
        const Qt::WindowFlags flags = windows::fixedSizeFlags(window->windowFlags());
        if (window->windowFlags() != flags) {
            window->overrideWindowFlags(flags);
            handle->setFlags(flags);
        }
        handle->setMaximumSize(windows::platformMaximum(fixed, m_wayland, m_desktop));
        // The widget hands its own constraints to its window again whenever they are set (a layout, a
        // new fixed size): the platform's largest size follows at once, before any compositor's
        // request could meet the widget's.
        if (m_wayland && !handle->property(boundWatchedProperty).toBool()) {
            handle->setProperty(boundWatchedProperty, true);
            auto tell = [this, handle, window] {
                const QSize wanted = windows::platformMaximum(window->property(fixedSizeProperty).toSize(),
                                                              m_wayland, m_desktop);
                if (handle->maximumSize() != wanted)
                    handle->setMaximumSize(wanted);
            };
            connect(handle, &QWindow::maximumWidthChanged, window, tell);
            connect(handle, &QWindow::maximumHeightChanged, window, tell);
        }
    }
    if (isSheetWindow(window)) {
        QWidget *host = hostOf(window);
        if (host && host->windowHandle() && handle->transientParent() != host->windowHandle())
            handle->setTransientParent(host->windowHandle());
    }
}

// A fixed-size window that the compositor maximised (Qt has followed it, as it must) is asked back
// to its own state on the next turn of the loop. Only the state is asked for: the compositor answers
// with the size, and a window that shrank on its own while still maximised would be disconnected.
void WindowGuard::stateOrSizeChanged(QWidget *window)
{
    const QVariant fixed = window->property(fixedSizeProperty);
    if (!fixed.isValid() || !window->isVisible() || window->property(puttingBackProperty).toBool())
        return;
    if (!windows::needsPuttingBack(window->windowState()))
        return;
    window->setProperty(puttingBackProperty, true);
    QPointer<QWidget> later = window;
    QTimer::singleShot(0, window, [later] {
        if (!later)
            return;
        later->setProperty(puttingBackProperty, false);
        if (QWindow *handle = later->windowHandle())
            handle->setWindowStates(handle->windowStates() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    });
}

// A compositor maximises the focused window: by then its largest size is the platform's.
void WindowGuard::activated(QWidget *window)
{
    if (const QVariant fixed = window->property(fixedSizeProperty); fixed.isValid() && window->windowHandle())
        window->windowHandle()->setMaximumSize(
            windows::platformMaximum(fixed.toSize(), m_wayland, m_desktop));
}
