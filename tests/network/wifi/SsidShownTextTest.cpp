// Two networks whose names differ in their bytes never show the same text, and a name that mixes
// scripts is marked, whatever the bytes: random ones and ones built from the pieces look-alikes use.
#include "model/SafeText.h"
#include "network/wifi/WiFiNetworkList.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Pieces that make names look alike: invalid bytes next to the hexadecimal digits they show as, a real
// U+FFFD, format and variation characters, spaces of every kind, the marks the rendering itself uses,
// decomposed accents, confusable Cyrillic and Greek letters, controls.
const QList<QByteArray> &pieces()
{
    static const QList<QByteArray> list{
        "Maison",
        "Caf",
        "E9",
        "e",
        "o",
        "n",
        " ",
        "\xe9",
        "\xe8",
        "\xc3",
        "\x80",
        "\xff",
        "\xed\xa0\x80",
        "\xef\xbf\xbd", // U+FFFD
        "\xe2\x80\x8b",
        "\xe2\x80\x8c", // ZWSP, ZWNJ
        "\xe2\x81\xa0",
        "\xf3\xa0\x81\x81", // WJ, a tag character
        "\xcd\x8f",
        "\xef\xb8\x8f",
        "\xef\xb8\x8e", // CGJ, VS16, VS15
        "\xc2\xa0",
        "\xe2\x80\xaf",
        "\xe3\x80\x80",
        "\xe2\xa0\x80", // no-break, narrow, ideographic, Braille blank
        "\xe2\x9f\xa8",
        "U+",
        "\xe2\x9f\xa9",
        "\xe2\x86\xb5",
        "200B", // ⟨ U+ ⟩ ↵
        "\xcc\x81",
        "\xc3\xa9", // combining acute, é
        "\xd0\xbe",
        "\xd0\x9c",
        "\xce\xbf", // Cyrillic о, М, Greek ο
        "\xe2\x80\xae",
        "\n",
        "\r",
        QByteArray("\0", 1),
        "\x1b",
        "\xc2\x85",
        "\xe2\x80\xa8",
        "\xe2\x9d\xa4", // ❤
    };
    return list;
}

QByteArray randomName(QRandomGenerator &random)
{
    QByteArray bytes;
    if (random.bounded(4) == 0) {
        const int length = random.bounded(1, 9);
        for (int i = 0; i < length; ++i)
            bytes.append(char(random.bounded(256)));
        return bytes;
    }
    const int count = random.bounded(1, 6);
    for (int i = 0; i < count; ++i)
        bytes.append(pieces().at(random.bounded(int(pieces().size()))));
    return bytes.left(32); // an SSID holds at most 32 bytes; a cut may leave a partial sequence, as on air
}

bool hiddenName(const QByteArray &bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return c == '\0'; });
}

TEST(SsidShownText, DistinctBytesNeverShowAlike)
{
    QRandomGenerator random(0x5A1D);
    QHash<QString, QByteArray> byShown;
    auto check = [&byShown](const QByteArray &bytes) {
        if (hiddenName(bytes))
            return; // shown as no name at all and left out of the list
        const QString shown = text::shownOnOneLine(text::Outside(WiFiNetworkList::ssidText(bytes))).text();
        const auto it = byShown.constFind(shown);
        if (it == byShown.cend()) {
            byShown.insert(shown, bytes);
            return;
        }
        ASSERT_EQ(it.value(), bytes) << "\"" << shown.toStdString() << "\" for "
                                     << bytes.toHex(' ').toStdString() << " and "
                                     << it.value().toHex(' ').toStdString();
    };
    // Every pair of pieces, then random names.
    for (const QByteArray &a : pieces())
        for (const QByteArray &b : pieces())
            check(a + b);
    for (int i = 0; i < 200000; ++i)
        check(randomName(random));
    EXPECT_GT(byShown.size(), 50000);
}

TEST(SsidShownText, MaisonLookAlikesAreTold)
{
    const QString plain = text::shownOnOneLine(text::Outside(WiFiNetworkList::ssidText("Maison"))).text();
    // Each of these looked exactly like "Maison", or like one another ("Maison" followed by U+FFFD).
    const QList<QByteArray> lookAlikes{
        "Mai\xcd\x8fson",         "Maison\xef\xb8\x8f", "Maison ",
        "Maison\xc2\xa0",         "Maison\xe2\xa0\x80", "Mais\xd0\xben",
        "Maison\xe2\x80\x8b",     "Maison\xe2\x80\x8c", "Maison\xe2\x81\xa0",
        "Maison\xf3\xa0\x81\x81",
    };
    QSet<QString> shown{plain};
    for (const QByteArray &bytes : lookAlikes) {
        SCOPED_TRACE(bytes.toHex(' ').toStdString());
        const QString name = WiFiNetworkList::ssidText(bytes);
        const QString text = text::shownOnOneLine(text::Outside(name)).text();
        // Either the text shows what differs, or the name is marked (and the Cyrillic letter both).
        EXPECT_TRUE(text.contains(QChar(0x27E8)) || text::mixesScripts(name)) << text.toStdString();
        EXPECT_FALSE(shown.contains(text)) << text.toStdString();
        shown.insert(text);
    }
}

TEST(SsidShownText, ConfusableLettersAnywhereInALatinNameAreMarked)
{
    QRandomGenerator random(41);
    const QList<QByteArray> words{"Maison", "Livebox", "Freebox", "HomeNet", "Orange", "Bureau"};
    const QList<QByteArray> confusables{"\xd0\xb0", "\xd0\xbe", "\xd1\x80", "\xd1\x81",
                                        "\xd0\xb5", "\xce\xbf", "\xce\xbd"};
    for (int i = 0; i < 2000; ++i) {
        QByteArray word = words.at(random.bounded(int(words.size())));
        const int at = random.bounded(int(word.size()));
        word = word.left(at) + confusables.at(random.bounded(int(confusables.size()))) + word.mid(at + 1);
        const QString name = WiFiNetworkList::ssidText(word + " 5G");
        EXPECT_TRUE(text::mixesScripts(name)) << word.toStdString();
        EXPECT_FALSE(text::scriptWarning(name).isEmpty());
    }
}

} // namespace
