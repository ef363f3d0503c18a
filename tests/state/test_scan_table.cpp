#include "QtPrinters.h"
#include "state/ConsoleText.h"
#include "state/ScanTable.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleText, FitColumnCountsUserPerceivedCharacters)
{
    struct Case {
        QString text;
        int width;
        QString expected;
    };
    const QString family = QString::fromUtf8("👨‍👩‍👧"); // one grapheme, several code points
    const QString accent = QStringLiteral("e\u0301");               // e + combining acute
    const Case cases[] = {
        {"192.168.1.10", 16, "192.168.1.10    "},
        {"192.168.100.100", 16, "192.168.100.100 "},
        {"abcdefghij", 4, "abcd"},
        {"abcd", 4, "abcd"},
        {"", 3, "   "},
        {family + "ab", 2, family + "a"},
        {accent + accent + accent, 2, accent + accent},
        {accent, 3, accent + "  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(console::fitColumn(c.text, c.width), c.expected);
    }
}

TEST(ConsoleText, Durations)
{
    const std::pair<double, const char *> cases[] = {
        {4.2, "4,2 s"}, {0.0, "0,0 s"}, {9.94, "9,9 s"}, {9.96, "10,0 s"},
        {10.0, "10 s"}, {12.5, "13 s"}, {12.49, "12 s"}, {61.7, "62 s"},
    };
    for (const auto &[seconds, expected] : cases) {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(console::durationText(seconds), QString::fromUtf8(expected));
    }
}

TEST(ConsoleText, ControlCharactersAreReplaced)
{
    EXPECT_EQ(console::safe(QStringLiteral("a\x1b[31mb\nc\td")), QStringLiteral("a?[31mb?c?d"));
    EXPECT_EQ(console::safe(QStringLiteral("x\u202Ey\u0085z")), QStringLiteral("x?y?z"));
    EXPECT_EQ(console::safe(QStringLiteral("Télé · Salon 📺")), QStringLiteral("Télé · Salon 📺"));
}

TEST(ScanTable, RowColumnsAndFill)
{
    scantable::Row row;
    row.ipAddress = "192.168.100.100";
    row.macAddress = "8C:77:12:AA:10:01";
    row.name = QString(30, QLatin1Char('N'));
    row.vendor = "Samsung";
    row.openPorts = {8009, 80, 7000};
    row.services = {"_http._tcp", "_airplay._tcp"};
    // A 15-character address keeps one space; a 30-character name is cut to 28 and the maker follows at once.
    EXPECT_EQ(scantable::row(row), "192.168.100.100 8C:77:12:AA:10:01 " + QString(28, QLatin1Char('N')) +
                                       "Samsung           80,7000,8009 _airplay._tcp,_http._tcp");

    scantable::Row bare;
    bare.ipAddress = "10.0.0.2";
    auto pad = [](const char *text, int width) { return QString::fromUtf8(text).leftJustified(width); };
    // With neither ports nor services the row ends in a single space after the padded maker column.
    EXPECT_EQ(scantable::row(bare), pad("10.0.0.2", 16) + pad("-", 18) + pad("-", 28) + pad("-", 18) + " ");
    bare.services = {"_ssh._tcp"};
    EXPECT_TRUE(scantable::row(bare).endsWith(QStringLiteral("-                  _ssh._tcp")));
}

TEST(ScanTable, OutsideTextCannotBreakTheRow)
{
    scantable::Row row;
    row.ipAddress = "10.0.0.3";
    row.name = QStringLiteral("evil\nname\x1b]0;title\x07");
    row.services = {QStringLiteral("_x\r._tcp")};
    const QString line = scantable::row(row);
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    EXPECT_FALSE(line.contains(QLatin1Char('\x1b')));
    EXPECT_FALSE(line.contains(QLatin1Char('\r')));
    EXPECT_EQ(line.size(), 16 + 18 + 28 + 18 + 1 + 8);
}

TEST(ScanTable, WholeTable)
{
    scantable::Row gateway;
    gateway.ipAddress = "10.0.0.1";
    const QStringList lines = scantable::table(
        0x10, 0x20, scantable::InterfaceLine{"veth0", "10.0.0.9", 24, std::nullopt}, {gateway}, 1.25);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("--- Ombrevalte : scan réel (vm 16, découverte 32) ---"));
    EXPECT_EQ(lines[1], QStringLiteral("interface veth0 10.0.0.9/24 · passerelle ?"));
    EXPECT_EQ(lines[2], QStringLiteral("IP              MAC               Nom                         "
                                       "Fabricant         Ports / services"));
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("10.0.0.1        -")));
    EXPECT_EQ(lines[4], QStringLiteral("--- 1 hôtes · 1,2 s ---"));

    const QStringList empty = scantable::table(1, 2, std::nullopt, {}, 12.5);
    EXPECT_EQ(empty, (QStringList{"--- Ombrevalte : scan réel (vm 1, découverte 2) ---",
                                  scantable::columnHeader(), "--- 0 hôtes · 13 s ---"}));
}

} // namespace
