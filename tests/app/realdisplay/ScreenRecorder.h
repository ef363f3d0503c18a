#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// Keeps every distinct picture the screen shows from its construction until stop(), read from the
// framebuffer file on a thread of its own as fast as it can: what the screen showed while the
// application started, before its event loop could do anything. At most `limit` pictures are kept;
// the first is the screen before the application showed anything.
//
// It may start before the application object exists, so it makes no Qt object (the first one made
// decides which thread Qt takes for the main thread).
class ScreenRecorder {
public:
    struct Picture {
        QImage image;
        qint64 ms; // since the recorder started
    };
    // How the reads went, to tell a frame the server showed from a read that caught it mid-request.
    struct Reads {
        int quick = 0;      // reads without holding the server
        int held = 0;       // reads while the recorder held the server
        int midRequest = 0; // changed quick reads that the held read right after did not find
    };

    ScreenRecorder(QString framebuffer, int limit);
    ~ScreenRecorder();

    QList<Picture> stop();
    // How many pictures it has kept so far.
    qsizetype count();
    // Blocks until it has kept its first picture: the screen as it was before anything that follows.
    // A thread started on a loaded machine may first run seconds later, when the application it
    // should watch has long shown its window.
    void waitForFirstPicture();
    Reads reads();

private:
    void record();

    QString m_framebuffer;
    int m_limit;
    std::atomic<bool> m_stopping{false};
    std::mutex m_mutex;
    std::condition_variable m_kept;
    QList<Picture> m_pictures;
    Reads m_reads;
    std::thread m_thread;
};
