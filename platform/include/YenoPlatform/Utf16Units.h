// Text as Windows holds it: UTF-16 code units. Wide text is UTF-32 here, so
// the code that has to see what Windows sees (string descriptors, driver
// keys, names in the order Windows sorts them) converts with this one call.
#pragma once

#include <string>

namespace YenoPlatform {

// The UTF-16 code units of wide text: a character past U+FFFF becomes its
// surrogate pair, a value past U+10FFFF becomes U+FFFD, and every other
// value (lone surrogates included) stays one unit.
std::u16string Utf16Units(const std::wstring& text);

} // namespace YenoPlatform
