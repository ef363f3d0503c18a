#pragma once

#include <QString>
#include <optional>

// Writes a PNG of one visible window (--snapshot).
namespace snapshot {

enum class Outcome { written, noWindow, failed };

struct Result {
    Outcome outcome = Outcome::noWindow;
    QString error; // why nothing was written, in French, for standard error
};

// Chooses the window (the --snapshot-window word first, then the main window) and writes it to `path`,
// only when that is a regular file or a new name.
Result capture(const QString &path, const std::optional<QString> &windowWord);

} // namespace snapshot
