#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Simulation {

// FNV-1a (64 bit) over the little-endian bytes of each value: it changes
// with any bit of any value, so a table or a result can be pinned by one
// number.
class Fnv1a
{
public:
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Add(T value)
    {
        unsigned char bytes[sizeof value];
        std::memcpy(bytes, &value, sizeof value);
        if constexpr (std::endian::native == std::endian::big) {
            std::reverse(bytes, bytes + sizeof value);
        }
        for (const unsigned char byte : bytes) {
            hash_ ^= byte;
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

} // namespace Simulation
