#include "IntTableFile.h"

#include "YenoCalibration/ParseHexIntList.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/TableFileReader.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace YenoCalibration {
namespace {

std::string Message(const IntTableFile& file, const std::wstring& path, const char* suffix)
{
    return YenoCommonNative::TableFileReader::Message(
        file.kind, YenoCommonNative::NativeString::WSTRINGToSJIS(path), suffix);
}

} // namespace

std::vector<int> ReadIntTableFile(const std::wstring& path, const IntTableFile& file)
{
    using YenoCommonNative::TableFileReader;
    constexpr const char* CannotOpen = ")のオープンに失敗しました";
    constexpr const char* BadLine = ")の内容が正しくありません";

    std::vector<int> values;
    values.reserve(file.reserve);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        std::vector<int> lineValues;
        if (!ParseHexIntList(line, lineValues)) {
            YenoCommonNative::ThrowYenoError(Message(file, path, BadLine).c_str(), file.code,
                                             __FILE__, file.function, file.contentLine);
        }
        values.insert(values.end(), lineValues.begin(), lineValues.end());
        return true;
    });
    // A file that opens but cannot be read to its end (a folder, an I/O
    // error) is reported like one that does not open.
    if (result == TableFileReader::Result::CannotRead) {
        YenoCommonNative::ThrowYenoError(Message(file, path, CannotOpen).c_str(), file.code,
                                         __FILE__, file.function, file.openLine);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        YenoCommonNative::ThrowYenoError(Message(file, path, BadLine).c_str(), file.code, __FILE__,
                                         file.function, file.contentLine);
    }
    return values;
}

} // namespace YenoCalibration
