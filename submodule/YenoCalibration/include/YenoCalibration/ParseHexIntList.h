#pragma once

#include <string>
#include <vector>

namespace YenoCalibration {

// The comma-list parser of the arrangement and duty files: decimal integers
// with an optional sign, or hexadecimal ones written "0x" / "0X", each 32-bit
// signed, with blanks and tabs around them. Appends to `values` (never
// clearing it) and returns false for a bad line: a trailing comma, an empty
// token, or a token that is not exactly one such value. An empty line is good.
bool ParseHexIntList(const std::string& line, std::vector<int>& values);

} // namespace YenoCalibration
