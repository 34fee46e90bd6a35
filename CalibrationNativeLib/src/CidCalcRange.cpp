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
            ThrowTableContentError(Kind, path, ")の指定が正しくありません", __FILE__, ReadFunction,
                                   __LINE__);
        }
        if (values.size() != 1) {
            ThrowTableContentError(Kind, path, ")の数が正しくありません", __FILE__, ReadFunction,
                                   __LINE__);
        }
        ranges.push_back(values[0]);
        return true;
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(Kind, path, ")のオープンに失敗しました", __FILE__, ReadFunction,
                            __LINE__);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableContentError(Kind, path, ")の指定が正しくありません", __FILE__, ReadFunction,
                               __LINE__);
    }
    return ranges;
}

} // namespace CalibrationNativeLib
