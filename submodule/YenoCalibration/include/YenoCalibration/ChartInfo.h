#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace YenoCalibration {

// The chart information as the chart layer keeps it: one entry per chart
// position, with the L*a*b* the position should measure.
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

    // 48 bytes. The first 32 are the calculation layer's patch record, field
    // for field, so an entry is cut to that form by copying those fields.
    struct PatchInfo
    {
        Head head;
        Wave wave;
        Dot dot;
        Nozzle nozzle;
        Ink ink;
        std::int32_t duty;
        double reflectionRate = 0.0;
        float lab[3];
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

static_assert(sizeof(ChartInfo::PatchInfo) == 48);
static_assert(offsetof(ChartInfo::PatchInfo, head) == 0);
static_assert(offsetof(ChartInfo::PatchInfo, wave) == 4);
static_assert(offsetof(ChartInfo::PatchInfo, dot) == 8);
static_assert(offsetof(ChartInfo::PatchInfo, nozzle) == 12);
static_assert(offsetof(ChartInfo::PatchInfo, ink) == 16);
static_assert(offsetof(ChartInfo::PatchInfo, duty) == 20);
static_assert(offsetof(ChartInfo::PatchInfo, reflectionRate) == 24);
static_assert(offsetof(ChartInfo::PatchInfo, lab) == 32);
static_assert(sizeof(ChartInfo::Head) == 4 && sizeof(ChartInfo::Wave) == 4 &&
              sizeof(ChartInfo::Dot) == 4 && sizeof(ChartInfo::Nozzle) == 4 &&
              sizeof(ChartInfo::Ink) == 4);

} // namespace YenoCalibration
