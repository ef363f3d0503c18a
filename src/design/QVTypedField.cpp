#include "design/QVTypedField.h"

#include <QSignalBlocker>

#include <algorithm>

namespace {

bool drawsNothingOrSteers(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

} // namespace

QVTypedField::QVTypedField(const QString &typed, QWidget *parent) : QLineEdit(parent)
{
    // Connected before anyone else can connect: whoever follows either signal reads `typedText`
    // already brought up to date.
    connect(this, &QLineEdit::textChanged, this, &QVTypedField::absorb);
    connect(this, &QLineEdit::textEdited, this, &QVTypedField::absorb);
    setTypedText(typed);
}

QString QVTypedField::shownWhileTyping(const QString &typed)
{
    QString shown = typed;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QChar unit = shown.at(i);
        if (unit.isHighSurrogate() && i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate()) {
            if (drawsNothingOrSteers(QChar::surrogateToUcs4(unit, shown.at(i + 1)))) {
                shown[i] = QChar(mark);
                shown[i + 1] = QChar(mark);
            }
            ++i;
        } else if (drawsNothingOrSteers(unit.unicode())) {
            shown[i] = QChar(mark);
        }
    }
    return shown;
}

void QVTypedField::setTypedText(const QString &typed)
{
    const bool changed = typed != m_typed;
    m_typed = typed;
    m_shown = shownWhileTyping(typed);
    if (text() != m_shown) {
        m_absorbing = true;
        setText(m_shown);
        m_absorbing = false;
    }
    if (changed)
        emit typedTextChanged(m_typed);
}

void QVTypedField::absorb()
{
    const QString now = text();
    if (m_absorbing || now == m_shown)
        return;
    const qsizetype limit = std::min(now.size(), m_shown.size());
    qsizetype before = 0;
    while (before < limit && now.at(before) == m_shown.at(before))
        ++before;
    qsizetype after = 0;
    while (after < limit - before && now.at(now.size() - 1 - after) == m_shown.at(m_shown.size() - 1 - after))
        ++after;
    // A surrogate pair is kept or replaced whole.
    if (before > 0 && m_typed.at(before - 1).isHighSurrogate())
        --before;
    if (after > 0 && m_typed.at(m_typed.size() - after).isLowSurrogate())
        --after;
    const QString typed =
        m_typed.left(before) + now.mid(before, now.size() - before - after) + m_typed.right(after);
    const int cursor = cursorPosition();
    setTypedText(typed);
    setCursorPosition(cursor);
}
