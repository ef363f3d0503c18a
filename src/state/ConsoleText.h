#pragma once

#include <QString>

// Texts printed on the console. Names and services come from the network, so anything that could
// drive the terminal (control characters, bidirectional overrides) is replaced before printing.
namespace console {

QString safe(const QString &text);

// Fits a text to a column of `width` user-perceived characters: longer texts are cut, shorter ones
// padded with spaces.
QString fitColumn(const QString &text, int width);

// "4,2 s" below ten seconds, "13 s" from ten on (halves away from zero).
QString durationText(double seconds);

// One line on standard output.
void printLine(const QString &line);

// One line on standard error.
void printErrorLine(const QString &line);

// Every line of `text` made safe for a terminal (see `safe`), line breaks kept.
QString safeLines(const QString &text);

} // namespace console
