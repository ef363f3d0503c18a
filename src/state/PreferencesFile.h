#pragma once

#include "state/PreferencesFolder.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <memory>

class QSettings;
class QTemporaryDir;

// The user's preferences file, read and written only through descriptors of what was checked.
//
// The program reads and sets its preferences on a QSettings, which keeps them in a private working
// folder of its own and never sees the real path. Reading the real file goes through `Folder::read`
// (no link but a safe one of the user's, no FIFO, device or someone else's file, never a blocking
// open); saving merges what other instances wrote meanwhile, under a lock beside the file, and puts the
// text QSettings formatted in place with `Folder::replace`.
namespace prefs {

// A larger file is not a preferences file: reading and rewriting it at every change would freeze the
// window.
constexpr qint64 maxFileBytes = 1 << 20;

// How long a save waits for the lock while no other instance saves, and in all, before it gives up on
// writing (the change then holds for the session).
constexpr std::chrono::milliseconds lockWait{5000};
constexpr std::chrono::milliseconds longestLockWait{60000};

// Writes what was set on `settings` to its file and tells whether it got there. `settings` made by a
// `File` go through that file's checks; any other QSettings (tests) is synced as it is.
bool save(QSettings &settings);

// Re-reads the file under its lock (what other instances wrote meanwhile), lets `change` set its values
// on it, then saves; tells whether the result was written. Without a usable file `change` still applies
// to the settings, which then hold for the session only.
bool update(QSettings &settings, const std::function<void(QSettings &)> &change);

// Whether what is set on `settings` outlives the session: false from the start when its file cannot be
// used or written, and after a save that failed.
bool changesKept(const QSettings &settings);

// The French line said once when the session starts without a usable file (see `File::startNotice`).
QString startNotice(const QSettings &settings);

class File : public QObject {
    Q_OBJECT
public:
    // The preferences at `path`. When the path holds anything but a usable file, it is left untouched
    // and the settings start empty and stay in memory for the session.
    explicit File(const QString &path, QObject *parent = nullptr);
    ~File() override;

    // "~/.config/Ombrevalte/Ombrevalte.conf" (under $XDG_CONFIG_HOME when set), the file QSettings
    // used for the organisation's and application's preferences.
    static QString standardPath();

    QSettings &settings() { return *m_settings; }
    const QString &path() const { return m_path; }
    // Why the file could not be used when the session started (none when it could).
    Problem problemAtStart() const { return m_problemAtStart; }
    bool changesKept() const { return m_changesKept; }

    bool save() { return update({}); }
    bool update(const std::function<void(QSettings &)> &change);

    // The French line said once at start when changes cannot be kept; empty when they can.
    QString startNotice() const;

    // How long a save waits for the lock (tests shorten it).
    void setLockWait(std::chrono::milliseconds wait) { m_lockWait = wait; }

signals:
    void changesKeptChanged();

private:
    QVariantMap parse(const QByteArray &text);
    QVariantMap current() const;
    void mergeFrom(const QByteArray &text);
    bool fail();

    QString m_path;
    Folder m_folder;
    Problem m_problemAtStart = Problem::none;
    bool m_writable = false;
    bool m_changesKept = false;
    std::chrono::milliseconds m_lockWait = lockWait;
    // The values as the file last held them, and its text then: what differs from them in the settings
    // was changed in this session.
    QVariantMap m_baseline;
    QByteArray m_lastText;
    int m_parses = 0;
    std::unique_ptr<QTemporaryDir> m_workFolder;
    QSettings *m_settings = nullptr;
};

} // namespace prefs
