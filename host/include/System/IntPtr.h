// System.IntPtr: a pointer-sized integer.
#pragma once

#include "YenoHost/Export.h"

#include <cstdint>

namespace System {

class YENO_API IntPtr
{
public:
    constexpr IntPtr() = default;
    explicit IntPtr(void* pointer) : value_(reinterpret_cast<std::intptr_t>(pointer)) {}
    explicit constexpr IntPtr(std::intptr_t value) : value_(value) {}

    void* ToPointer() const { return reinterpret_cast<void*>(value_); }
    // Keeps only the low 32 bits: where pointers have 64 bits, 0x100000001 becomes 1.
    constexpr std::int32_t ToInt32() const { return static_cast<std::int32_t>(value_); }
    constexpr std::int64_t ToInt64() const { return value_; }

    // Only declared here, since the class is still incomplete at this point.
    static const IntPtr Zero;

    friend constexpr bool operator==(IntPtr left, IntPtr right)
    {
        return left.value_ == right.value_;
    }

private:
    std::intptr_t value_ = 0;
};

// Being inline, this definition can sit in a header that many sources include.
inline const IntPtr IntPtr::Zero{};

} // namespace System
