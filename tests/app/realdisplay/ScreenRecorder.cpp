#include "ScreenRecorder.h"

#include "Framebuffer.h"

#include <QElapsedTimer>

ScreenRecorder::ScreenRecorder(QString framebuffer, int limit)
    : m_framebuffer(std::move(framebuffer)), m_limit(limit), m_thread([this] { record(); })
{
}

ScreenRecorder::~ScreenRecorder()
{
    stop();
}

QList<ScreenRecorder::Picture> ScreenRecorder::stop()
{
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard lock(m_mutex);
    return m_pictures;
}

qsizetype ScreenRecorder::count()
{
    std::lock_guard lock(m_mutex);
    return m_pictures.size();
}

void ScreenRecorder::record()
{
    QElapsedTimer clock;
    clock.start();
    // A picture counts once two reads in a row find it: a read can land while the server is still
    // copying a repaint onto the screen, and what it finds then is no picture the screen showed.
    QImage previous;
    QImage kept;
    while (!m_stopping) {
        framebuffer::Screen screen = framebuffer::read(m_framebuffer);
        if (screen.image.isNull())
            continue;
        const bool held = screen.image == previous;
        previous = std::move(screen.image);
        if (!held || previous == kept)
            continue;
        kept = previous;
        std::lock_guard lock(m_mutex);
        m_pictures.append({kept, clock.elapsed()});
        if (m_pictures.size() >= m_limit)
            break;
    }
}
