#include "model/SafeText.h"

// Which scripts a name's letters belong to, to mark names that can imitate others. The rules follow what
// browsers apply to host names: within one word, Latin goes with Han and the Japanese, Chinese or Korean
// scripts and nothing else; and a word spelt only with Cyrillic or Greek letters that look Latin passes
// for a Latin word.

#include <QList>
#include <QSet>

#include <algorithm>
#include <optional>

namespace text {

namespace {

using Script = QChar::Script;

// Lower- and upper-case Cyrillic and Greek letters drawn like Latin ones in the packaged faces.
const QSet<char32_t> &latinLookalikes()
{
    static const QSet<char32_t> letters{
        // Cyrillic: а в е к м н о р с т у х ѕ і ј һ ԁ ԛ ԝ ү ӏ and their capitals.
        0x0430, 0x0432, 0x0435, 0x043A, 0x043C, 0x043D, 0x043E, 0x0440, 0x0441, 0x0442, 0x0443, 0x0445, 0x0455,
        0x0456, 0x0458, 0x04BB, 0x0501, 0x051B, 0x051D, 0x04AF, 0x04CF, 0x0410, 0x0412, 0x0415, 0x041A, 0x041C,
        0x041D, 0x041E, 0x0420, 0x0421, 0x0422, 0x0423, 0x0425, 0x0405, 0x0406, 0x0408, 0x04BA, 0x0500, 0x051A,
        0x051C, 0x04AE, 0x04C0,
        // Greek: α ι κ ν ο ρ τ υ χ and Α Β Ε Ζ Η Ι Κ Μ Ν Ο Ρ Τ Υ Χ.
        0x03B1, 0x03B9, 0x03BA, 0x03BD, 0x03BF, 0x03C1, 0x03C4, 0x03C5, 0x03C7, 0x0391, 0x0392, 0x0395, 0x0396,
        0x0397, 0x0399, 0x039A, 0x039C, 0x039D, 0x039F, 0x03A1, 0x03A4, 0x03A5, 0x03A7};
    return letters;
}

bool isNeutral(Script script)
{
    return script == QChar::Script_Common || script == QChar::Script_Inherited || script == QChar::Script_Unknown;
}

// Latin with Han and kana (Japanese), with Han and bopomofo (Chinese), with Han and hangul (Korean).
bool isUsualMix(const QSet<Script> &scripts)
{
    const QList<QSet<Script>> usual{
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana},
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Bopomofo},
        {QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hangul},
    };
    return std::any_of(usual.cbegin(), usual.cend(), [&](const QSet<Script> &allowed) { return allowed.contains(scripts); });
}

QString frenchName(Script script)
{
    switch (script) {
    case QChar::Script_Latin: return QStringLiteral("latine");
    case QChar::Script_Cyrillic: return QStringLiteral("cyrillique");
    case QChar::Script_Greek: return QStringLiteral("grecque");
    case QChar::Script_Armenian: return QStringLiteral("arménienne");
    case QChar::Script_Georgian: return QStringLiteral("géorgienne");
    case QChar::Script_Hebrew: return QStringLiteral("hébraïque");
    case QChar::Script_Arabic: return QStringLiteral("arabe");
    case QChar::Script_Cherokee: return QStringLiteral("cherokee");
    case QChar::Script_Han: return QStringLiteral("chinoise");
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana: return QStringLiteral("japonaise");
    case QChar::Script_Hangul: return QStringLiteral("coréenne");
    default: return QStringLiteral("autre");
    }
}

struct Finding {
    QList<Script> scripts; // in order of first appearance
    bool imitatesLatin = false;
};

// Looks at each word (a run of letters, marks and digits) on its own.
std::optional<Finding> findMix(const QString &value)
{
    const QList<uint> points = value.toUcs4();
    qsizetype at = 0;
    while (at < points.size()) {
        while (at < points.size() && !QChar::isLetterOrNumber(points.at(at)) && !QChar::isMark(points.at(at)))
            ++at;
        QList<Script> order;
        QSet<Script> scripts;
        bool allLookalike = true;
        bool anyLetter = false;
        while (at < points.size() && (QChar::isLetterOrNumber(points.at(at)) || QChar::isMark(points.at(at)))) {
            const char32_t c = points.at(at++);
            const Script script = QChar::script(c);
            if (isNeutral(script))
                continue;
            if (!scripts.contains(script))
                order.append(script);
            scripts.insert(script);
            if (QChar::isLetter(c)) {
                anyLetter = true;
                allLookalike = allLookalike && latinLookalikes().contains(c);
            }
        }
        if (scripts.size() > 1 && !isUsualMix(scripts))
            return Finding{order, false};
        if (anyLetter && allLookalike && scripts.size() == 1)
            return Finding{order, true};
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
    if (finding->imitatesLatin)
        return QStringLiteral("Nom écrit en lettres d'écriture ") + frenchName(finding->scripts.constFirst())
               + QStringLiteral(" qui ressemblent à des lettres latines : il peut imiter un autre nom.");
    QStringList names;
    for (const Script script : finding->scripts) {
        const QString name = frenchName(script);
        if (!names.contains(name))
            names.append(name);
    }
    if (names.size() < 2)
        return QStringLiteral("Nom mêlant plusieurs écritures : il peut imiter un autre nom.");
    const QString last = names.takeLast();
    return QStringLiteral("Nom mêlant les écritures ") + names.join(QStringLiteral(", ")) + QStringLiteral(" et ")
           + last + QStringLiteral(" : il peut imiter un autre nom.");
}

} // namespace text
