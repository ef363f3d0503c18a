#pragma once

#include <QString>

#include <functional>

namespace ombrevalte::updates {

// Receives one finished trace line (prefix included, no line feed).
using UpdateTraceWriter = std::function<void(const QString &line)>;

// Writes the line and a line feed to standard output and flushes at once.
void writeTraceLineToStandardOutput(const QString &line);

// Replaces characters that could drive a terminal (controls, bidirectional
// overrides) with U+FFFD: trace lines carry texts from the network.
QString traceSafe(const QString &text);

} // namespace ombrevalte::updates
