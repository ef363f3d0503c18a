#include "app/Snapshot.h"

#include "app/WindowRules.h"
#include "app/WindowStyler.h"
#include "design/QVSheet.h"

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QImageWriter>
#include <QPixmap>
#include <QWidget>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace snapshot {

namespace {

// Why a write failed, in French: the system's own words follow the user's locale, often English.
QString failureText(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("le dossier n'existe pas");
    case EACCES:
    case EPERM:
        return QStringLiteral("accès refusé");
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("plus de place sur le disque");
    case EROFS:
        return QStringLiteral("système de fichiers en lecture seule");
    case ENOTDIR:
        return QStringLiteral("le chemin traverse un fichier qui n'est pas un dossier");
    case ENAMETOOLONG:
        return QStringLiteral("nom trop long");
    default:
        return QStringLiteral("erreur d'écriture (code %1)").arg(error);
    }
}

// Writes `bytes` at `path` only when it names a regular file or nothing yet: a FIFO would block the
// write for ever, and a link or a device would send the picture somewhere else.
std::optional<QString> writeTo(const QString &path, const QByteArray &bytes)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat seen {};
    int fd = -1;
    if (::lstat(native.constData(), &seen) != 0) {
        if (errno != ENOENT)
            return failureText(errno);
        fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    } else if (!S_ISREG(seen.st_mode)) {
        return QStringLiteral("ce chemin n'est pas un fichier ordinaire");
    } else {
        fd = ::open(native.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    }
    if (fd < 0)
        return errno == ELOOP || errno == EEXIST ? QStringLiteral("ce chemin n'est pas un fichier ordinaire")
                                                 : failureText(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return QStringLiteral("ce chemin n'est pas un fichier ordinaire");
    }
    qsizetype done = 0;
    int error = ::ftruncate(fd, 0) == 0 ? 0 : errno;
    while (error == 0 && done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            error = put < 0 ? errno : EIO;
        else
            done += put;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return failureText(error);
    return std::nullopt;
}

} // namespace

Result capture(const QString &path, const std::optional<QString> &windowWord)
{
    QList<QWidget *> topLevels = QApplication::topLevelWidgets();
    // A sheet shown inside its window (Wayland) is still the window a user names: after the real ones,
    // so that the main window is still found first when no word is given.
    for (QWidget *window : QApplication::topLevelWidgets())
        for (QDialog *sheet : window->findChildren<QDialog *>())
            if (QVSheet::layerOf(sheet) && sheet->isVisible())
                topLevels << sheet;
    QList<windows::WindowFacts> facts;
    for (const QWidget *window : topLevels)
        facts << WindowStyler::factsOf(window);
    const auto index = windows::snapshotWindow(facts, windowWord);
    if (!index)
        return Result{Outcome::noWindow, QString()};

    const QPixmap image = topLevels[*index]->grab();
    if (image.isNull())
        return Result{Outcome::failed, QStringLiteral("la fenêtre n'a pas pu être dessinée")};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image.toImage()))
        return Result{Outcome::failed, QStringLiteral("l'image n'a pas pu être encodée")};
    if (const auto failure = writeTo(path, png))
        return Result{Outcome::failed, *failure};
    return Result{Outcome::written, QString()};
}

} // namespace snapshot
