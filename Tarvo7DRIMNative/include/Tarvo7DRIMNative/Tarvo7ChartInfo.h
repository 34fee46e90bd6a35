#pragma once

#include <vector>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "YenoCalibration/ChartInfo.h"

namespace Tarvo7DRIMNative {

// The chart information of this printer: for every chart position in scan
// order the patch kind printed there, its duty and its target L*a*b*.
class Tarvo7ChartInfo : public YenoCalibration::ChartInfo
{
public:
    Tarvo7ChartInfo(const Tarvo7ChartDutyTable& duty, const Tarvo7ArrangeTable& arrange);

    // The 324-entry patch list arranged by the two tables.
    static std::vector<PatchInfo> CreatePatchInfo(const std::vector<int>& duty,
                                                  const std::vector<int>& arrange);

    // Appends the 12 nozzle rows of one head, wave and dot, with their ink
    // codes, duty 0 and no target.
    static void AppendPatchInfo(std::vector<PatchInfo>& patches, int head, int wave, int dot);

    // One entry per arrangement value: paper for 0 or less, otherwise a copy
    // of patches[value - 1] at the position's duty with its target L*a*b*.
    static std::vector<PatchInfo> ArrangeChartInfo(const std::vector<PatchInfo>& patches,
                                                   const std::vector<int>& duty,
                                                   const std::vector<int>& arrange);

    // Sets lab from the target tables of waves 0 and 4; other waves keep it.
    static void SetTargetLab(PatchInfo& patch);
};

} // namespace Tarvo7DRIMNative
