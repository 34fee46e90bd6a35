/*
 * Turns wide text with one code point per element into UTF-16 units.
 */
#include "YenoPlatform/Utf16Units.h"

#include <cstdint>

std::u16string YenoPlatform::Utf16Units(const std::wstring& text)
{
    std::u16string units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D, the lower ten 0x200 give
            // 0xDE00.
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else if (code < 0x10000) {
            units.push_back(static_cast<char16_t>(code));
        } else {
            units.push_back(u'\uFFFD');
        }
    }
    return units;
}
