// The file forms of the arrangement and duty tables: the readers of the
// table files give the values, these constructors judge them.
#include <string>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "YenoCalibration/ArrangeTable.h"
#include "YenoCalibration/ChartDutyTable.h"
#include "YenoCalibration/ChartInfo.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/TableFileReader.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace Tarvo7DRIMNative {
namespace {

// A file table covers the chart without its two paper strips.
constexpr std::size_t FilePositions = YenoCalibration::ChartInfo::MeasuredPatchCount;
// The highest number of a printed kind before ShiftIndex: 216 becomes 324,
// the last entry of the patch list.
constexpr int HighestPrintedKind = 216;

std::string Message(const char* kind, const std::wstring& path, const char* suffix)
{
    return YenoCommonNative::TableFileReader::Message(
        kind, YenoCommonNative::NativeString::WSTRINGToSJIS(path), suffix);
}

} // namespace

Tarvo7ArrangeTable::Tarvo7ArrangeTable(const std::wstring& path)
    : arrangeTable_(YenoCalibration::ArrangeTable::ReadArrangeTable(path))
{
    static constexpr const char* Function =
        "Tarvo7DRIMNative::Tarvo7ArrangeTable::Tarvo7ArrangeTable";
    if (arrangeTable_.size() != FilePositions) {
        YenoCommonNative::ThrowYenoError(
            Message("ArrangeTable", path, ")に含まれているパラメータの個数が正しくありません")
                .c_str(),
            YenoCommonNative::YENO_ERROR_ARRANGE_TABLE, __FILE__, Function, 51);
    }
    // A number past the printed kinds would name no patch after the shift
    // (and the shift itself would overflow near the int limit).
    for (const int value : arrangeTable_) {
        if (value > HighestPrintedKind) {
            YenoCommonNative::ThrowYenoError(
                Message("ArrangeTable", path, ")の内容が正しくありません").c_str(),
                YenoCommonNative::YENO_ERROR_ARRANGE_TABLE, __FILE__, Function, __LINE__);
        }
    }
    ShiftIndex(arrangeTable_);
}

Tarvo7ChartDutyTable::Tarvo7ChartDutyTable(const std::wstring& path)
    : patchDuty_(Duplicate(YenoCalibration::ChartDutyTable::ReadPatchDuty(path)))
{
    if (patchDuty_.size() != FilePositions) {
        // The stray "(" after the kind word is part of the system's text.
        YenoCommonNative::ThrowYenoError(
            Message("PatchDutyTable(", path, ")に含まれているパラメータの個数が正しくありません")
                .c_str(),
            YenoCommonNative::YENO_ERROR_DUTY_TABLE, __FILE__,
            "Tarvo7DRIMNative::Tarvo7ChartDutyTable::Tarvo7ChartDutyTable", 51);
    }
}

} // namespace Tarvo7DRIMNative
