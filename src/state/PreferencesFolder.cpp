#include "state/PreferencesFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prefs {

void Descriptor::reset(int fd)
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = fd;
}

namespace {

// How many links a name may lead through before it counts as a loop.
constexpr int maxLinkHops = 8;

bool ours(const struct stat &st)
{
    return st.st_uid == ::geteuid();
}

// A folder no one but the user (and root) can write in, as the kernel judges a link's folder.
bool closedToOthers(const struct stat &st)
{
    return S_ISDIR(st.st_mode) && (st.st_uid == ::geteuid() || st.st_uid == 0) && (st.st_mode & 022) == 0;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Makes every missing folder of an absolute path, each 0700 whatever the umask.
void makeFolders(const QByteArray &folder)
{
    for (qsizetype slash = folder.indexOf('/', 1); slash != -1; slash = folder.indexOf('/', slash + 1))
        ::mkdir(folder.left(slash).constData(), 0700);
    ::mkdir(folder.constData(), 0700);
}

bool readAll(int fd, qint64 maxBytes, QByteArray &bytes)
{
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
        if (bytes.size() > maxBytes)
            return true;
    }
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}

// Waits for an exclusive lock on `fd`. The blocking call runs on a thread of its own so that waiters are
// woken by the kernel when the lock is let go; given up, that thread lets the lock go as soon as it gets
// it. A holder that saves again and again can take the lock back before a woken waiter runs, so a wait
// goes on while the file keeps changing (others are saving) and ends after `wait` without a change, or
// after `longest` in all.
bool lockWithin(int fd, std::chrono::milliseconds wait, std::chrono::milliseconds longest,
                const std::function<QByteArray()> &progress)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return true;
    if (errno != EWOULDBLOCK)
        return false;
    struct Waiter {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false;
        bool locked = false;
    };
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (own < 0)
        return false;
    auto waiter = std::make_shared<Waiter>();
    std::thread([waiter, own] {
        int result;
        do
            result = ::flock(own, LOCK_EX);
        while (result != 0 && errno == EINTR);
        {
            const std::lock_guard guard(waiter->mutex);
            waiter->finished = true;
            waiter->locked = result == 0;
        }
        waiter->done.notify_all();
        // The lock belongs to the open file, shared with `fd`: it lasts until both are closed.
        ::close(own);
    }).detach();
    const auto giveUp = std::chrono::steady_clock::now() + longest;
    QByteArray seen = progress();
    std::unique_lock guard(waiter->mutex);
    while (!waiter->done.wait_for(guard, wait, [&] { return waiter->finished; })) {
        guard.unlock();
        const QByteArray now = progress();
        guard.lock();
        if (now == seen || std::chrono::steady_clock::now() >= giveUp)
            break;
        seen = now;
    }
    return waiter->finished && waiter->locked;
}

} // namespace

Folder Folder::open(const QString &filePath)
{
    Folder folder;
    const QFileInfo info(filePath);
    folder.m_name = QFile::encodeName(info.fileName());
    const QByteArray path = QFile::encodeName(info.absolutePath());
    if (folder.m_name.isEmpty())
        return folder;
    makeFolders(path);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        folder.m_problem = errno == ELOOP || errno == ENOTDIR ? Problem::notRegular : Problem::unreadable;
        return folder;
    }
    folder.m_fd->reset(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !ours(st)) {
        folder.m_problem = Problem::notOurs;
        return folder;
    }
    // A folder others may write in (made under umask 000) lets them plant links: close it first.
    if ((st.st_mode & 077) != 0 && ::fchmod(fd, 0700) != 0 && (st.st_mode & 022) != 0) {
        folder.m_problem = Problem::notOurs;
        return folder;
    }
    folder.m_problem = Problem::none;
    return folder;
}

Reading Folder::read(qint64 maxBytes) const
{
    Reading reading;
    if (m_problem != Problem::none) {
        reading.problem = m_problem;
        return reading;
    }
    reading.place = m_fd;
    reading.name = m_name;
    for (int hop = 0; hop <= maxLinkHops; ++hop) {
        const int place = reading.place->get();
        const char *name = reading.name.constData();
        struct stat st {};
        if (::fstatat(place, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // Nothing there yet is fine at the file's own name; a link to nothing is not.
            reading.problem = errno != ENOENT ? Problem::unreadable
                              : hop == 0      ? Problem::none
                                              : Problem::notRegular;
            return reading;
        }
        if (S_ISLNK(st.st_mode)) {
            if (!ours(st)) {
                reading.problem = Problem::notOurs;
                return reading;
            }
            char target[4096];
            const ssize_t length = ::readlinkat(place, name, target, sizeof target - 1);
            if (length <= 0) {
                reading.problem = Problem::unreadable;
                return reading;
            }
            const QByteArray text(target, length);
            const qsizetype slash = text.lastIndexOf('/');
            const QByteArray folderPart = slash < 0    ? QByteArray(".")
                                          : slash == 0 ? QByteArray("/")
                                                       : text.left(slash);
            const int next = ::openat(place, folderPart.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            struct stat folderSeen {};
            if (next < 0) {
                reading.problem = errno == ENOENT ? Problem::notRegular : Problem::unreadable;
                return reading;
            }
            auto nextPlace = std::make_shared<Descriptor>(next);
            if (::fstat(next, &folderSeen) != 0 || !closedToOthers(folderSeen)) {
                reading.problem = Problem::notOurs;
                return reading;
            }
            reading.place = std::move(nextPlace);
            reading.name = text.mid(slash + 1);
            if (reading.name.isEmpty()) {
                reading.problem = Problem::notRegular;
                return reading;
            }
            continue;
        }
        if (!S_ISREG(st.st_mode)) {
            reading.problem = Problem::notRegular;
            return reading;
        }
        if (!ours(st)) {
            reading.problem = Problem::notOurs;
            return reading;
        }
        if (st.st_size > maxBytes) {
            reading.problem = Problem::tooLarge;
            return reading;
        }
        // Non-blocking and not following: whatever was swapped in since the look above is not waited
        // on, and is told apart by the descriptor's own look.
        const Descriptor file(
            ::openat(place, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!file || ::fstat(file.get(), &opened) != 0) {
            reading.problem = errno == ELOOP || errno == ENXIO ? Problem::notRegular : Problem::unreadable;
            return reading;
        }
        // Another instance may have put a new file in place since the look above: what counts is what
        // the descriptor holds.
        if (!S_ISREG(opened.st_mode)) {
            reading.problem = Problem::notRegular;
            return reading;
        }
        if (!ours(opened)) {
            reading.problem = Problem::notOurs;
            return reading;
        }
        if (opened.st_size > maxBytes) {
            reading.problem = Problem::tooLarge;
            return reading;
        }
        if (!readAll(file.get(), maxBytes, reading.bytes)) {
            reading.problem = Problem::unreadable;
            return reading;
        }
        if (reading.bytes.size() > maxBytes) {
            reading.problem = Problem::tooLarge;
            reading.bytes.clear();
            return reading;
        }
        reading.exists = true;
        reading.device = opened.st_dev;
        reading.inode = opened.st_ino;
        return reading;
    }
    reading.problem = Problem::notRegular;
    return reading;
}

Written Folder::replace(const Reading &seen, const QByteArray &bytes) const
{
    if (seen.problem != Problem::none || !seen.place)
        return Written::failed;
    const int place = seen.place->get();
    QByteArray temporary;
    Descriptor file;
    for (int attempt = 0; attempt < 16 && !file; ++attempt) {
        temporary = seen.name + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".new";
        file.reset(::openat(place, temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!file && errno != EEXIST)
            return Written::failed;
    }
    if (!file)
        return Written::failed;
    struct stat made {};
    const bool complete = ::fchmod(file.get(), 0600) == 0 && writeAll(file.get(), bytes) &&
                          ::fsync(file.get()) == 0 && ::fstat(file.get(), &made) == 0;
    const bool closed = ::close(file.release()) == 0;
    const auto dropOurs = [&] {
        struct stat there {};
        if (::fstatat(place, temporary.constData(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
            sameFile(there, made))
            ::unlinkat(place, temporary.constData(), 0);
    };
    if (!complete || !closed) {
        ::unlinkat(place, temporary.constData(), 0);
        return Written::failed;
    }
    const char *name = seen.name.constData();
    if (!seen.exists) {
        if (::renameat2(place, temporary.constData(), place, name, RENAME_NOREPLACE) == 0)
            return Written::yes;
        const int error = errno;
        dropOurs();
        return error == EEXIST ? Written::changed : Written::failed;
    }
    // Exchanged rather than renamed over: what was at the name comes out beside it, where it is
    // checked, and put back untouched when it is not the file that was read.
    if (::renameat2(place, temporary.constData(), place, name, RENAME_EXCHANGE) != 0) {
        const int error = errno;
        dropOurs();
        return error == ENOENT ? Written::changed : Written::failed;
    }
    struct stat former {};
    if (::fstatat(place, temporary.constData(), &former, AT_SYMLINK_NOFOLLOW) == 0 &&
        former.st_dev == seen.device && former.st_ino == seen.inode) {
        ::unlinkat(place, temporary.constData(), 0);
        return Written::yes;
    }
    if (::renameat2(place, temporary.constData(), place, name, RENAME_EXCHANGE) != 0)
        ::renameat2(place, temporary.constData(), place, name, RENAME_NOREPLACE);
    dropOurs();
    return Written::changed;
}

Lock Folder::lock(std::chrono::milliseconds wait, std::chrono::milliseconds longest) const
{
    Lock lock;
    if (m_problem != Problem::none)
        return lock;
    const QByteArray name = m_name + ".lock";
    const int place = m_fd->get();
    for (int attempt = 0; attempt < 4 && !lock.fd; ++attempt) {
        struct stat st {};
        if (::fstatat(place, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return lock;
            lock.fd.reset(::openat(place, name.constData(),
                                   O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (!lock.fd && errno != EEXIST)
                return lock;
            if (lock.fd)
                ::fchmod(lock.fd.get(), 0600);
            continue;
        }
        if (!S_ISREG(st.st_mode) || !ours(st))
            return lock;
        lock.fd.reset(
            ::openat(place, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
        struct stat opened {};
        if (!lock.fd || ::fstat(lock.fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
            !sameFile(opened, st)) {
            lock.fd.reset();
            return lock;
        }
    }
    if (!lock.fd)
        return lock;
    // What the file is now (a save puts a new one in place): it changes while others save.
    const auto progress = [place, this] {
        struct stat st {};
        if (::fstatat(place, m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return QByteArray();
        return QByteArray::number(qulonglong(st.st_ino)) + ':' +
               QByteArray::number(qlonglong(st.st_ctim.tv_sec)) + '.' +
               QByteArray::number(qlonglong(st.st_ctim.tv_nsec));
    };
    lock.state = lockWithin(lock.fd.get(), wait, longest, progress) ? Lock::State::held : Lock::State::busy;
    if (!lock.held())
        lock.fd.reset();
    return lock;
}

bool Folder::acceptsNewFiles(const Reading &seen) const
{
    if (seen.problem != Problem::none || !seen.place)
        return false;
    return ::faccessat(seen.place->get(), ".", W_OK | X_OK, AT_EACCESS) == 0;
}

} // namespace prefs
