#pragma once

#include <QHashFunctions>
#include <QSet>

#include <optional>

// Hash helpers shared by the records: an absent value hashes differently from a present empty one,
// and a set hashes the same whatever its iteration order.
namespace hashing {

template <typename T> size_t optional(const std::optional<T> &value, size_t seed)
{
    seed = qHash(value.has_value(), seed);
    return value ? qHash(*value, seed) : seed;
}

template <typename T> size_t unordered(const QSet<T> &set, size_t seed)
{
    return qHashRangeCommutative(set.cbegin(), set.cend(), seed);
}

} // namespace hashing
