#include "state/PreferencesFile.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prefs {

namespace {

// O_PATH opens the name itself, not the file: no permission is needed, nothing is read, a FIFO
// cannot block and a device's driver never hears of it.
struct PathHandle {
    int fd = -1;
    int error = 0;
    PathHandle(const QByteArray &native, int flags)
    {
        fd = ::open(native.constData(), O_PATH | O_CLOEXEC | flags);
        error = fd < 0 ? errno : 0;
    }
    ~PathHandle()
    {
        if (fd >= 0)
            ::close(fd);
    }
    mode_t type() const
    {
        struct stat seen {};
        return fd >= 0 && ::fstat(fd, &seen) == 0 ? (seen.st_mode & S_IFMT) : 0;
    }
};

bool writableByUs(const QString &path, int mode)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), mode, AT_EACCESS) == 0;
}

// The folder that will hold a file created at `path`: the nearest one that exists (QSettings makes the
// missing ones), which must be a folder we may write in.
bool folderAcceptsNewFile(const QString &path)
{
    QFileInfo folder(QFileInfo(path).absolutePath());
    while (!folder.exists() && !folder.isRoot() && folder.absoluteFilePath() != folder.absolutePath())
        folder = QFileInfo(folder.absolutePath());
    return folder.isDir() && writableByUs(folder.absoluteFilePath(), W_OK | X_OK);
}

// Reads nothing and refuses every write: a session-only store keeps its values in memory, and QSettings'
// own flush (at exit, or on a sync) ends in an access error without leaving a file behind.
QSettings::Format sessionOnlyFormat()
{
    static const QSettings::Format format = QSettings::registerFormat(
        QStringLiteral("ombrevalte-session"), [](QIODevice &, QSettings::SettingsMap &) { return true; },
        [](QIODevice &, const QSettings::SettingsMap &) { return false; });
    return format;
}

} // namespace

FileKind inspect(const QString &path)
{
    if (path.isEmpty())
        return FileKind::unusable;
    const QByteArray native = QFile::encodeName(path);
    const PathHandle itself(native, O_NOFOLLOW);
    if (itself.fd < 0)
        return itself.error == ENOENT ? FileKind::absent : FileKind::unusable;
    switch (itself.type()) {
    case S_IFREG:
        return FileKind::regular;
    case S_IFLNK: {
        // Followed to its end (ELOOP for a loop, ENOENT when dangling): only a regular file will do.
        const PathHandle target(native, 0);
        return target.fd >= 0 && target.type() == S_IFREG ? FileKind::linkToRegular : FileKind::unusable;
    }
    default:
        return FileKind::unusable;
    }
}

bool canReplace(const QString &path, FileKind kind)
{
    switch (kind) {
    case FileKind::absent:
        return folderAcceptsNewFile(path);
    case FileKind::regular:
    case FileKind::linkToRegular: {
        // The atomic save writes a new file beside the link's last target and renames it over that target,
        // so the link stays a link: both the target and its folder must be writable.
        const QString target = kind == FileKind::regular ? QFileInfo(path).absoluteFilePath()
                                                         : QFileInfo(path).canonicalFilePath();
        return !target.isEmpty() && writableByUs(target, W_OK)
               && writableByUs(QFileInfo(target).absolutePath(), W_OK | X_OK);
    }
    case FileKind::unusable:
        return false;
    }
    return false;
}

bool save(QSettings &settings)
{
    if (auto *file = qobject_cast<File *>(settings.parent()))
        return file->save();
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

bool changesKept(const QSettings &settings)
{
    if (const auto *file = qobject_cast<const File *>(settings.parent()))
        return file->changesKept();
    return settings.status() != QSettings::AccessError;
}

File::File(const QString &path, QObject *parent) : QObject(parent), path_(path), kindAtStart_(inspect(path))
{
    if (kindAtStart_ == FileKind::unusable) {
        sessionFolder_ = std::make_unique<QTemporaryDir>();
        settings_ = new QSettings(sessionFolder_->filePath(QStringLiteral("session.conf")), sessionOnlyFormat(), this);
        changesKept_ = false;
    } else {
        settings_ = new QSettings(path, QSettings::IniFormat, this);
        changesKept_ = canReplace(path, kindAtStart_) && settings_->status() != QSettings::AccessError;
    }
    // QSettings writes on its own at the next turn of the event loop after a change: only `save`, after
    // its look at the file, may write.
    settings_->installEventFilter(this);
}

File::~File()
{
    if (!sessionFolder_ && inspect(path_) == FileKind::unusable) {
        // The file was swapped for something else during the session and a change is still pending:
        // QSettings would flush it there on destruction (and block on a FIFO). Let it go unflushed.
        settings_->setParent(nullptr);
        settings_->removeEventFilter(this);
        settings_ = nullptr;
        return;
    }
    // Before the session folder goes, so that a flush at destruction finds it.
    delete settings_;
}

QString File::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ombrevalte/Ombrevalte.conf");
}

bool File::save()
{
    if (sessionFolder_)
        return false;
    if (inspect(path_) == FileKind::unusable) {
        markNotKept();
        return false;
    }
    settings_->sync();
    if (settings_->status() == QSettings::AccessError) {
        markNotKept();
        return false;
    }
    return changesKept_;
}

QString File::startNotice() const
{
    if (changesKept_)
        return {};
    if (kindAtStart_ == FileKind::unusable)
        return QStringLiteral("Le fichier de préférences « ") + QDir::toNativeSeparators(path_)
               + QStringLiteral(" » n'est pas un fichier ordinaire : il est laissé tel quel, Ombrevalte démarre "
                                "avec les réglages par défaut et vos changements ne seront pas conservés.");
    return QStringLiteral("Le fichier de préférences « ") + QDir::toNativeSeparators(path_)
           + QStringLiteral(" » ne peut pas être modifié : vos changements ne seront pas conservés.");
}

bool File::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == settings_ && event->type() == QEvent::UpdateRequest)
        return true;
    return QObject::eventFilter(watched, event);
}

void File::markNotKept()
{
    if (!changesKept_)
        return;
    changesKept_ = false;
    emit changesKeptChanged();
}

} // namespace prefs
