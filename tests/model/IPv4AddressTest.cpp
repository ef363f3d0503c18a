#include "model/IPv4Address.h"

#include <gtest/gtest.h>

namespace {

TEST(IPv4Address, NumericValue)
{
    const std::pair<const char *, quint32> cases[] = {
        {"0.0.0.0", 0},
        {"192.168.1.2", 0xC0A80102},
        {"255.255.255.255", 0xFFFFFFFF},
        {"10.0.0.1", 0x0A000001},
        {"192.168.1", 0},     // incomplete
        {"192.168.1.256", 0}, // out of range
        {"fe80::1", 0},
        {" 192.168.1.2", 0},
        {"", 0},
        {"abc", 0},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ipv4::numericValue(QString::fromLatin1(text)), expected);
    }
}

TEST(IPv4Address, PrivateRanges)
{
    const std::pair<const char *, bool> cases[] = {
        {"10.0.0.1", true},        {"10.255.255.255", true},
        {"172.16.0.1", true},      {"172.31.255.1", true},
        {"172.32.0.1", false},     {"172.15.0.1", false},
        {"192.168.0.1", true},     {"192.169.0.1", false},
        {"169.254.1.1", false},    {"127.0.0.1", false},
        {"8.8.8.8", false},        {"11.0.0.1", false},
        {"not an address", false}, {"", false},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ipv4::isPrivate(QString::fromLatin1(text)), expected);
    }
}

TEST(IPv4Address, StableNumericSort)
{
    QList<QString> addresses{"192.168.1.100", "garbage", "192.168.1.9", "10.0.0.1", "", "192.168.1.10"};
    ipv4::sortByNumericAddress(addresses, [](const QString &a) { return a; });
    // Unparsable texts count as 0 and keep their relative order.
    EXPECT_EQ(addresses,
              (QList<QString>{"garbage", "", "10.0.0.1", "192.168.1.9", "192.168.1.10", "192.168.1.100"}));
}

} // namespace
