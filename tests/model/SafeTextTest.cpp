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

} // namespace
