#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace CalibrationNativeLib {

// The chart information as the calculation uses it: the patch records
// without the target L*a*b*.
class ChartInfo
{
public:
    // The selectors are plain numbers: head 0..2, wave 0, 2 or 4, dot 0..2,
    // nozzle 0..11, and the ink code of the nozzle row.
    enum Head : std::int32_t {};
    enum Wave : std::int32_t {};
    enum Dot : std::int32_t {};
    enum Nozzle : std::int32_t {};
    enum Ink : std::int32_t {};

    // 32 bytes: the leading fields of the chart layer's 48-byte entry.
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

    ChartInfo() = default;
    explicit ChartInfo(std::vector<PatchInfo> patchInfo);

    // (index, duty) of every entry of that head, wave, nozzle and dot, in
    // ascending duty.
    std::vector<std::pair<int, int>> SelectPatchInfo(int head, int wave, int nozzle, int dot) const;

    const std::vector<PatchInfo>& GetPatchInfo() const { return patchInfo_; }

protected:
    std::vector<PatchInfo> patchInfo_;
};

static_assert(sizeof(ChartInfo::PatchInfo) == 32);
static_assert(offsetof(ChartInfo::PatchInfo, head) == 0);
static_assert(offsetof(ChartInfo::PatchInfo, wave) == 4);
static_assert(offsetof(ChartInfo::PatchInfo, dot) == 8);
static_assert(offsetof(ChartInfo::PatchInfo, nozzle) == 12);
static_assert(offsetof(ChartInfo::PatchInfo, ink) == 16);
static_assert(offsetof(ChartInfo::PatchInfo, duty) == 20);
static_assert(offsetof(ChartInfo::PatchInfo, reflectionRate) == 24);
static_assert(sizeof(ChartInfo::Head) == 4 && sizeof(ChartInfo::Wave) == 4 &&
              sizeof(ChartInfo::Dot) == 4 && sizeof(ChartInfo::Nozzle) == 4 &&
              sizeof(ChartInfo::Ink) == 4);

} // namespace CalibrationNativeLib
