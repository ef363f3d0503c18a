#pragma once

#include <QString>

#include <optional>

// Names the maker of a device from the first three bytes of its hardware address.
// A small fixed table of the makers the inference and the brand catalogue know, not a full registry.
class VendorDatabase {
public:
    VendorDatabase() = delete;

    // Separators ":" and "-" are ignored and letter case does not matter;
    // only the first six remaining characters are looked up.
    static std::optional<QString> vendor(const QString &hardwareAddress);
};
