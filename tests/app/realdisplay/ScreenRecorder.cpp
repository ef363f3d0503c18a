#include "ScreenRecorder.h"

#include "Framebuffer.h"

#include <QElapsedTimer>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

ScreenRecorder::ScreenRecorder(QString framebuffer, int limit)
    : m_framebuffer(std::move(framebuffer)), m_limit(limit), m_thread([this] { record(); })
{}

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

void ScreenRecorder::waitForFirstPicture()
{
    std::unique_lock lock(m_mutex);
    m_kept.wait(lock, [this] { return !m_pictures.isEmpty() || m_stopping; });
}

ScreenRecorder::Reads ScreenRecorder::reads()
{
    std::lock_guard lock(m_mutex);
    return m_reads;
}

namespace {

// Xvfb's framebuffer file is the server's own screen memory: a read can land while the server is
// still copying one request's picture into it (a whole window's repaint is one request with shared
// memory), and find the top rows new and the rest old, which no client ever asked the screen to
// show. The X server handles one request at a time, so a read made while this connection holds the
// server (a grab, then a round trip) finds the screen between two requests.
class ServerHold {
public:
    ServerHold() : m_connection(xcb_connect(nullptr, nullptr), xcb_disconnect) {}
    bool usable() const { return m_connection && !xcb_connection_has_error(m_connection.get()); }
    framebuffer::Screen read(const QString &framebuffer)
    {
        xcb_connection_t *c = m_connection.get();
        xcb_grab_server(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        framebuffer::Screen screen = framebuffer::read(framebuffer);
        xcb_ungrab_server(c);
        xcb_flush(c);
        return screen;
    }

private:
    std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> m_connection;
};

} // namespace

void ScreenRecorder::record()
{
    QElapsedTimer clock;
    clock.start();
    ServerHold server;
    const bool hold = server.usable();
    // A quick read finds out that the screen changed; the held read then says what it changed to.
    // Without a connection to the server (it refused one) a picture counts once two reads in a row
    // find it, which a read that caught a request half done rarely does.
    QImage previous;
    QImage kept;
    while (!m_stopping) {
        framebuffer::Screen screen = framebuffer::read(m_framebuffer);
        {
            std::lock_guard lock(m_mutex);
            ++m_reads.quick;
        }
        if (screen.image.isNull() && kept.isNull())
            break; // no screen to read: the check reports it
        if (screen.image.isNull() || screen.image == kept)
            continue;
        if (hold) {
            framebuffer::Screen held = server.read(m_framebuffer);
            std::lock_guard lock(m_mutex);
            ++m_reads.held;
            if (held.image != screen.image)
                ++m_reads.midRequest;
            if (held.image.isNull() || held.image == kept)
                continue;
            kept = std::move(held.image);
        } else {
            const bool twice = screen.image == previous;
            previous = std::move(screen.image);
            if (!twice)
                continue;
            kept = previous;
        }
        std::lock_guard lock(m_mutex);
        m_pictures.append({kept, clock.elapsed()});
        m_kept.notify_all();
        if (m_pictures.size() >= m_limit)
            break;
    }
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_kept.notify_all();
}
