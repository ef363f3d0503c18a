#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <utility>

namespace text {

// Names, services and messages come from the network. Before such a text reaches a terminal, every
// character that could drive it (C0 and C1 controls, DEL, line and paragraph separators) or that
// shows nothing at all (every format character: bidirectional marks, embeddings, overrides and
// isolates, zero-width spaces and joiners, word joiners, soft hyphens) is replaced by
// `replacement`, so that a name cannot pass for another that differs from it only invisibly. A byte kept
// from invalid UTF-8 shows as `replacement` and its two hexadecimal digits.
QString withoutControls(const QString &value, QChar replacement);

// Outside text passes through three types, each made only by the functions below, so that a name is
// never drawn as it came and never rendered twice:
// - `Outside`: a text as it came from the network or from the user, declared so where it enters;
// - `Shown`: an outside text made visible on one line (`shownOnOneLine`), whole; for measuring, and
//   what a screen reader gets, since it is what the eye sees;
// - `Fitted`: a shown text, whole or cut with "…", inside a first-strong isolate (U+2068 … U+2069),
//   ready to stand between the application's own words.
// None converts into another except through these functions; a `Shown` or `Fitted` never becomes
// `Outside` again, and a plain string becomes one of them only as `Outside`.
class Shown;
class Fitted;

class Outside {
public:
    Outside() = default;
    explicit Outside(QString raw) : m_raw(std::move(raw)) {}
    Outside(const Shown &) = delete;
    Outside(const Fitted &) = delete;

    // The text as it came: for storing, comparing and the console's own filter, never for drawing.
    const QString &raw() const { return m_raw; }
    bool isEmpty() const { return m_raw.isEmpty(); }
    friend bool operator==(const Outside &, const Outside &) = default;

private:
    QString m_raw;
};

class Shown {
public:
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // A piece of a shown text is shown text too (a line of a wrapped name).
    Shown mid(qsizetype position, qsizetype length = -1) const { return Shown(m_text.mid(position, length)); }
    Shown trimmed() const { return Shown(m_text.trimmed()); }
    // The first `front` and last `back` UTF-16 units with "…" between them; the whole text when they
    // cover it. A surrogate pair is never split.
    Shown cut(qsizetype front, qsizetype back) const;
    // The pieces between single spaces, and back.
    QList<Shown> words() const;
    static Shown joinedBySpaces(const QList<Shown> &words);
    friend bool operator==(const Shown &, const Shown &) = default;

private:
    explicit Shown(QString text) : m_text(std::move(text)) {}
    friend Shown shownOnOneLine(const Outside &value);
    QString m_text;
};

class Fitted {
public:
    // Nothing at all: what a width too narrow for "…" holds.
    Fitted() = default;
    const QString &text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    friend bool operator==(const Fitted &, const Fitted &) = default;

private:
    explicit Fitted(QString text) : m_text(std::move(text)) {}
    friend Fitted isolated(const Shown &shown);
    QString m_text;
};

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
Shown shownOnOneLine(const Outside &value);

// The whole shown text inside a first-strong isolate: whatever its own direction, the name cannot
// reorder the text around it.
Fitted isolated(const Shown &shown);

// `isolated(shownOnOneLine(value))`.
Fitted isolatedName(const Outside &value);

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
