#include "CalibrationNativeLib/FID.h"

#include <vector>

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

constexpr const char* ReadFunction = "CalibrationNativeLib::FID::ReadFID";
constexpr const char* Kind = "FID";
constexpr const char* BadLine = ")の内容が正しくありません";

} // namespace

FID::FID(const std::wstring& path) : fid_(ReadFID(path)) {}

FID::FID(const std::pair<int, int>& fid) : fid_(fid) {}

std::pair<int, int> FID::ReadFID(const std::wstring& path)
{
    // One list for the whole file: reading stops at the first line that
    // gives it values, and whatever follows is never looked at.
    std::vector<int> values;
    values.reserve(1024);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        if (!ParseIntList(line, values)) {
            ThrowTableContentError(Kind, path, BadLine, __FILE__, ReadFunction, __LINE__);
        }
        return values.empty();
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(Kind, path, ")のオープンに失敗しました", __FILE__, ReadFunction,
                            __LINE__);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableContentError(Kind, path, BadLine, __FILE__, ReadFunction, __LINE__);
    }
    if (values.size() != 2) {
        ThrowTableContentError(Kind, path, ")のFIDの個数が正しくありません", __FILE__, ReadFunction,
                               __LINE__);
    }
    return {values[0], values[1]};
}

} // namespace CalibrationNativeLib
