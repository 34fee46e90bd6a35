#pragma once

#include <cstdint>
#include <limits>
#include <type_traits>

namespace YenoCommonNative {

// Truncation of a double toward zero into a signed integer type, as the
// processor's own conversion does it on the system's Windows build: a value
// the type cannot hold, or NaN, becomes the integer-indefinite value, the
// most negative integer of the type. In C++ such a conversion would be
// undefined behaviour.
template <typename Integer> constexpr Integer TruncateToInteger(double value)
{
    static_assert(std::is_signed_v<Integer> && sizeof(Integer) >= sizeof(std::int32_t));
    // 2^31 or 2^63, exact in a double. The lower bound excludes -2^63 itself
    // for 64 bits, whose conversion gives the same most negative value.
    constexpr double limit = -static_cast<double>(std::numeric_limits<Integer>::min());
    if (!(value > -limit - 1.0 && value < limit)) return std::numeric_limits<Integer>::min();
    return static_cast<Integer>(value);
}

} // namespace YenoCommonNative
