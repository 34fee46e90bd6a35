#include "YenoCalibration/ParseHexIntList.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace YenoCalibration {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One token, blanks and tabs already trimmed: "0x" or "0X" and hexadecimal
// digits, or an optional sign and decimal digits; nothing else, and nothing
// beyond 32 signed bits.
bool ReadValue(const char* first, const char* last, int& value)
{
    const bool hex = last - first >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    bool negative = false;
    int base = 10;
    if (hex) {
        first += 2;
        base = 16;
    } else if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    // from_chars would take a sign of its own; only digits may follow here.
    if (first == last || *first == '+' || *first == '-') return false;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, base);
    if (error != std::errc{} || end != last) return false;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : std::numeric_limits<int>::max();
    if (magnitude > limit) return false;
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude))
                     : static_cast<int>(magnitude);
    return true;
}

} // namespace

bool ParseHexIntList(const std::string& line, std::vector<int>& values)
{
    if (line.empty()) return true;
    if (line.back() == ',') return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        std::size_t end = comma == std::string::npos ? line.size() : comma;
        std::size_t first = start;
        while (first < end && IsBlank(line[first])) ++first;
        while (end > first && IsBlank(line[end - 1])) --end;
        // An empty or blank token has no value: the line is bad.
        int value = 0;
        if (!ReadValue(line.data() + first, line.data() + end, value)) return false;
        values.push_back(value);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

} // namespace YenoCalibration
