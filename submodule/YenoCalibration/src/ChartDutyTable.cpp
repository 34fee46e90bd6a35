/*
 * Fills a list of integers from a file through the shared ReadIntTableFile, or from a vector the
 * caller already has.
 */
#include "YenoCalibration/ChartDutyTable.h"

#include "IntTableFile.h"

namespace YenoCalibration {

ChartDutyTable::ChartDutyTable(const std::wstring& path) : patchDuty_(ReadPatchDuty(path)) {}

// No file is read and no value is checked here; an empty vector is accepted as it is.
ChartDutyTable::ChartDutyTable(const std::vector<int>& patchDuty) : patchDuty_(patchDuty) {}

std::vector<int> ChartDutyTable::ReadPatchDuty(const std::wstring& path)
{
    static constexpr IntTableFile File{"PatchDutyTable",
                                       YenoCommonNative::YENO_ERROR_RESOURCE,
                                       67,
                                       97,
                                       "YenoCalibration::ChartDutyTable::ReadPatchDuty",
                                       1024};
    return ReadIntTableFile(path, File);
}

} // namespace YenoCalibration
