#pragma once

#include <QString>

// Counts and tests over user-perceived characters, so that names with accents written
// in decomposed form compare the same as their composed spelling.
namespace text {

// Number of grapheme clusters.
qsizetype characterCount(const QString &value);
// True when every code point is a numeric character (digits and other number forms).
bool isAllNumeric(const QString &value);

} // namespace text
