#include "CalibrationNativeLib/CidCalcRange.h"

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

constexpr const char* ReadFunction = "CalibrationNativeLib::CidCalcRange::ReadCidCalcRange";
constexpr const char* Kind = "CidCalcRange";

} // namespace

CidCalcRange::CidCalcRange(const std::wstring& path) : cidCalcRange_(ReadCidCalcRange(path)) {}

CidCalcRange::CidCalcRange(const std::vector<int>& cidCalcRange) : cidCalcRange_(cidCalcRange) {}

std::vector<int> CidCalcRange::ReadCidCalcRange(const std::wstring& path)
{
    std::vector<int> ranges;
    ranges.reserve(48);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        std::vector<int> values;
        if (!ParseIntList(line, values)) {
            ThrowTableFileError(2, Kind, path, ")の指定が正しくありません", __FILE__, ReadFunction,
                                __LINE__);
        }
        if (values.size() != 1) {
            ThrowTableFileError(2, Kind, path, ")の数が正しくありません", __FILE__, ReadFunction,
                                __LINE__);
        }
        ranges.push_back(values[0]);
        return true;
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(1, Kind, path, ")のオープンに失敗しました", __FILE__, ReadFunction,
                            __LINE__);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableFileError(2, Kind, path, ")の指定が正しくありません", __FILE__, ReadFunction,
                            __LINE__);
    }
    return ranges;
}

} // namespace CalibrationNativeLib
