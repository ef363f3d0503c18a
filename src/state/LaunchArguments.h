#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Reading the process's argument list (program path first). A flag is an argument exactly equal to
// its name. An option with a value is written "--option value" or "--option=value": its value comes
// from its first occurrence in either form, and a bare option that is the last argument has none.
// Matching is case-sensitive; word values are lower-cased by their readers.
namespace launch {

bool hasFlag(const QStringList &arguments, const QString &flag);

std::optional<QString> optionValue(const QStringList &arguments, const QString &option);

// The value of --select (either form); none when absent or empty.
std::optional<QString> selectedAddress(const QStringList &arguments);

// Every launch option the program reads, and whether it takes a value.
struct KnownOption {
    const char16_t *name;
    bool takesValue;
};
const std::vector<KnownOption> &knownOptions();

// The arguments that are no launch option (nor an option's value), in order, program path excluded.
// They are ignored; the program names them once on standard error.
QStringList unknownArguments(const QStringList &arguments);

// What the command line asks before any window: the usage, the version, or the application itself.
enum class CommandLineAction { run, help, version };
CommandLineAction commandLineAction(const QStringList &arguments);

// What --show asks for, 0.6 s after launch.
enum class ShowAction { none, about, help, update, settings };
ShowAction showActionForWord(const QString &word);
ShowAction showAction(const QStringList &arguments);

// The snapshot request: path as typed, delay in seconds (default 2.4, never below 0.5).
struct SnapshotRequest {
    QString path;
    double delaySeconds = 2.4;
};
std::optional<SnapshotRequest> snapshotRequest(const QStringList &arguments);
double snapshotDelay(const QStringList &arguments);

inline constexpr double defaultSnapshotDelay = 2.4;
inline constexpr double minimumSnapshotDelay = 0.5;
inline constexpr int showDelayMs = 600;
inline constexpr int scanDelayMs = 600;
inline constexpr int wifiScanDelayMs = 1200;
// From each appearance of the main window's content to the launch update check.
inline constexpr int launchUpdateCheckDelayMs = 1200;

} // namespace launch
