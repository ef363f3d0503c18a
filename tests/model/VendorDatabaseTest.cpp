#include "model/VendorDatabase.h"

#include <gtest/gtest.h>

namespace {

TEST(VendorDatabase, LooksUpTheFirstThreeBytes)
{
    const std::pair<const char *, std::optional<QString>> cases[] = {
        {"B8:27:EB:12:34:56", "Raspberry Pi"},
        {"b8-27-eb-12-34-56", "Raspberry Pi"},
        {"b827eb123456", "Raspberry Pi"},
        {"B8:27:EB", "Raspberry Pi"},
        {"8C:77:12:AA:10:01", "Samsung"},
        {"00:1C:62:00:00:00", "LG Electronics"},
        {"50:C7:BF:00:00:01", "TP-Link"},
        {"3C:D9:2B:7A:11:04", "HP"},
        {"24:5A:4C:11:22:33", "Ubiquiti"},
        {"7C:1E:52:00:00:00", "Microsoft"},
        {"28:CF:E9:00:00:00", "Apple"},
        {"12:34:56:78:9A:BC", std::nullopt},
        {"", std::nullopt},
        {"B8:27:E", std::nullopt}, // five characters once the separators are gone
        {"b827eb-not-an-address", "Raspberry Pi"},
        {"b8:27:eb", "Raspberry Pi"},
    };
    for (const auto &[address, expected] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(VendorDatabase::vendor(QString::fromLatin1(address)), expected);
    }
}

} // namespace
