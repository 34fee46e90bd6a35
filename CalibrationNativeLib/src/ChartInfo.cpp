#include "CalibrationNativeLib/ChartInfo.h"

#include "YenoCommonNative/SelectPatches.h"

namespace CalibrationNativeLib {

ChartInfo::ChartInfo(std::vector<PatchInfo> patchInfo) : patchInfo_(std::move(patchInfo)) {}

std::vector<std::pair<int, int>> ChartInfo::SelectPatchInfo(int head, int wave, int nozzle,
                                                            int dot) const
{
    return YenoCommonNative::SelectPatches(patchInfo_, head, wave, nozzle, dot);
}

} // namespace CalibrationNativeLib
