#pragma once

#include <QStringList>

// Qt's platform plugins as installed: their keys ("xcb", "wayland", "wayland-egl"…), read from the
// plugins' own metadata without loading them, in every folder Qt looks in for them.
namespace platform_plugins {

QStringList installedKeys();

// The keys of the plugins in one folder of platform plugins.
QStringList keysIn(const QString &platformsFolder);

} // namespace platform_plugins
