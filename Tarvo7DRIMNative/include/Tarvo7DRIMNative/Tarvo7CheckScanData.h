#pragma once

#include <array>
#include <vector>

#include "YenoCalibration/ChartInfo.h"

namespace Tarvo7DRIMNative {

// Checks measured strips of one chart page against the page's targets.
class Tarvo7CheckScanData
{
public:
    // page 0..3; any other page is refused (code 24).
    explicit Tarvo7CheckScanData(int page);

    // The chart entries of one page in scan order (288 for pages 0 and 2,
    // 168 for pages 1 and 3); a page outside 0..3 is refused (code 24).
    static std::vector<YenoCalibration::ChartInfo::PatchInfo> CreatePagePatchInfo(int page);

    // True when strip y of the page was measured as its 24 patches and
    // every measured L*a*b* lies within a colour distance of 20 of its
    // target. A strip of another patch count (an empty one too), or one that
    // does not lie within the page, gives false.
    bool IsScanDataValid(int y, const std::vector<std::array<float, 3>>& lab) const;

private:
    double threshold_;
    std::vector<YenoCalibration::ChartInfo::PatchInfo> patchInfo_;
};

} // namespace Tarvo7DRIMNative
