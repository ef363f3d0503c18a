#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

namespace text {

// Names, services and messages come from the network. Before such a text reaches a terminal, every
// character that could drive it (C0 and C1 controls, DEL, line and paragraph separators) or that
// shows nothing at all (every format character: bidirectional marks, embeddings, overrides and
// isolates, zero-width spaces and joiners, word joiners, soft hyphens) is replaced by
// `replacement`, so that a name cannot pass for another that differs from it only invisibly. A byte kept
// from invalid UTF-8 shows as `replacement` and its two hexadecimal digits.
QString withoutControls(const QString &value, QChar replacement);

// A name from outside as one line of a window, written so that two different names never show the same
// text: a line feed shows as U+21B5 "↵"; every other control, line break, format character (bidirectional
// controls, zero-width spaces and joiners, word joiner, soft hyphen, tag characters), variation selector,
// combining grapheme joiner, blank-looking letter (U+2800, the Hangul fillers), private-use or unassigned
// code point, every space but U+0020 and a U+0020 at either end or beside another shows by its code point
// between angle brackets ("⟨U+200B⟩"), and so do "⟨", "↵" and U+FFFD themselves, a combining mark
// that would merge with the letter before it into one precomposed character, and every combining mark
// past the third on one character. A byte that was not UTF-8
// (see `fromUtf8ShowingInvalidBytes`) shows as U+FFFD and its two upper-case hexadecimal digits ("�E9"),
// which a literal U+FFFD ("⟨U+FFFD⟩") cannot imitate. All of these have a glyph in the packaged faces.
QString shownOnOneLine(const QString &value);

// `shownOnOneLine` inside a first-strong isolate (U+2068 … U+2069): whatever its own direction, the
// name cannot reorder the text around it.
QString isolatedName(const QString &value);

// A text that `shownOnOneLine` already made (and perhaps shortened) inside a first-strong isolate. The
// rendering is not meant to be applied twice: its own marks would show by their code points.
QString isolated(const QString &shown);

// Bytes from outside read as UTF-8, without losing a byte: a byte that is not part of valid UTF-8 is kept
// as the unpaired low surrogate U+DC00 + byte (U+DC80…U+DCFF, which valid UTF-8 never yields), so that
// "Caf\xE9" and "Caf\uFFFDE9" stay different texts. `shownOnOneLine` shows such a byte as "�E9",
// `withoutControls` as the replacement followed by the two hexadecimal digits.
QString fromUtf8ShowingInvalidBytes(const QByteArray &bytes);

// Whether `value` on its own can imitate another name, as ICU's spoof checker judges host names, word by
// word: letters of scripts that are not used together (a Cyrillic "о" among Latin letters; Latin with
// Han, kana, bopomofo or hangul is usual), digits of several systems, a combining mark stacked on itself
// or invisible characters, or a word spelt wholly in another script that looks Latin.
bool mixesScripts(const QString &value);

// A French sentence that says which scripts are mixed, for a warning mark's accessible description; empty
// when `mixesScripts` is false.
QString scriptWarning(const QString &value);

// ICU's skeleton of `value`: two names with the same skeleton look alike ("Maison" and "M\u0251ison").
QString skeleton(const QString &value);

// For each of `names` shown together (the visible networks), the warning its mark gives: its own
// `scriptWarning`, or else a French sentence when another, different name of the list looks the same;
// empty when neither holds.
QStringList lookalikeWarnings(const QStringList &names);

} // namespace text
