#include "CalibrationNativeLib/ChartInfo.h"

#include <algorithm>

namespace CalibrationNativeLib {

ChartInfo::ChartInfo(std::vector<PatchInfo> patchInfo) : patchInfo_(std::move(patchInfo)) {}

std::vector<std::pair<int, int>> ChartInfo::SelectPatchInfo(int head, int wave, int nozzle,
                                                            int dot) const
{
    std::vector<std::pair<int, int>> selected;
    for (std::size_t i = 0; i < patchInfo_.size(); ++i) {
        const PatchInfo& patch = patchInfo_[i];
        if (patch.head == head && patch.wave == wave && patch.nozzle == nozzle && patch.dot == dot) {
            selected.emplace_back(static_cast<int>(i), patch.duty);
        }
    }
    std::sort(selected.begin(), selected.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    return selected;
}

} // namespace CalibrationNativeLib
