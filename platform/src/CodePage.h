#pragma once

#include <string>

#include "win32/Types.h"

namespace YenoPlatform {

// The iconv codeset that a locale's codeset name stands for: the Shift-JIS
// family becomes "CP932" (the plain "SHIFT_JIS" of iconv would turn the
// backslash into a yen sign), and C/POSIX become UTF-8.
std::string NormaliseCodeset(const std::string& localeCodeset);

} // namespace YenoPlatform
