#pragma once

#include <QLineEdit>

// A one-line field for a name the user types or pastes. `typedText` is exactly what was typed or
// pasted; the field shows each control, line break and format character (bidirectional overrides,
// embeddings and isolates, zero-width spaces and joiners) as a visible mark in its place, so that a
// pasted name can neither reorder itself nor hide a part of it while it is edited. Every UTF-16 unit
// keeps its place, so positions in the field (the cursor, a selection) are positions in `typedText`.
class QVTypedField : public QLineEdit {
    Q_OBJECT
public:
    explicit QVTypedField(const QString &typed = QString(), QWidget *parent = nullptr);

    QString typedText() const { return m_typed; }
    void setTypedText(const QString &typed);

    // What the field shows for `typed`: the same text, with `mark` in place of each unit of a
    // character that would draw nothing or steer its neighbours.
    static QString shownWhileTyping(const QString &typed);
    static constexpr char16_t mark = 0x25AF; // "▯"

Q_SIGNALS:
    void typedTextChanged(const QString &typed);

private:
    // Takes the field's new text in: what was kept on either side of the edit keeps its typed
    // characters, what came in is taken as it came, and the field then shows it with its marks.
    void absorb();

    QString m_typed;
    QString m_shown;
    bool m_absorbing = false;
};
