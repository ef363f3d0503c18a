// The help centre's vocabulary, its fixed answers and the search rule, as tables of cases.
#include "views/help/FAQLibrary.h"
#include "views/help/HelpSearch.h"

#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QStringList ids(const QList<FAQEntry> &entries)
{
    QStringList result;
    for (const FAQEntry &entry : entries)
        result.append(entry.id);
    return result;
}

std::string show(const QStringList &list)
{
    return list.join(", ").toStdString();
}

} // namespace

TEST(HelpTopic, RawValuesRoundTripAndNothingElseParses)
{
    const char *names[] = {"start", "wifi", "devices", "energy", "privacy"};
    ASSERT_EQ(std::size(names), helptopic::allCases.size());
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_EQ(helptopic::rawValue(helptopic::allCases[i]), QString::fromUtf8(names[i]));
        EXPECT_EQ(helptopic::fromRawValue(QString::fromUtf8(names[i])), helptopic::allCases[i]);
    }
    for (const char *other : {"Start", "WIFI", "", " start", "all", "Tout"})
        EXPECT_EQ(helptopic::fromRawValue(QString::fromUtf8(other)), std::nullopt) << other;
}

TEST(FAQLibrary, EntriesCoverEveryTopicAndUseEveryIllustration)
{
    const QList<FAQEntry> &entries = FAQLibrary::entries();
    ASSERT_FALSE(entries.isEmpty());
    QHash<HelpTopic, int> perTopic;
    QSet<QString> seenIds;
    QSet<FAQArtwork::Kind> kinds;
    const QRegularExpression idShape(QStringLiteral("^[a-z]+(-[a-z]+)*$"));
    for (const FAQEntry &entry : entries) {
        SCOPED_TRACE(entry.id.toStdString());
        ++perTopic[entry.topic];
        EXPECT_TRUE(idShape.match(entry.id).hasMatch());
        EXPECT_FALSE(seenIds.contains(entry.id));
        seenIds.insert(entry.id);
        kinds.insert(entry.artwork);
        EXPECT_TRUE(entry.question.endsWith(QStringLiteral(" ?")));
        EXPECT_FALSE(entry.answer.isEmpty());
    }
    for (HelpTopic topic : helptopic::allCases)
        EXPECT_GT(perTopic.value(topic), 0) << helptopic::rawValue(topic).toStdString();
    EXPECT_EQ(kinds.size(), qsizetype(FAQArtwork::allCases().size()));
    // Topics come in blocks, in topic order.
    for (qsizetype i = 1; i < entries.size(); ++i)
        EXPECT_LE(int(entries[i - 1].topic), int(entries[i].topic));
}

TEST(FAQLibrary, PublisherHostIsSplicedVerbatimIntoTheTwoAnswersThatNameIt)
{
    const QString host = QStringLiteral("exemple%1.test");
    const QList<FAQEntry> entries = FAQLibrary::build(host);
    QStringList naming;
    for (const FAQEntry &entry : entries) {
        if (entry.answer.contains(host))
            naming.append(entry.id);
    }
    EXPECT_EQ(naming, QStringList({"update", "local"}));
    EXPECT_TRUE(entries[4].answer.contains(QStringLiteral("publié sur exemple%1.test. Si la version")));
}

// Texts shown on Linux name no Mac, macOS key or Apple-only service as this computer's.
TEST(FAQLibrary, TextsUseTheLinuxWording)
{
    const char *forbidden[] = {"⌘",
                               "⇧",
                               "ce Mac",
                               "mon Mac",
                               "Ce Mac",
                               "de macOS",
                               "macOS protège",
                               "Réglages Système",
                               "CoreWLAN",
                               "Universal",
                               "sans dépendance externe"};
    for (const FAQEntry &entry : FAQLibrary::entries()) {
        for (const char *text : forbidden) {
            EXPECT_FALSE(entry.question.contains(QString::fromUtf8(text)))
                << entry.id.toStdString() << ": " << text;
            EXPECT_FALSE(entry.answer.contains(QString::fromUtf8(text)))
                << entry.id.toStdString() << ": " << text;
        }
    }
}

TEST(HelpSearch, VisibleEntriesFollowTheTermThenTheTopic)
{
    const QStringList all = ids(FAQLibrary::entries());
    struct Case {
        const char *name;
        QString query;
        std::optional<HelpTopic> topic;
        QStringList expected;
    };
    const QStringList wifiWord{"switch", "ssid", "annual"};
    const QStringList network{"scan",           "update", "switch", "ssid", "missing",
                              "network-totals", "mac",    "annual", "local"};
    const QList<Case> cases = {
        {"empty, no topic", QString(), std::nullopt, all},
        {"blanks only", QStringLiteral(" \t\n\r\u00A0"), std::nullopt, all},
        {"empty, privacy", QString(), HelpTopic::privacy, {"local", "limits", "creator"}},
        {"blank, wifi",
         QStringLiteral("  "),
         HelpTopic::wifi,
         {"switch", "ssid", "missing", "network-totals"}},
        {"padded term, any topic", QStringLiteral("  Wi-Fi  "), HelpTopic::devices, wifiWord},
        {"lower case", QStringLiteral("wi-fi"), std::nullopt, wifiWord},
        {"library order, not relevance",
         QStringLiteral("annuelle"),
         std::nullopt,
         {"switch", "network-totals", "annual"}},
        {"MAC matches the address and the creator's trade",
         QStringLiteral("MAC"),
         std::nullopt,
         {"detail", "rename", "mac", "brand", "range", "limits", "creator"}},
        {"accented capitals", QStringLiteral("ÉNERGIE"), std::nullopt, {"mark"}},
        {"accents count", QStringLiteral("reseau"), std::nullopt, {}},
        {"accented word", QStringLiteral("réseau"), std::nullopt, network},
        {"decomposed accent", QStringLiteral("re\u0301seau"), std::nullopt, network},
        {"decomposed capital", QStringLiteral("E\u0301NERGIE"), std::nullopt, {"mark"}},
        {"shortcut", QStringLiteral("Ctrl+R"), std::nullopt, {"scan"}},
        {"term overrides the topic",
         QStringLiteral("scan"),
         HelpTopic::energy,
         {"scan", "switch", "missing", "local"}},
        {"inner space kept", QStringLiteral("adresse MAC"), std::nullopt, {"detail", "rename", "mac"}},
        {"ids are not searched", QStringLiteral("network-totals"), std::nullopt, {}},
        {"nothing", QStringLiteral("zzzz"), HelpTopic::start, {}},
    };
    for (const Case &c : cases) {
        const QStringList got = ids(helpsearch::visibleEntries(FAQLibrary::entries(), c.query, c.topic));
        EXPECT_EQ(got, c.expected) << c.name << ": got " << show(got);
    }
}

TEST(HelpSearch, ResultCountIsSingularUpToOne)
{
    const std::pair<qsizetype, const char *> cases[] = {
        {0, "0 résultat"}, {1, "1 résultat"}, {2, "2 résultats"}, {20, "20 résultats"}};
    for (const auto &[count, text] : cases)
        EXPECT_EQ(helpsearch::resultCountText(count), QString::fromUtf8(text));
}
