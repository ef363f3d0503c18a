#pragma once

#include <QString>

#include <functional>

namespace ombrevalte::updates {

// Line prefixes of the update trace: the checker's, and the update sheet
// presenter's.
inline const QString checkerTracePrefix = QStringLiteral("Ombrevalte mise à jour : ");
inline const QString windowTracePrefix = QStringLiteral("Ombrevalte mise à jour : fenêtre — ");

// Receives one finished trace line (prefix included, no line feed).
using UpdateTraceWriter = std::function<void(const QString &line)>;

// Writes the line and a line feed to standard output and flushes at once.
void writeTraceLineToStandardOutput(const QString &line);

// Replaces characters that could drive a terminal (controls, bidirectional
// overrides) with U+FFFD: trace lines carry texts from the network.
QString traceSafe(const QString &text);

} // namespace ombrevalte::updates
