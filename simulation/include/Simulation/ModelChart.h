#pragma once

#include <array>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "Simulation/ChartLayout.h"
#include "Simulation/ChartPrinter.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"

// The measured chart as the model's tests and benchmark feed it in.
namespace ModelTest {

// The 864 measured patches of the chart in the calculation's form.
inline std::vector<Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::PatchInfo> ChartPatches()
{
    using PatchInfo = Tarvo7CalibrationNativeLib::Tarvo7ReflectionRateData::PatchInfo;
    std::vector<PatchInfo> patches;
    for (int index : Simulation::ChartLayout::MeasuredPatchPositions()) {
        const auto p = Simulation::ChartLayout::Position(index);
        PatchInfo patch{};
        patch.head = static_cast<decltype(patch.head)>(p.head);
        patch.wave = static_cast<decltype(patch.wave)>(p.wave);
        patch.dot = static_cast<decltype(patch.dot)>(p.dot);
        patch.nozzle = static_cast<decltype(patch.nozzle)>(p.nozzle);
        patch.ink = static_cast<decltype(patch.ink)>(p.ink);
        patch.duty = p.duty;
        patches.push_back(patch);
    }
    return patches;
}

inline int LevelOfDuty(int duty)
{
    for (int level = 0; level < 7; ++level) {
        if (CalibrationNativeLib::ReflectionRateData::ToneLevel[level] == duty) return level;
    }
    return -1;
}

// A printer whose every head prints the base rows, scaled per head and
// level by `factor` (1 everywhere: exactly the base rows).
template <typename Factor> Simulation::ChartPrinter::ToneResponse BaseResponse(Factor factor)
{
    const auto base =
        Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::DefaultReflectionRate();
    return [base, factor](const Simulation::PatchKind& kind, int duty) {
        const int row = Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::RowIndex(
            kind.wave, kind.dot, kind.nozzle);
        const int level = LevelOfDuty(duty);
        return base[row][level] * factor(kind, level);
    };
}

inline Simulation::ChartPrinter::ToneResponse BaseResponse()
{
    return BaseResponse([](const Simulation::PatchKind&, int) { return 1.0; });
}

} // namespace ModelTest
