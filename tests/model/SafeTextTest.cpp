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
        EXPECT_EQ(text::shownOnOneLine(c.input), c.expected);
        EXPECT_EQ(text::isolatedName(c.input), QChar(0x2068) + c.expected + QChar(0x2069));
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
        {"\x80" "b", QStringLiteral("\uFFFD80b")},
        {"\xc0\xaf", QStringLiteral("\uFFFDC0\uFFFDAF")},
        {"\xed\xa0\x80", QStringLiteral("\uFFFDED\uFFFDA0\uFFFD80")},
        {"\xf4\x90\x80\x80", QStringLiteral("\uFFFDF4\uFFFD90\uFFFD80\uFFFD80")},
        // A replacement character that was really sent is not an invalid byte.
        {"Caf\xef\xbf\xbd" "E9", QStringLiteral("Caf⟨U+FFFD⟩E9")},
        {QByteArray("a\0b", 3), QStringLiteral("a⟨U+0000⟩b")},
        {QByteArray(), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toHex().toStdString());
        EXPECT_EQ(text::shownOnOneLine(text::fromUtf8ShowingInvalidBytes(c.input)), c.shown);
    }
    // The decoded text keeps every byte: the console shows an invalid one by its value too.
    EXPECT_EQ(text::withoutControls(text::fromUtf8ShowingInvalidBytes("Caf\xe9\x1b"), QLatin1Char('?')),
              QStringLiteral("Caf?E9?"));
    EXPECT_NE(text::fromUtf8ShowingInvalidBytes("Caf\xe9"), text::fromUtf8ShowingInvalidBytes("Caf\xef\xbf\xbd" "E9"));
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
        {QStringLiteral("Mais\u043En"), "Nom mêlant les écritures latine et cyrillique : il peut imiter un autre nom."},
        {QStringLiteral("\u041CAISON"), "Nom mêlant les écritures cyrillique et latine : il peut imiter un autre nom."},
        {QStringLiteral("Ho\u03BCeNet"), "Nom mêlant les écritures latine et grecque : il peut imiter un autre nom."},
        // Wholly Cyrillic, yet every letter passes for a Latin one.
        {QStringLiteral("\u0441\u043E\u0441\u043E"),
         "Nom écrit en lettres d'écriture cyrillique qui ressemblent à des lettres latines : il peut imiter un autre nom."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(text::mixesScripts(c.name), *c.warning != '\0');
        EXPECT_EQ(text::scriptWarning(c.name), QString::fromUtf8(c.warning));
    }
}

} // namespace
