#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace CalibrationNativeLib {

// The chart information in the form the calculation uses: the patch fields
// of the chart form without the target L*a*b*.
class ChartInfo
{
public:
    enum Head : std::int32_t {};
    enum Wave : std::int32_t {};
    enum Dot : std::int32_t {};
    enum Nozzle : std::int32_t {};
    enum Ink : std::int32_t {};

    struct PatchInfo
    {
        Head head;
        Wave wave;
        Dot dot;
        Nozzle nozzle;
        Ink ink;
        std::int32_t duty;
        double reflectionRate = 0.0;
    };

    // (index into patchInfo_, duty) of every entry of this head, wave,
    // nozzle and dot, by ascending duty (equal duties in no set order).
    std::vector<std::pair<int, int>> SelectPatchInfo(int head, int wave, int nozzle, int dot) const;

    std::vector<PatchInfo> patchInfo_;
};

// The chart form's first 32 bytes, field for field.
static_assert(sizeof(ChartInfo::PatchInfo) == 32);
static_assert(offsetof(ChartInfo::PatchInfo, duty) == 20);
static_assert(offsetof(ChartInfo::PatchInfo, reflectionRate) == 24);

} // namespace CalibrationNativeLib
