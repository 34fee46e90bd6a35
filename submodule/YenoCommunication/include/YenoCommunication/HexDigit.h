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

// A pair of characters read as strtol reads "0x" and the pair: digits up to
// the first character that is none, so a pair whose first character is no
// digit gives 0, and the second is not looked at then (it may lie past a
// terminating NUL).
inline std::uint8_t HexPairValue(const std::uint8_t* pair)
{
    const int high = HexDigit(pair[0]);
    if (high < 0) return 0;
    const int low = HexDigit(pair[1]);
    return static_cast<std::uint8_t>(low < 0 ? high : high * 16 + low);
}

// The number in the first `digits` characters of a NUL-terminated reply,
// most significant first; false when one of them is no hexadecimal digit. A
// NUL ends the text before a digit is missing, so nothing past it is read.
inline bool ReplyNumber(const char* reply, int digits, std::uint32_t& value)
{
    if (reply == nullptr) return false;
    value = 0;
    for (int i = 0; i < digits; ++i) {
        const int digit = HexDigit(static_cast<std::uint8_t>(reply[i]));
        if (digit < 0) return false;
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return true;
}

} // namespace YenoCommunication
