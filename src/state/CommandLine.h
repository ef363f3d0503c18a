#pragma once

#include <QString>
#include <QStringList>

// What the program says on the console before, or instead of, opening a window: the usage, the
// version, why it cannot start without a graphical session, and which arguments it ignores. Pure
// texts and decisions; the entry prints them.
namespace command_line {

// The French usage that --help and -h print: every launch option with its value.
QString usageText();

// "Ombrevalte 3.0.0": the build's name and version.
QString versionText();

// The environment that tells whether a window can be shown at all.
struct DisplayEnvironment {
    QString display;        // DISPLAY
    QString waylandDisplay; // WAYLAND_DISPLAY
    QString platform;       // QT_QPA_PLATFORM, or the value of Qt's own -platform argument
};

// Reads the process's environment and Qt's -platform argument, which overrides QT_QPA_PLATFORM.
DisplayEnvironment displayEnvironment(const QStringList &arguments);

// True when some platform Qt would try can show a window: X with DISPLAY, Wayland with
// WAYLAND_DISPLAY, or a platform that needs no display server (offscreen, minimal, eglfs…). Without
// an explicit platform either display will do.
bool canShowWindows(const DisplayEnvironment &environment);

// The French explanation printed on standard error when no graphical session is there.
QString noDisplayMessage();

// The same when a display was named but Qt could not open it (a server that does not answer, or
// a platform plugin that cannot start); it names the display that was tried. `platformPlugins` are
// the keys of Qt's platform plugins that are installed ("xcb", "wayland", "wayland-egl"…): a display
// whose plugin is missing is named with the plugin and the Debian package that brings it, since the
// display itself may answer well.
QString unreachableDisplayMessage(const DisplayEnvironment &environment, const QStringList &platformPlugins);

// The one standard-error line that names the ignored arguments; empty when there are none.
QString ignoredArgumentsLine(const QStringList &unknown);

} // namespace command_line
