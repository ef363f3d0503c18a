#pragma once

#include <QChar>
#include <QString>

namespace text {

// Names, services and messages come from the network. Before such a text reaches a terminal, every
// character that could drive it (C0 and C1 controls, DEL, line and paragraph separators, bidirectional
// marks, embeddings, overrides and isolates) is replaced by `replacement`.
QString withoutControls(const QString &value, QChar replacement);

} // namespace text
