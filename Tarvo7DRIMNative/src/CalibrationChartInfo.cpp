/*
 * Holds a chart's patch records and builds such a list from patch numbers and duties of equal
 * length. CreatePatchInfo copies templates out of the list that PatchList.h walks for this
 * PatchInfo type, so the numbering is the one the other chart forms use.
 */
#include "CalibrationNativeLib/ChartInfo.h"

#include "PatchList.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace CalibrationNativeLib {

ChartInfo::ChartInfo(std::vector<PatchInfo> patchInfo) : patchInfo_(std::move(patchInfo)) {}

std::vector<ChartInfo::PatchInfo> ChartInfo::CreatePatchInfo(const std::vector<int>& duty,
                                                             const std::vector<int>& arrange)
{
    static constexpr const char* kFunction = "CalibrationNativeLib::ChartInfo::CreatePatchInfo";
    const std::vector<PatchInfo> patches = Tarvo7DRIMNative::MakePatchList<PatchInfo>(
        Tarvo7DRIMNative::AppendNozzleRows<PatchInfo>);

    std::vector<PatchInfo> result;
    result.reserve(arrange.size());
    // Must come before the loop, which indexes duty by the length of arrange. Two empty lists pass
    // and give an empty result.
    if (duty.size() != arrange.size()) {
        throw YenoCommonNative::YenoRuntimeException("Internal Error(ArrangeChartInfo)",
                                                     YenoCommonNative::YENO_ERROR_RESOURCE,
                                                     __FILE__, kFunction, __LINE__);
    }
    for (std::size_t i = 0; i < arrange.size(); ++i) {
        // No paper record exists in this form, and a number past the list
        // names no patch: both would otherwise index outside the list.
        if (arrange[i] <= 0 || arrange[i] > static_cast<int>(patches.size())) {
            throw YenoCommonNative::YenoRuntimeException("Internal Error(ArrangeChartInfo)",
                                                         YenoCommonNative::YENO_ERROR_RESOURCE,
                                                         __FILE__, kFunction, __LINE__);
        }
        // The copy leaves the template unchanged, so a number may occur again with another duty.
        // Number 324 takes entry 323: head 2, wave 4, dot 2, nozzle 11.
        PatchInfo patch = patches[static_cast<std::size_t>(arrange[i] - 1)];
        patch.duty = duty[i];
        result.push_back(patch);
    }
    return result;
}

} // namespace CalibrationNativeLib
