#include "IntTableFile.h"

#include "YenoCalibration/ParseHexIntList.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/TableFileReader.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace YenoCalibration {
namespace {

[[noreturn]] void Throw(const IntTableFile& file, const std::wstring& path, const char* suffix,
                        int line)
{
    using YenoCommonNative::TableFileReader;
    const std::string message = TableFileReader::Message(
        file.kind, YenoCommonNative::NativeString::WSTRINGToSJIS(path), suffix);
    throw YenoCommonNative::YenoRuntimeException(message.c_str(), file.code, __FILE__,
                                                 file.function, line);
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
        if (!ParseHexIntList(line, lineValues)) Throw(file, path, BadLine, file.contentLine);
        values.insert(values.end(), lineValues.begin(), lineValues.end());
        return true;
    });
    // A file that opens but cannot be read to its end (a folder, an I/O
    // error) is reported like one that does not open.
    if (result == TableFileReader::Result::CannotRead) Throw(file, path, CannotOpen, file.openLine);
    if (result == TableFileReader::Result::SeparatorsOnly) {
        Throw(file, path, BadLine, file.contentLine);
    }
    return values;
}

} // namespace YenoCalibration
