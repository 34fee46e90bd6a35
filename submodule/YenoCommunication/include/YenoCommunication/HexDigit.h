#pragma once

#include <cstdint>

namespace YenoCommunication {

// The value of one ASCII hexadecimal digit of a printer reply (either
// case), or -1 for any other byte.
inline int HexDigit(std::uint8_t c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace YenoCommunication
