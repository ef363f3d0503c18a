#include "model/SafeText.h"

// Names that can imitate others, found by ICU's spoof checker as browsers judge host names: within one
// word (a run without spaces), letters of scripts that are not used together (ICU's highly restrictive
// level: Latin goes with Han and the Japanese, Chinese or Korean scripts and nothing else), digits of
// several systems, the same combining mark stacked or invisible characters; a word spelt wholly in
// another script whose look (its skeleton) is Latin; and two names that look the same (same skeleton).

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QSet>

#include <unicode/uspoof.h>

#include <algorithm>
#include <optional>

namespace text {

namespace {

using Script = QChar::Script;

// One checker for the process, set up once; checks on a configured checker are safe from any thread.
const USpoofChecker *checker()
{
    static USpoofChecker *const made = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker *checker = uspoof_open(&status);
        uspoof_setRestrictionLevel(checker, USPOOF_HIGHLY_RESTRICTIVE);
        uspoof_setChecks(checker,
                         USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS |
                             USPOOF_HIDDEN_OVERLAY,
                         &status);
        return U_SUCCESS(status) ? checker : nullptr;
    }();
    return made;
}

const UChar *units(const QString &value)
{
    return reinterpret_cast<const UChar *>(value.utf16());
}

bool isNeutral(Script script)
{
    return script == QChar::Script_Common || script == QChar::Script_Inherited ||
           script == QChar::Script_Unknown;
}

QString frenchName(Script script)
{
    switch (script) {
    case QChar::Script_Latin:
        return QStringLiteral("latine");
    case QChar::Script_Cyrillic:
        return QStringLiteral("cyrillique");
    case QChar::Script_Greek:
        return QStringLiteral("grecque");
    case QChar::Script_Armenian:
        return QStringLiteral("arménienne");
    case QChar::Script_Georgian:
        return QStringLiteral("géorgienne");
    case QChar::Script_Hebrew:
        return QStringLiteral("hébraïque");
    case QChar::Script_Arabic:
        return QStringLiteral("arabe");
    case QChar::Script_Cherokee:
        return QStringLiteral("cherokee");
    case QChar::Script_Han:
        return QStringLiteral("chinoise");
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return QStringLiteral("japonaise");
    case QChar::Script_Hangul:
        return QStringLiteral("coréenne");
    default:
        return QStringLiteral("autre");
    }
}

enum class Kind { mixed, stacked, imitatesLatin };

struct Finding {
    Kind kind = Kind::mixed;
    QList<Script> scripts; // in order of first appearance
};

QList<Script> scriptsOf(const QString &word)
{
    QList<Script> order;
    for (const char32_t c : word.toUcs4()) {
        const Script script = QChar::script(c);
        if (!isNeutral(script) && !order.contains(script))
            order.append(script);
    }
    return order;
}

bool allLatinOrNeutral(const QString &value)
{
    const QList<uint> points = value.toUcs4();
    return std::all_of(points.cbegin(), points.cend(), [](uint c) {
        const Script script = QChar::script(c);
        return script == QChar::Script_Latin || isNeutral(script);
    });
}

// Looks at each word (a run of characters between spaces) on its own.
std::optional<Finding> findMix(const QString &value)
{
    const USpoofChecker *spoof = checker();
    if (!spoof)
        return std::nullopt;
    for (QString word : value.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        // A byte that was not UTF-8 (kept as U+DC80…U+DCFF) and U+FFFD show by their values already;
        // the checker would take them for letters of no script.
        word.removeIf([](QChar c) {
            return c == QChar::ReplacementCharacter || (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF);
        });
        if (word.isEmpty())
            continue;
        UErrorCode status = U_ZERO_ERROR;
        const int32_t failed = uspoof_check2(spoof, units(word), int32_t(word.size()), nullptr, &status);
        if (U_FAILURE(status))
            continue;
        const QList<Script> scripts = scriptsOf(word);
        if (failed & (USPOOF_RESTRICTION_LEVEL | USPOOF_MIXED_NUMBERS | USPOOF_HIDDEN_OVERLAY))
            return Finding{Kind::mixed, scripts};
        if (failed & USPOOF_INVISIBLE)
            return Finding{Kind::stacked, scripts};
        // Spelt in one script that is not Latin, yet looking Latin through and through.
        if (scripts.size() == 1 && scripts.constFirst() != QChar::Script_Latin &&
            allLatinOrNeutral(skeleton(word)))
            return Finding{Kind::imitatesLatin, scripts};
    }
    return std::nullopt;
}

} // namespace

bool mixesScripts(const QString &value)
{
    return findMix(value).has_value();
}

QString scriptWarning(const QString &value)
{
    const std::optional<Finding> finding = findMix(value);
    if (!finding)
        return {};
    if (finding->kind == Kind::stacked)
        return QStringLiteral("Nom aux signes répétés ou invisibles : il peut imiter un autre nom.");
    if (finding->kind == Kind::imitatesLatin)
        return QStringLiteral("Nom écrit en lettres d'écriture ") +
               frenchName(finding->scripts.constFirst()) +
               QStringLiteral(" qui ressemblent à des lettres latines : il peut imiter un autre nom.");
    QStringList names;
    for (const Script script : finding->scripts) {
        const QString name = frenchName(script);
        if (!names.contains(name))
            names.append(name);
    }
    if (names.size() < 2)
        return QStringLiteral("Nom mêlant plusieurs écritures : il peut imiter un autre nom.");
    const QString last = names.takeLast();
    return QStringLiteral("Nom mêlant les écritures ") + names.join(QStringLiteral(", ")) +
           QStringLiteral(" et ") + last + QStringLiteral(" : il peut imiter un autre nom.");
}

QString skeleton(const QString &value)
{
    const USpoofChecker *spoof = checker();
    if (!spoof)
        return value;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length =
        uspoof_getSkeleton(spoof, 0, units(value), int32_t(value.size()), nullptr, 0, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return value;
    QString result(length, Qt::Uninitialized);
    status = U_ZERO_ERROR;
    uspoof_getSkeleton(spoof, 0, units(value), int32_t(value.size()),
                       reinterpret_cast<UChar *>(result.data()), length, &status);
    return U_SUCCESS(status) ? result : value;
}

QStringList lookalikeWarnings(const QStringList &names)
{
    QList<QString> skeletons;
    QHash<QString, QSet<QString>> namesBySkeleton;
    for (const QString &name : names) {
        skeletons.append(skeleton(name));
        namesBySkeleton[skeletons.constLast()].insert(name);
    }
    QStringList warnings;
    for (qsizetype i = 0; i < names.size(); ++i) {
        QString warning = scriptWarning(names.at(i));
        if (warning.isEmpty() && namesBySkeleton.value(skeletons.at(i)).size() > 1)
            warning =
                QStringLiteral("Nom qui ressemble à celui d'un autre réseau visible : il peut l'imiter.");
        warnings.append(warning);
    }
    return warnings;
}

} // namespace text
