#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>
#include <utility>

#include <sys/types.h>

// The folder that holds the preferences file, opened once and used only through its descriptor, so that
// what is read and replaced is what was looked at: a name swapped for a link, a FIFO or a device between
// two saves is seen on the descriptor of what was opened, and never opened for writing nor replaced.
namespace prefs {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) {}
    Descriptor(Descriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        reset(std::exchange(other.m_fd, -1));
        return *this;
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }
    void reset(int fd = -1);
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd = -1;
};

// Why a file (or its folder, or a lock beside it) cannot be used.
enum class Problem {
    none,
    notRegular, // a FIFO, device, socket, directory, dangling or looping link
    notOurs,    // someone else's file, link or folder, or a link into a folder others can write
    tooLarge,   // larger than a preferences file has any reason to be
    unreadable, // an error while opening or reading
};

// What one look at the file found. `place` is the folder that holds the file itself (a link's last
// target included) and `name` its name there; `device` and `inode` tell which file was read.
struct Reading {
    Problem problem = Problem::none;
    bool exists = false;
    QByteArray bytes;
    std::shared_ptr<Descriptor> place;
    QByteArray name;
    dev_t device = 0;
    ino_t inode = 0;
};

enum class Written {
    yes,
    changed, // the file is no longer the one that was read: nothing was replaced
    failed,  // creating, writing, flushing or renaming the new file failed (full disk, read-only…)
};

// A lock beside the file, held while this lives.
struct Lock {
    enum class State { held, unusable, busy } state = State::unusable;
    Descriptor fd;
    bool held() const { return state == State::held; }
};

class Folder {
public:
    // Opens the folder of `filePath`, making the missing folders 0700 on the way. The folder must
    // belong to the user; one that others may write in is closed to them first.
    static Folder open(const QString &filePath);

    bool isOpen() const { return bool(*m_fd); }
    Problem problem() const { return m_problem; }
    const QByteArray &name() const { return m_name; }

    // Reads the file without following anything but a link of the user's own to a file of theirs in
    // a folder no one else can write, without opening anything but a regular file, never more than
    // `maxBytes`.
    Reading read(qint64 maxBytes) const;

    // Writes `bytes` to a new file (0600) beside the file that `seen` read, flushes it, and renames
    // it over that file within its folder, only while the name still holds that very file (or still
    // nothing, when there was none).
    Written replace(const Reading &seen, const QByteArray &bytes) const;

    // Locks "<name>.lock" beside the file. It waits for another process to let it go as long as that
    // process keeps saving, but `wait` at most without a save and `longest` in all. The lock file obeys
    // the same rules as the file: anything else in its place is left alone.
    Lock lock(std::chrono::milliseconds wait, std::chrono::milliseconds longest) const;

    // Whether new files can be made in the folder (not a read-only mount, nor a folder closed to us).
    bool acceptsNewFiles(const Reading &seen) const;

private:
    std::shared_ptr<Descriptor> m_fd = std::make_shared<Descriptor>();
    Problem m_problem = Problem::unreadable;
    QByteArray m_name;
};

} // namespace prefs
