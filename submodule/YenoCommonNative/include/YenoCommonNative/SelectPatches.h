#pragma once

#include <algorithm>
#include <utility>
#include <vector>

namespace YenoCommonNative {

// (index, duty) of every patch of one head, wave, nozzle and dot, in
// ascending duty. Both forms of the chart information select this way.
template <typename PatchInfo>
std::vector<std::pair<int, int>> SelectPatches(const std::vector<PatchInfo>& patches, int head,
                                               int wave, int nozzle, int dot)
{
    std::vector<std::pair<int, int>> selected;
    for (std::size_t i = 0; i < patches.size(); ++i) {
        const PatchInfo& patch = patches[i];
        if (patch.head == head && patch.wave == wave && patch.nozzle == nozzle &&
            patch.dot == dot) {
            selected.emplace_back(static_cast<int>(i), patch.duty);
        }
    }
    std::stable_sort(selected.begin(), selected.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    return selected;
}

} // namespace YenoCommonNative
