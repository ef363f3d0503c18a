#include "views/help/HelpSearch.h"

namespace helpsearch {

namespace {

// One spelling for comparison: decomposed so case folding sees base letters, folded, then composed
// again so an accent stays part of its letter (e never matches é).
QString comparable(const QString &text)
{
    return text.normalized(QString::NormalizationForm_D)
        .toCaseFolded()
        .normalized(QString::NormalizationForm_C);
}

} // namespace

QString searchTerm(const QString &query)
{
    return query.trimmed();
}

bool textContains(const QString &text, const QString &term)
{
    return comparable(text).contains(comparable(term));
}

QList<FAQEntry> visibleEntries(const QList<FAQEntry> &entries, const QString &query,
                               std::optional<HelpTopic> topic)
{
    const QString term = searchTerm(query);
    QList<FAQEntry> result;
    for (const FAQEntry &entry : entries) {
        const bool shown = term.isEmpty()
                               ? (!topic || entry.topic == *topic)
                               : (textContains(entry.question, term) || textContains(entry.answer, term));
        if (shown)
            result.append(entry);
    }
    return result;
}

QString resultCountText(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" résultats") : QStringLiteral(" résultat"));
}

QString questionCountText(qsizetype count)
{
    return QString::number(count) + (count >= 2 ? QStringLiteral(" questions") : QStringLiteral(" question"));
}

} // namespace helpsearch
