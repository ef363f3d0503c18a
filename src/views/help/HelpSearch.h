#pragma once

#include "views/help/FAQLibrary.h"

#include <QList>
#include <QString>

#include <optional>

// Which answers the help centre shows for a search text and a topic.
namespace helpsearch {

// The query without white space or line breaks at either end; inner spaces stay.
QString searchTerm(const QString &query);

// Whether `text` contains `term`, ignoring letter case and treating canonically equivalent
// spellings alike (a precomposed "é" and "e" + combining acute), while accents still count.
bool textContains(const QString &text, const QString &term);

// A non-blank term: the entries whose question or answer contains it, whatever the topic.
// A blank term: the entries of `topic`, or all of them without one. Library order always.
QList<FAQEntry> visibleEntries(const QList<FAQEntry> &entries, const QString &query,
                               std::optional<HelpTopic> topic);

// "0 résultat", "1 résultat", "7 résultats".
QString resultCountText(qsizetype count);

// "1 question", "12 questions": what a topic row holds, for a screen reader.
QString questionCountText(qsizetype count);

} // namespace helpsearch
