#pragma once

#include <string>
#include <vector>

namespace CalibrationNativeLib {

// Strict comma-list parsers of the table readers. Each appends the values of
// `line` to `values` (never clearing it) and returns false for a bad line: a
// trailing comma, an empty token, or a token that is not exactly one value
// with blanks around it. Values appended before a bad token stay. An empty
// line is good and appends nothing.
bool ParseDoubleList(const std::string& line, std::vector<double>& values);
bool ParseIntList(const std::string& line, std::vector<int>& values);
// Integers, stored as doubles.
bool ParseIntListAsDouble(const std::string& line, std::vector<double>& values);

} // namespace CalibrationNativeLib
