#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSettings;
class QTemporaryDir;

// The user's preferences file, read and written only while it is a regular file.
//
// QSettings opens its file blocking (a FIFO in its place hangs the start), and its atomic save renames a
// new file over whatever a symbolic link points at (a link to a device node replaces the node). So the
// path is looked at first, without following into anything but a regular file and without opening
// anything that could block; and QSettings writes only when this object asks it to, after the same look.
namespace prefs {

enum class FileKind {
    absent,        // nothing there yet: QSettings creates a regular file
    regular,       // a regular file
    linkToRegular, // a symbolic link (or a chain of them) that ends at a regular file
    unusable,      // a FIFO, device, socket, directory, dangling or looping link, or an unreadable path
};

// What lies at `path`, found with lstat and stat; a regular file is confirmed by opening it non-blocking.
FileKind inspect(const QString &path);

// Whether a save to `path` of this kind can succeed: the file (the link's last target) is writable, and so
// is the folder where the atomic save puts its new file (or the first existing folder above a missing one).
bool canReplace(const QString &path, FileKind kind);

// Writes what was set on `settings` to its file when that file is still safe to touch, and tells whether
// it got there. `settings` made by a `File` go through that file's checks and remember a failure for the
// session; any other QSettings (tests) is synced as it is.
bool save(QSettings &settings);

// Whether what is set on `settings` outlives the session: false from the start when its file cannot be
// used or written, and from the first save that failed.
bool changesKept(const QSettings &settings);

class File : public QObject {
    Q_OBJECT
public:
    // The preferences at `path`. When the path holds anything but a regular file (or a link to one), it
    // is left untouched and the settings start empty and stay in memory for the session.
    explicit File(const QString &path, QObject *parent = nullptr);
    ~File() override;

    // "~/.config/Ombrevalte/Ombrevalte.conf" (under $XDG_CONFIG_HOME when set), where QSettings keeps the
    // organisation's and application's preferences.
    static QString standardPath();

    QSettings &settings() { return *settings_; }
    const QString &path() const { return path_; }
    FileKind kindAtStart() const { return kindAtStart_; }
    bool changesKept() const { return changesKept_; }

    // See prefs::save.
    bool save();

    // The French line said once at start when changes cannot be kept; empty when they can.
    QString startNotice() const;

signals:
    void changesKeptChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markNotKept();

    QString path_;
    FileKind kindAtStart_;
    bool changesKept_ = true;
    // Where a session-only store points QSettings: a private folder nothing else uses, whose format
    // refuses to write, so that even QSettings' own flush at exit writes nothing anywhere.
    std::unique_ptr<QTemporaryDir> sessionFolder_;
    QSettings *settings_ = nullptr;
};

} // namespace prefs
