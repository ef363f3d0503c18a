#pragma once

#include <QChar>
#include <QString>

namespace text {

// Names, services and messages come from the network. Before such a text reaches a terminal, every
// character that could drive it (C0 and C1 controls, DEL, line and paragraph separators, bidirectional
// marks, embeddings, overrides and isolates) is replaced by `replacement`.
QString withoutControls(const QString &value, QChar replacement);

// A name from outside as one line of a window: C0 controls and DEL become their Control Pictures
// (a line feed shows as U+240A), line and paragraph separators U+2424, C1 controls and the
// embedding, override and isolate controls U+FFFD. Nothing is dropped, so the name is seen as it is.
QString shownOnOneLine(const QString &value);

// `shownOnOneLine` inside a first-strong isolate (U+2068 … U+2069): whatever its own direction, the
// name cannot reorder the text around it.
QString isolatedName(const QString &value);

} // namespace text
