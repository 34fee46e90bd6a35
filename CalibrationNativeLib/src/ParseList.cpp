#include "CalibrationNativeLib/ParseList.h"

#include <locale>
#include <sstream>

namespace CalibrationNativeLib {
namespace {

// Every token is read by formatted stream extraction in the classic locale,
// so a host's global locale cannot change what a table file means.
template <typename Read, typename Stored>
bool ParseCommaList(const std::string& line, std::vector<Stored>& values)
{
    if (line.empty()) return true;
    if (line.back() == ',') return false;
    std::istringstream stream;
    stream.imbue(std::locale::classic());
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(',', start);
        const std::size_t end = comma == std::string::npos ? line.size() : comma;
        std::size_t last = end;
        while (last > start && (line[last - 1] == ' ' || line[last - 1] == '\t')) --last;
        stream.clear();
        stream.str(line.substr(start, last - start));
        Read value{};
        if (!(stream >> value)) return false;
        if (stream.peek() != std::istringstream::traits_type::eof()) return false;
        values.push_back(static_cast<Stored>(value));
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

} // namespace

bool ParseDoubleList(const std::string& line, std::vector<double>& values)
{
    return ParseCommaList<double>(line, values);
}

bool ParseIntList(const std::string& line, std::vector<int>& values)
{
    return ParseCommaList<int>(line, values);
}

bool ParseIntListAsDouble(const std::string& line, std::vector<double>& values)
{
    return ParseCommaList<int>(line, values);
}

} // namespace CalibrationNativeLib
