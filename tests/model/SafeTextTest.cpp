#include "model/SafeText.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeText, ReplacesEveryCharacterThatCouldDriveATerminal)
{
    struct Case {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Salon"), QStringLiteral("Salon")},
        {QStringLiteral("Télé · Salon 📺"), QStringLiteral("Télé · Salon 📺")},
        {QStringLiteral("a\x1b[31mb"), QStringLiteral("a#[31mb")},
        {QStringLiteral("l1\nl2\rl3\tx"), QStringLiteral("l1#l2#l3#x")},
        {QStringLiteral("del\x7f"), QStringLiteral("del#")},
        {QStringLiteral("c1\u0085\u009b"), QStringLiteral("c1##")},
        {QStringLiteral("\u202Eevil\u2066x\u2069"), QStringLiteral("#evil#x#")},
        {QStringLiteral("\u200E\u200F\u061C\u2028\u2029"), QStringLiteral("#####")},
        // Characters that draw nothing: a name with them must not pass for the name without.
        {QStringLiteral("Ho\u200Dme\u200B\u2060Net\u00AD\uFEFF"), QStringLiteral("Ho#me##Net##")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::withoutControls(c.input, QLatin1Char('#')), c.expected);
    }
}

TEST(SafeText, NamesShowOnOneLineWithTheirControlsVisibleAndIsolated)
{
    struct Case {
        QString input;
        QString expected;
    };
    const Case cases[] = {
        {QStringLiteral("Maison"), QStringLiteral("Maison")},
        {QStringLiteral("Maison\nConnecté ✓"), QStringLiteral("Maison\u21B5Connecté ✓")},
        {QStringLiteral("a\r\n\tb\x1b\x7f"), QStringLiteral("a⟨U+000D⟩\u21B5⟨U+0009⟩b⟨U+001B⟩⟨U+007F⟩")},
        {QStringLiteral("l1\u2028l2\u2029\u0085"), QStringLiteral("l1⟨U+2028⟩l2⟨U+2029⟩⟨U+0085⟩")},
        {QStringLiteral("c1\u009b"), QStringLiteral("c1⟨U+009B⟩")},
        {QStringLiteral("\u202EMaison\u2066x\u2069"), QStringLiteral("⟨U+202E⟩Maison⟨U+2066⟩x⟨U+2069⟩")},
        // Right-to-left text stays: the isolate keeps it from reordering what is around.
        {QStringLiteral("\u0628\u064A\u062A"), QStringLiteral("\u0628\u064A\u062A")},
        // Every format character shows, bidirectional marks included: nothing invisible tells
        // two names apart.
        {QStringLiteral("Ho\u200Dme\u200B\u2060Net"), QStringLiteral("Ho⟨U+200D⟩me⟨U+200B⟩⟨U+2060⟩Net")},
        {QStringLiteral("\u200E\u00AD\uFEFF\U000E0041"), QStringLiteral("⟨U+200E⟩⟨U+00AD⟩⟨U+FEFF⟩⟨U+E0041⟩")},
        // Look-alikes of "Maison": a combining grapheme joiner, a variation selector, spaces at the end or
        // of another kind, a blank Braille pattern.
        {QStringLiteral("Mai\u034Fson"), QStringLiteral("Mai⟨U+034F⟩son")},
        {QStringLiteral("Maison\uFE0F"), QStringLiteral("Maison⟨U+FE0F⟩")},
        {QStringLiteral("Maison "), QStringLiteral("Maison⟨U+0020⟩")},
        {QStringLiteral(" Ma  ison"), QStringLiteral("⟨U+0020⟩Ma⟨U+0020⟩⟨U+0020⟩ison")},
        {QStringLiteral("Ma ison"), QStringLiteral("Ma ison")},
        {QStringLiteral("Maison\u00A0"), QStringLiteral("Maison⟨U+00A0⟩")},
        {QStringLiteral("Maison\u2800"), QStringLiteral("Maison⟨U+2800⟩")},
        // The marks this rendering uses cannot be typed into a name to imitate it.
        {QStringLiteral("Caf\uFFFDE9"), QStringLiteral("Caf⟨U+FFFD⟩E9")},
        {QStringLiteral("⟨U+200B⟩↵"), QStringLiteral("⟨U+27E8⟩U+200B⟩⟨U+21B5⟩")},
        // A decomposed accent shows apart from the precomposed letter; one that stays a mark stays.
        {QStringLiteral("Cafe\u0301"), QStringLiteral("Cafe⟨U+0301⟩")},
        {QStringLiteral("Café"), QStringLiteral("Café")},
        {QStringLiteral("\u0928\u093F"), QStringLiteral("\u0928\u093F")},
        // An emoji keeps its emoji presentation selector.
        {QStringLiteral("Salon \u2764\uFE0F"), QStringLiteral("Salon \u2764\uFE0F")},
        {QStringLiteral("📺"), QStringLiteral("📺")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::shownOnOneLine(text::Outside(c.input)).text(), c.expected);
        EXPECT_EQ(text::isolatedName(text::Outside(c.input)).text(),
                  QChar(0x2068) + c.expected + QChar(0x2069));
    }
}

TEST(SafeText, BytesThatAreNotUtf8ShowWithTheirValue)
{
    struct Case {
        QByteArray input;
        QString shown;
    };
    const Case cases[] = {
        {"Maison", QStringLiteral("Maison")},
        {"Caf\xc3\xa9 \xf0\x9f\x93\xba", QStringLiteral("Café 📺")},
        {"Caf\xe9", QStringLiteral("Caf\uFFFDE9")},
        {"Caf\xe8", QStringLiteral("Caf\uFFFDE8")},
        {"\xff\xfe", QStringLiteral("\uFFFDFF\uFFFDFE")},
        // A cut sequence, a stray continuation byte, an overlong form, a surrogate, beyond U+10FFFF.
        {"a\xc3", QStringLiteral("a\uFFFDC3")},
        {"\x80"
         "b",
         QStringLiteral("\uFFFD80b")},
        {"\xc0\xaf", QStringLiteral("\uFFFDC0\uFFFDAF")},
        {"\xed\xa0\x80", QStringLiteral("\uFFFDED\uFFFDA0\uFFFD80")},
        {"\xf4\x90\x80\x80", QStringLiteral("\uFFFDF4\uFFFD90\uFFFD80\uFFFD80")},
        // A replacement character that was really sent is not an invalid byte.
        {"Caf\xef\xbf\xbd"
         "E9",
         QStringLiteral("Caf⟨U+FFFD⟩E9")},
        {QByteArray("a\0b", 3), QStringLiteral("a⟨U+0000⟩b")},
        {QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toHex().toStdString());
        EXPECT_EQ(text::shownOnOneLine(text::Outside(text::fromUtf8ShowingInvalidBytes(c.input))).text(),
                  c.shown);
    }
    // The decoded text keeps every byte: the console shows an invalid one by its value too.
    EXPECT_EQ(text::withoutControls(text::fromUtf8ShowingInvalidBytes("Caf\xe9\x1b"), QLatin1Char('?')),
              QStringLiteral("Caf?E9?"));
    EXPECT_NE(text::fromUtf8ShowingInvalidBytes("Caf\xe9"),
              text::fromUtf8ShowingInvalidBytes("Caf\xef\xbf\xbd"
                                                "E9"));
}

// Marks stacked on one character draw three at most; the others show by their values, so 200 of them
// cannot draw a stroke across the window, and 3 and 10 of them do not look the same.
TEST(SafeText, StackedMarksDrawThreeAtMost)
{
    const QString few =
        text::shownOnOneLine(text::Outside(QStringLiteral("Cafx") + QString(3, QChar(0x0301)))).text();
    EXPECT_EQ(few, QStringLiteral("Cafx") + QString(3, QChar(0x0301)));
    const QString many =
        text::shownOnOneLine(
            text::Outside(QStringLiteral("Cafx") + QString(200, QChar(0x0301)) + QStringLiteral("s")))
            .text();
    EXPECT_EQ(many, QStringLiteral("Cafx") + QString(3, QChar(0x0301)) +
                        QStringLiteral("⟨U+0301⟩").repeated(197) + QStringLiteral("s"));
    EXPECT_NE(text::shownOnOneLine(text::Outside(QStringLiteral("Cafx") + QString(10, QChar(0x0301)))).text(),
              few);
}

TEST(SafeText, NamesThatMixScriptsAreFound)
{
    struct Case {
        QString name;
        const char *warning; // empty when the name is not marked
    };
    const Case cases[] = {
        {QStringLiteral("Maison"), ""},
        {QStringLiteral("Café de la Gare"), ""},
        {QStringLiteral("Дом"), ""},
        {QStringLiteral("Salon de Иван"), ""},
        {QStringLiteral("東京 Wi-Fi ひかり"), ""},
        {QStringLiteral("ソフトバンクWiFi"), ""},
        {QStringLiteral("서울Guest"), ""},
        {QStringLiteral("Box-4G 2.4"), ""},
        {QStringLiteral("Café du Commerce"), ""},
        {QStringLiteral("Caf\u00e9 \u00e0 c\u00f4t\u00e9 : r\u00e9seau de l'\u00c9t\u00e9"), ""},
        // Hebrew punctuation that passes for colons.
        {QStringLiteral("Salon\u05C3gnp\u05C3exe\u05C3"),
         "Nom mêlant les écritures latine et hébraïque : il peut imiter un autre nom."},
        // One combining mark stacked on itself.
        {QStringLiteral("Cafe\u0301\u0301\u0301"),
         "Nom aux signes répétés ou invisibles : il peut imiter un autre nom."},
        // Digits of two systems.
        {QStringLiteral("Box-\u0663\u0664 12"),
         "Nom mêlant les écritures latine et arabe : il peut imiter un autre nom."},
        {QStringLiteral("Mais\u043En"),
         "Nom mêlant les écritures latine et cyrillique : il peut imiter un autre nom."},
        {QStringLiteral("\u041CAISON"),
         "Nom mêlant les écritures cyrillique et latine : il peut imiter un autre nom."},
        {QStringLiteral("Ho\u03BCeNet"),
         "Nom mêlant les écritures latine et grecque : il peut imiter un autre nom."},
        // Wholly Cyrillic, yet every letter passes for a Latin one.
        {QStringLiteral("\u0441\u043E\u0441\u043E"),
         "Nom écrit en lettres d'écriture cyrillique qui ressemblent à des lettres latines : il peut imiter "
         "un autre nom."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(text::mixesScripts(c.name), *c.warning != '\0');
        EXPECT_EQ(text::scriptWarning(c.name), QString::fromUtf8(c.warning));
    }
}

// Two visible names that look the same are both marked, whether or not either one mixes scripts: the
// look-alikes reported against "Maison" and "Livebox-1234", and examples from Unicode's confusables table.
TEST(SafeText, VisibleNamesThatLookAlikeAreBothMarked)
{
    const QString mixed = QStringLiteral("Nom mêlant");
    const std::pair<QString, QString> pairs[] = {
        {QStringLiteral("Maison"), QStringLiteral("M\u0251ison")},
        {QStringLiteral("Maison"), QStringLiteral("Mais\u1D0Fn")},
        {QStringLiteral("Maison"), QString::fromUcs4(U"\U0001D5ACaison")},
        {QStringLiteral("Maison"), QStringLiteral("Mais\u043En")},
        {QStringLiteral("Livebox\u20101234"), QStringLiteral("Livebox\u20111234")},
        {QStringLiteral("Livebox-1234"), QStringLiteral("Livebox\u20101234")},
        {QStringLiteral("Cafe\u0301\u0301\u0301"), QStringLiteral("Cafe") + QString(10, QChar(0x0301))},
        {QStringLiteral("Salon:gnp:exe:"), QStringLiteral("Salon\u05C3gnp\u05C3exe\u05C3")},
        {QStringLiteral("paypal"), QStringLiteral("p\u0430yp\u0430l")},
        {QStringLiteral("scope"), QStringLiteral("\u0455\u0441\u043E\u0440\u0435")},
        {QStringLiteral("Freebox-l0l0"), QStringLiteral("Freebox-1O1O")},
        {QStringLiteral("rnaison"), QStringLiteral("maison")},
        {QStringLiteral("Bureau"), QStringLiteral("Bur\u0435au")},
    };
    for (const auto &[first, second] : pairs) {
        SCOPED_TRACE((first + QStringLiteral(" / ") + second).toStdString());
        const QStringList warnings = text::lookalikeWarnings({QStringLiteral("Voisin"), first, second});
        EXPECT_TRUE(warnings[0].isEmpty());
        EXPECT_FALSE(warnings[1].isEmpty());
        EXPECT_FALSE(warnings[2].isEmpty());
    }
    // The same name twice is one network on two bands.
    EXPECT_EQ(text::lookalikeWarnings({QStringLiteral("Maison"), QStringLiteral("Maison")}),
              (QStringList{QString(), QString()}));
    // A look-alike's own warning comes first; the other says it looks like another.
    const QStringList warnings =
        text::lookalikeWarnings({QStringLiteral("Maison"), QStringLiteral("Mais\u043En")});
    EXPECT_EQ(warnings[0],
              QStringLiteral("Nom qui ressemble à celui d'un autre réseau visible : il peut l'imiter."));
    EXPECT_TRUE(warnings[1].startsWith(mixed));
}

TEST(SafeText, OrdinaryFrenchNetworkNamesAreNotMarked)
{
    const QStringList names{
        "Livebox-1234",
        "Livebox-7F2A",
        "Freebox-ABC123",
        "Freebox-5G",
        "Bbox-5F2A3C",
        "SFR_4A8E",
        "SFR WiFi Mobile",
        "Orange",
        "Orange-5G",
        "NUMERICABLE-42",
        "RED_Box",
        "Maison",
        "Bureau",
        "Salon",
        "Wi-Fi Gîte",
        "Café du Commerce",
        "Chez Loïc",
        "Réseau de l'Été",
        "Hôtel Saint-Étienne",
        "Boulangerie Lefèvre",
        "Œuvre d'Art",
        "La Poste",
        "Mairie de Bourg-lès-Valence",
        "Crêperie Ti Breizh",
        "Pâtisserie Noël",
        "École Jean-Jaurès",
        "FreeWifi_secure",
        "iPhone de Zoé",
        "Galaxy A52 de Jérôme",
        "DIRECT-4B-HP OfficeJet 3830",
        "Château 2.4GHz",
        "Château 5GHz",
    };
    const QStringList warnings = text::lookalikeWarnings(names);
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_TRUE(warnings[i].isEmpty()) << names[i].toStdString() << ": " << warnings[i].toStdString();
}

} // namespace
