#include "CalibrationNativeLib/ReflectionRateData.h"

#include <algorithm>

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/PchipInterpolation.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

constexpr const char* ReadFunction =
    "CalibrationNativeLib::ReflectionRateData::ReadReflectionRateFile";
// The open failure names the kind without "Data"; the content errors with it.
constexpr const char* OpenKind = "ReflectionRate";
constexpr const char* ContentKind = "ReflectionRateData";
constexpr const char* CannotOpen = ")のオープンに失敗しました";
constexpr const char* BadLine = ")の内容が正しくありません";
constexpr const char* BadCount = ")の階調数が正しくありません";

} // namespace

ReflectionRateData::ReflectionRateData(const std::wstring& path)
    : reflectionRate_(ExpandTo256(ReadReflectionRateFile(path)))
{
}

ReflectionRateData::ReflectionRateData(const std::vector<std::array<double, 7>>& rows)
    : reflectionRate_(ExpandTo256(rows))
{
}

std::vector<std::array<double, 7>>
ReflectionRateData::ReadReflectionRateFile(const std::wstring& path)
{
    std::vector<std::array<double, 7>> rows;
    rows.reserve(256);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        std::vector<double> values;
        if (!ParseDoubleList(line, values)) {
            ThrowTableContentError(ContentKind, path, BadLine, __FILE__, ReadFunction, __LINE__);
        }
        if (values.size() != 7) {
            ThrowTableContentError(ContentKind, path, BadCount, __FILE__, ReadFunction, __LINE__);
        }
        std::array<double, 7> row;
        std::copy(values.begin(), values.end(), row.begin());
        rows.push_back(row);
        return true;
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(OpenKind, path, CannotOpen, __FILE__, ReadFunction, __LINE__);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableContentError(ContentKind, path, BadLine, __FILE__, ReadFunction, __LINE__);
    }
    return rows;
}

std::vector<std::array<double, 256>>
ReflectionRateData::ExpandTo256(const std::vector<std::array<double, 7>>& rows)
{
    std::vector<std::array<double, 256>> expanded;
    expanded.reserve(rows.size());
    for (const auto& row : rows) expanded.push_back(ExpandRow(row));
    return expanded;
}

std::array<double, 256> ReflectionRateData::ExpandRow(const std::array<double, 7>& row)
{
    const PchipInterpolation curve(ToneLevel, row.data(), 7);
    std::array<double, 256> expanded;
    for (int t = 0; t < 256; ++t)
        expanded[static_cast<std::size_t>(t)] = curve(static_cast<double>(t));
    return expanded;
}

} // namespace CalibrationNativeLib
