#include "app/FramePacing.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace {
constexpr qint64 stallMs = 1000;
} // namespace

void FramePacing::install(QWidget *window)
{
    if (window && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new FramePacing(window);
}

FramePacing::FramePacing(QWidget *window) : QObject(window), m_widget(window)
{
    m_widget->installEventFilter(this);
}

bool FramePacing::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return false;
    if (watched == m_widget) {
        // The widgets' own request to repaint what changed: it waits for the window's next frame.
        if (m_passing)
            return false;
        QWindow *handle = m_widget->windowHandle();
        if (!handle || !m_widget->isVisible())
            return false;
        if (m_window != handle) {
            if (m_window)
                m_window->removeEventFilter(this);
            m_window = handle;
            m_window->installEventFilter(this);
        }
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
