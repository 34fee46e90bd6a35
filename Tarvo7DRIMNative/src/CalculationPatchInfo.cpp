/*
 * Turns a list of one-based patch numbers and a parallel list of duties into patch records, in the
 * order of the numbers. Each number picks a template from the 324 kinds that MakePatchList builds
 * with duty 0, and the copy gets its own duty. Unlike Tarvo7ChartInfo::ArrangeChartInfo, it has no
 * paper entry for numbers of 0 or below and sets no target colour.
 */
#include "Tarvo7DRIMNative/CalculationPatchInfo.h"

#include "PatchList.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace Tarvo7DRIMNative {

using PatchInfo = CalibrationNativeLib::ChartInfo::PatchInfo;

std::vector<PatchInfo> CreateCalculationPatchInfo(const std::vector<int>& duty,
                                                  const std::vector<int>& arrange)
{
    static constexpr const char* kFunction = "Tarvo7DRIMNative::CreateCalculationPatchInfo";
    const std::vector<PatchInfo> patches = MakePatchList<PatchInfo>(AppendNozzleRows<PatchInfo>);

    std::vector<PatchInfo> result;
    result.reserve(arrange.size());
    if (duty.size() != arrange.size()) {
        YenoCommonNative::ThrowYenoError("Internal Error(ArrangeChartInfo)",
                                         YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__, kFunction,
                                         __LINE__);
    }
    for (std::size_t i = 0; i < arrange.size(); ++i) {
        // No paper record exists in this form, and a number past the list
        // names no patch: both would otherwise index outside the list.
        if (arrange[i] <= 0 || arrange[i] > static_cast<int>(patches.size())) {
            YenoCommonNative::ThrowYenoError("Internal Error(ArrangeChartInfo)",
                                             YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__,
                                             kFunction, __LINE__);
        }
        // Number 50 takes entry 49 = 36 + 12 + 1, which is head 0, wave 2, dot 1, nozzle 1.
        PatchInfo patch = patches[static_cast<std::size_t>(arrange[i] - 1)];
        patch.duty = duty[i];
        result.push_back(patch);
    }
    return result;
}

} // namespace Tarvo7DRIMNative
