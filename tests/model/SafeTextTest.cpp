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
        {QStringLiteral("a\r\n\tb\x1b\x7f"), QStringLiteral("a\u21B5\u21B5\uFFFDb\uFFFD\uFFFD")},
        {QStringLiteral("l1\u2028l2\u2029\u0085"), QStringLiteral("l1\u21B5l2\u21B5\u21B5")},
        {QStringLiteral("c1\u009b"), QStringLiteral("c1\uFFFD")},
        {QStringLiteral("\u202EMaison\u2066x\u2069"), QStringLiteral("\uFFFDMaison\uFFFDx\uFFFD")},
        // Right-to-left text and marks stay: the isolate keeps them from reordering what is around.
        {QStringLiteral("\u0628\u064A\u062A\u200F"), QStringLiteral("\u0628\u064A\u062A\u200F")},
        {QStringLiteral("📺"), QStringLiteral("📺")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(text::shownOnOneLine(c.input), c.expected);
        EXPECT_EQ(text::isolatedName(c.input), QChar(0x2068) + c.expected + QChar(0x2069));
    }
}

} // namespace
