#include "state/PreferencesFile.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>

namespace prefs {

namespace {

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QVariantMap valuesOf(const QSettings &settings)
{
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

void replaceValues(QSettings &settings, const QVariantMap &values)
{
    settings.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QString quoted(const QString &path)
{
    return QStringLiteral("Le fichier de préférences « ") + QDir::toNativeSeparators(path) + QStringLiteral(" »");
}

} // namespace

bool save(QSettings &settings)
{
    return update(settings, {});
}

bool update(QSettings &settings, const std::function<void(QSettings &)> &change)
{
    if (auto *file = qobject_cast<File *>(settings.parent()))
        return file->update(change);
    settings.sync();
    if (change)
        change(settings);
    settings.sync();
    return settings.status() != QSettings::AccessError;
}

bool changesKept(const QSettings &settings)
{
    if (const auto *file = qobject_cast<const File *>(settings.parent()))
        return file->changesKept();
    return settings.status() != QSettings::AccessError;
}

QString startNotice(const QSettings &settings)
{
    if (const auto *file = qobject_cast<const File *>(settings.parent()))
        return file->startNotice();
    return {};
}

File::File(const QString &path, QObject *parent)
    : QObject(parent), path_(path), folder_(Folder::open(path)),
      workFolder_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ombrevalte-preferences-XXXXXX")))
{
    const Reading reading = folder_.read(maxFileBytes);
    problemAtStart_ = reading.problem;
    const QString working = workFolder_->filePath(QStringLiteral("working.conf"));
    if (problemAtStart_ == Problem::none && reading.exists)
        writeWhole(working, reading.bytes);
    // The working copy lives in a folder of this process only: QSettings reads, writes and locks there,
    // and at exit flushes there, wherever the real file stands.
    settings_ = new QSettings(working, QSettings::IniFormat, this);
    writable_ = problemAtStart_ == Problem::none && workFolder_->isValid();
    if (writable_) {
        baseline_ = valuesOf(*settings_);
        lastText_ = reading.bytes;
    }
    changesKept_ = writable_ && folder_.acceptsNewFiles(reading);
}

File::~File()
{
    // Before the working folder goes, so that the flush at destruction finds it.
    delete settings_;
}

QString File::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Ombrevalte/Ombrevalte.conf");
}

QVariantMap File::parse(const QByteArray &text)
{
    // A name of its own each time: QSettings keeps what it parsed of a path for the next one that opens it.
    const QString scratch = workFolder_->filePath(QStringLiteral("read-%1.conf").arg(++parses_));
    QVariantMap values;
    if (writeWhole(scratch, text)) {
        const QSettings reader(scratch, QSettings::IniFormat);
        values = valuesOf(reader);
    }
    QFile::remove(scratch);
    return values;
}

QVariantMap File::current() const
{
    return valuesOf(*settings_);
}

void File::mergeFrom(const QByteArray &text)
{
    if (text == lastText_)
        return;
    // What this session changed since the file was last seen goes over what the file holds now.
    const QVariantMap now = current();
    QVariantMap merged = parse(text);
    const QVariantMap fresh = merged;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = baseline_.constFind(it.key());
        if (before == baseline_.cend() || *before != it.value())
            merged.insert(it.key(), it.value());
    }
    for (auto it = baseline_.cbegin(); it != baseline_.cend(); ++it) {
        if (!now.contains(it.key()))
            merged.remove(it.key());
    }
    replaceValues(*settings_, merged);
    baseline_ = fresh;
    lastText_ = text;
}

bool File::update(const std::function<void(QSettings &)> &change)
{
    if (!writable_) {
        if (change)
            change(*settings_);
        return false;
    }
    const Lock lock = folder_.lock(lockWait_, std::max(lockWait_, longestLockWait));
    Reading reading;
    if (lock.held())
        reading = folder_.read(maxFileBytes);
    if (!lock.held() || reading.problem != Problem::none) {
        if (change)
            change(*settings_);
        return fail();
    }
    mergeFrom(reading.bytes);
    if (change)
        change(*settings_);
    const QVariantMap now = current();
    if (now == baseline_ && (reading.exists || now.isEmpty())) {
        if (!changesKept_) {
            changesKept_ = true;
            emit changesKeptChanged();
        }
        return true;
    }
    settings_->sync();
    const QByteArray text = readWhole(settings_->fileName());
    if (settings_->status() == QSettings::AccessError || folder_.replace(reading, text) != Written::yes)
        return fail();
    baseline_ = now;
    lastText_ = text;
    if (!changesKept_) {
        changesKept_ = true;
        emit changesKeptChanged();
    }
    return true;
}

bool File::fail()
{
    if (changesKept_) {
        changesKept_ = false;
        emit changesKeptChanged();
    }
    return false;
}

QString File::startNotice() const
{
    if (changesKept_)
        return {};
    const QString lost = QStringLiteral("Ombrevalte démarre avec les réglages par défaut et vos changements ne seront "
                                        "pas conservés.");
    switch (problemAtStart_) {
    case Problem::none:
        return quoted(path_) + QStringLiteral(" ne peut pas être modifié : vos changements ne seront pas conservés.");
    case Problem::notRegular:
        return quoted(path_) + QStringLiteral(" n'est pas un fichier ordinaire : il est laissé tel quel, ") + lost;
    case Problem::notOurs:
        return quoted(path_) + QStringLiteral(" n'appartient pas à votre compte ou mène vers un dossier ouvert à "
                                              "d'autres : il est laissé tel quel, ") + lost;
    case Problem::tooLarge:
        return quoted(path_) + QStringLiteral(" est bien trop volumineux pour des préférences : il est laissé tel "
                                              "quel, ") + lost;
    case Problem::unreadable:
        return quoted(path_) + QStringLiteral(" ne peut pas être lu : il est laissé tel quel, ") + lost;
    }
    return {};
}

} // namespace prefs
