#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Reading the process's argument list (program path first). A flag is an argument exactly equal to
// its name; an option's value is the argument right after its first occurrence, and an option that
// is the last argument has no value. Matching is case-sensitive; word values are lower-cased by
// their readers.
namespace launch {

bool hasFlag(const QStringList &arguments, const QString &flag);

std::optional<QString> optionValue(const QStringList &arguments, const QString &option);

// The first argument beginning with "--select=", its text after the first "="; none when empty.
std::optional<QString> selectedAddress(const QStringList &arguments);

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
