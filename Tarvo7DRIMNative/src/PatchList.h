#pragma once

#include <array>
#include <vector>

#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Tarvo7DRIMNative {

using Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

// The ink code of each nozzle row; the same in every patch.
inline constexpr std::array<int, Tarvo7ModelDimensions::NozzleCount> InkOfNozzle = {
    9, 0, 5, 10, 7, 3, 11, 12, 4, 2, 1, 8};

// The chart prints wave 2 as well, which the model does not use.
inline constexpr std::array<int, 3> ChartWaves = {0, 2, 4};

// Both forms of the patch record start with the same six selectors, so both
// forms of the patch list are made by this one walk.
template <class Patch>
void AppendNozzleRows(std::vector<Patch>& patches, int head, int wave, int dot)
{
    for (int nozzle = 0; nozzle < Tarvo7ModelDimensions::NozzleCount; ++nozzle) {
        Patch patch{};
        patch.head = static_cast<decltype(patch.head)>(head);
        patch.wave = static_cast<decltype(patch.wave)>(wave);
        patch.dot = static_cast<decltype(patch.dot)>(dot);
        patch.nozzle = static_cast<decltype(patch.nozzle)>(nozzle);
        patch.ink = static_cast<decltype(patch.ink)>(InkOfNozzle[nozzle]);
        patch.duty = 0;
        patches.push_back(patch);
    }
}

// The 324 patch kinds: head 0..2, wave 0, 2, 4, dot 0..2, nozzle 0..11,
// innermost last, so patch number k = 108 head + 36 (wave / 2) + 12 dot +
// nozzle + 1 is entry k - 1.
inline constexpr int PatchKindCount =
    Tarvo7ModelDimensions::HeadCount * static_cast<int>(ChartWaves.size()) *
    Tarvo7ModelDimensions::DotCount * Tarvo7ModelDimensions::NozzleCount;
static_assert(PatchKindCount == 324);

template <class Patch, class Append> std::vector<Patch> MakePatchList(Append append)
{
    std::vector<Patch> patches;
    patches.reserve(PatchKindCount);
    for (int head = 0; head < Tarvo7ModelDimensions::HeadCount; ++head) {
        for (int wave : ChartWaves) {
            for (int dot = 0; dot < Tarvo7ModelDimensions::DotCount; ++dot) {
                append(patches, head, wave, dot);
            }
        }
    }
    return patches;
}

} // namespace Tarvo7DRIMNative
