#include "app/FramePacing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QWidget>
#include <QWindow>

#include <utility>

void FramePacing::install(QWidget *window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        pace(window);
}

bool FramePacing::measuredOn(const QVersionNumber &version)
{
    return version >= QVersionNumber(6, 4) && version < QVersionNumber(6, 5);
}

void FramePacing::pace(QWidget *window)
{
    if (window && measuredOn(QLibraryInfo::version()))
        new FramePacing(window);
}

FramePacing::FramePacing(QWidget *window) : QObject(window), m_widget(window)
{
    m_widget->installEventFilter(this);
    watchWindow(m_widget->windowHandle());
}

void FramePacing::watchWindow(QWindow *handle)
{
    if (!handle || m_window == handle)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = handle;
    m_window->installEventFilter(this);
    m_exposed = m_window->isExposed();
}

bool FramePacing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Expose)
        return paceExpose();
    if (event->type() != QEvent::UpdateRequest)
        return false;
    if (watched == m_widget) {
        // The widgets' own request to repaint what changed: it waits for the window's next frame.
        if (m_passing)
            return false;
        QWindow *handle = m_widget->windowHandle();
        if (!handle || !m_widget->isVisible())
            return false;
        watchWindow(handle);
        if (!m_waiting) {
            m_waiting = true;
            m_asked.start();
            m_window->requestUpdate();
            return true;
        }
        // A compositor that stops sending frames (a hidden window) holds nothing back for long: past
        // that wait the repaint goes, and the next waits for a frame asked anew.
        if (m_asked.elapsed() < stallMs)
            return true;
        m_asked.start();
        m_window->requestUpdate();
        return false;
    }
    if (watched == m_window && m_waiting) {
        // The window's frame has come: repaint what changed, not the whole window as Qt would here.
        m_waiting = false;
        m_passing = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(m_widget, &request);
        m_passing = false;
        return true;
    }
    return false;
}

bool FramePacing::paceExpose()
{
    // The compositor exposes a window that is already on screen anew after each configure (its
    // activation at start-up, for one). Qt would repaint the whole window there and then, into a third
    // buffer while the compositor still holds the last two; as a repaint like any other it waits for
    // the next frame. A window coming into sight, or going out of it, is left to Qt.
    const bool wasExposed = std::exchange(m_exposed, m_window->isExposed());
    if (!wasExposed || !m_exposed || !m_widget->testAttribute(Qt::WA_Mapped))
        return false;
    m_widget->update();
    return true;
}
