#pragma once

#include <QChar>
#include <QString>

namespace text {

// Names, services and messages come from the network. Before such a text reaches a terminal, every
// character that could drive it (C0 and C1 controls, DEL, line and paragraph separators, bidirectional
// marks, embeddings, overrides and isolates) is replaced by `replacement`.
QString withoutControls(const QString &value, QChar replacement);

// A name from outside as one line of a window: every line break (line feed, carriage return,
// vertical tab, form feed, NEL, line and paragraph separators) shows as U+21B5 "↵", every other
// C0 or C1 control, DEL and the embedding, override and isolate controls as U+FFFD. Both have a
// glyph in the packaged faces (the Control Pictures block has none). Nothing is dropped, so the
// name is seen as it is.
QString shownOnOneLine(const QString &value);

// `shownOnOneLine` inside a first-strong isolate (U+2068 … U+2069): whatever its own direction, the
// name cannot reorder the text around it.
QString isolatedName(const QString &value);

} // namespace text
