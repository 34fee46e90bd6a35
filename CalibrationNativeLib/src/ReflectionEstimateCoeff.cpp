#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"

#include "CalibrationNativeLib/ParseList.h"
#include "CalibrationNativeLib/TableFileError.h"
#include "YenoCommonNative/TableFileReader.h"

namespace CalibrationNativeLib {
namespace {

constexpr const char* ReadFunction = "CalibrationNativeLib::ReflectionEstimateCoeff::ReadCoeff";
constexpr const char* Kind = "ReflectionEstimateCoeff";

} // namespace

ReflectionEstimateCoeff::ReflectionEstimateCoeff(const std::wstring& path) : coeff_(ReadCoeff(path))
{
}

ReflectionEstimateCoeff::ReflectionEstimateCoeff(
    const std::vector<std::pair<double, double>>& coeff)
    : coeff_(coeff)
{
}

std::vector<std::pair<double, double>> ReflectionEstimateCoeff::ReadCoeff(const std::wstring& path)
{
    std::vector<std::pair<double, double>> coeff;
    coeff.reserve(64);
    const auto result = TableFileReader::Read(path, [&](const std::string& line) {
        std::vector<double> values;
        if (!ParseDoubleList(line, values)) {
            ThrowTableContentError(Kind, path, ")の内容が正しくありません", __FILE__, ReadFunction,
                                   __LINE__);
        }
        if (values.size() != 2) {
            ThrowTableContentError(Kind, path, ")の予測係数の個数が正しくありません", __FILE__,
                                   ReadFunction, __LINE__);
        }
        coeff.emplace_back(values[0], values[1]);
        return true;
    });
    if (result == TableFileReader::Result::CannotRead) {
        ThrowTableFileError(Kind, path, ")のオープンに失敗しました", __FILE__, ReadFunction,
                            __LINE__);
    }
    if (result == TableFileReader::Result::SeparatorsOnly) {
        ThrowTableContentError(Kind, path, ")の内容が正しくありません", __FILE__, ReadFunction,
                               __LINE__);
    }
    return coeff;
}

} // namespace CalibrationNativeLib
