/*
 * Loads rows of 36 doubles from a text file, or takes rows already in memory. The path constructor
 * fills its member through the reader function, which passes a per-line callback to the shared
 * table reader. Bad lines throw from inside that callback, while failures of the file as a whole
 * come back as a result and are turned into exceptions afterwards.
 */
#include "CalibrationNativeLib/WeightTable.h"

#include <algorithm>

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

constexpr const char* ReadFunction = "CalibrationNativeLib::WeightTable::ReadWeightTableFile";
constexpr const char* Kind = "WeightTable";

} // namespace

WeightTable::WeightTable(const std::wstring& path) : weight_(ReadWeightTableFile(path)) {}

WeightTable::WeightTable(const std::vector<std::array<double, 36>>& weight) : weight_(weight) {}

// Weights are integers in the file; a value with a decimal point is a bad line.
std::vector<std::array<double, 36>> WeightTable::ReadWeightTableFile(const std::wstring& path)
{
    std::vector<std::array<double, 36>> rows;
    rows.reserve(48);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        std::vector<double> values;
        if (!ParseIntListAsDouble(line, values)) {
            ThrowTableContentError(Kind, path, ")の重みの指定が正しくありません", __FILE__,
                                   ReadFunction, __LINE__);
        }
        // This check has to come before the copy: std::copy writes as many elements as values
        // holds, and row has room for exactly 36.
        if (values.size() != 36) {
            ThrowTableContentError(Kind, path, ")の重みの数が正しくありません", __FILE__,
                                   ReadFunction, __LINE__);
        }
        std::array<double, 36> row;
        std::copy(values.begin(), values.end(), row.begin());
        rows.push_back(row);
        return true;
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(Kind, path, ")のオープンに失敗しました", __FILE__, ReadFunction,
                            __LINE__);
    }
    // The table reader reports this case through its result, so it gets the message of an
    // unparsable line here.
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableContentError(Kind, path, ")の重みの指定が正しくありません", __FILE__,
                               ReadFunction, __LINE__);
    }
    return rows;
}

} // namespace CalibrationNativeLib
