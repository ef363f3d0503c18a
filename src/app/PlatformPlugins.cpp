#include "app/PlatformPlugins.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

namespace platform_plugins {

QStringList keysIn(const QString &platformsFolder)
{
    QStringList keys;
    const QDir folder(platformsFolder);
    for (const QString &name : folder.entryList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable)) {
        const QJsonObject meta =
            QPluginLoader(folder.filePath(name)).metaData().value(QLatin1String("MetaData")).toObject();
        for (const QJsonValue &key : meta.value(QLatin1String("Keys")).toArray())
            if (!keys.contains(key.toString()))
                keys << key.toString();
    }
    return keys;
}

QStringList installedKeys()
{
    // Where Qt looks: its own plugin folder (or the one a qt.conf names), the folders of
    // QT_PLUGIN_PATH, and the one QT_QPA_PLATFORM_PLUGIN_PATH names for platforms alone.
    QStringList folders{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString &path : qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    if (const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !platforms.isEmpty())
        folders << platforms;
    QStringList keys;
    for (const QString &folder : folders)
        for (const QString &key : keysIn(folder))
            if (!keys.contains(key))
                keys << key;
    return keys;
}

} // namespace platform_plugins
