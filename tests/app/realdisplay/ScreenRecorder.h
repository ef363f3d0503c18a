#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>

// Keeps every distinct picture the screen shows from its construction until stop(), read from the
// framebuffer file on a thread of its own as fast as it can: what the screen showed while the
// application started, before its event loop could do anything. A picture is kept when two reads in
// a row find it, at most `limit` of them; the first is the screen before the application showed
// anything.
class ScreenRecorder {
public:
    struct Picture {
        QImage image;
        qint64 ms; // since the recorder started
    };

    ScreenRecorder(QString framebuffer, int limit);
    ~ScreenRecorder();

    QList<Picture> stop();
    // How many pictures it has kept so far.
    qsizetype count();

private:
    void record();

    QString m_framebuffer;
    int m_limit;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    QList<Picture> m_pictures;
    std::thread m_thread;
};
