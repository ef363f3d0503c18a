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
    return QStringLiteral("Le fichier de préférences « ") + QDir::toNativeSeparators(path) +
           QStringLiteral(" »");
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
    : QObject(parent), m_path(path), m_folder(Folder::open(path)),
      m_workFolder(std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                   QStringLiteral("/ombrevalte-preferences-XXXXXX")))
{
    const Reading reading = m_folder.read(maxFileBytes);
    m_problemAtStart = reading.problem;
    const QString working = m_workFolder->filePath(QStringLiteral("working.conf"));
    if (m_problemAtStart == Problem::none && reading.exists)
        writeWhole(working, reading.bytes);
    // The working copy lives in a folder of this process only: QSettings reads, writes and locks there,
    // and at exit flushes there, wherever the real file stands.
    m_settings = new QSettings(working, QSettings::IniFormat, this);
    m_writable = m_problemAtStart == Problem::none && m_workFolder->isValid();
    if (m_writable) {
        m_baseline = valuesOf(*m_settings);
        m_lastText = reading.bytes;
    }
    m_changesKept = m_writable && m_folder.acceptsNewFiles(reading);
}

File::~File()
{
    // Before the working folder goes, so that the flush at destruction finds it.
    delete m_settings;
}

QString File::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ombrevalte/Ombrevalte.conf");
}

QVariantMap File::parse(const QByteArray &text)
{
    // A name of its own each time: QSettings keeps what it parsed of a path for the next one that opens it.
    const QString scratch = m_workFolder->filePath(QStringLiteral("read-%1.conf").arg(++m_parses));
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
    return valuesOf(*m_settings);
}

void File::mergeFrom(const QByteArray &text)
{
    if (text == m_lastText)
        return;
    // What this session changed since the file was last seen goes over what the file holds now.
    const QVariantMap now = current();
    QVariantMap merged = parse(text);
    const QVariantMap fresh = merged;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        const auto before = m_baseline.constFind(it.key());
        if (before == m_baseline.cend() || *before != it.value())
            merged.insert(it.key(), it.value());
    }
    for (auto it = m_baseline.cbegin(); it != m_baseline.cend(); ++it) {
        if (!now.contains(it.key()))
            merged.remove(it.key());
    }
    replaceValues(*m_settings, merged);
    m_baseline = fresh;
    m_lastText = text;
}

bool File::update(const std::function<void(QSettings &)> &change)
{
    if (!m_writable) {
        if (change)
            change(*m_settings);
        return false;
    }
    const Lock lock = m_folder.lock(m_lockWait, std::max(m_lockWait, longestLockWait));
    Reading reading;
    if (lock.held())
        reading = m_folder.read(maxFileBytes);
    if (!lock.held() || reading.problem != Problem::none) {
        if (change)
            change(*m_settings);
        return fail();
    }
    mergeFrom(reading.bytes);
    if (change)
        change(*m_settings);
    const QVariantMap now = current();
    if (now == m_baseline && (reading.exists || now.isEmpty())) {
        if (!m_changesKept) {
            m_changesKept = true;
            emit changesKeptChanged();
        }
        return true;
    }
    m_settings->sync();
    const QByteArray text = readWhole(m_settings->fileName());
    if (m_settings->status() == QSettings::AccessError || m_folder.replace(reading, text) != Written::yes)
        return fail();
    m_baseline = now;
    m_lastText = text;
    if (!m_changesKept) {
        m_changesKept = true;
        emit changesKeptChanged();
    }
    return true;
}

bool File::fail()
{
    if (m_changesKept) {
        m_changesKept = false;
        emit changesKeptChanged();
    }
    return false;
}

QString File::startNotice() const
{
    if (m_changesKept)
        return {};
    const QString lost =
        QStringLiteral("Ombrevalte démarre avec les réglages par défaut et vos changements ne seront "
                       "pas conservés.");
    switch (m_problemAtStart) {
    case Problem::none:
        return quoted(m_path) +
               QStringLiteral(" ne peut pas être modifié : vos changements ne seront pas conservés.");
    case Problem::notRegular:
        return quoted(m_path) + QStringLiteral(" n'est pas un fichier ordinaire : il est laissé tel quel, ") +
               lost;
    case Problem::notOurs:
        return quoted(m_path) +
               QStringLiteral(" n'appartient pas à votre compte ou mène vers un dossier ouvert à "
                              "d'autres : il est laissé tel quel, ") +
               lost;
    case Problem::tooLarge:
        return quoted(m_path) +
               QStringLiteral(" est bien trop volumineux pour des préférences : il est laissé tel "
                              "quel, ") +
               lost;
    case Problem::unreadable:
        return quoted(m_path) + QStringLiteral(" ne peut pas être lu : il est laissé tel quel, ") + lost;
    }
    return {};
}

} // namespace prefs
