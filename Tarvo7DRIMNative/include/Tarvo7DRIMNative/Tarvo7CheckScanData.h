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

    // True when every measured L*a*b* lies within a colour distance of 20
    // of its target, the n measurements of lab being the page's entries
    // n*y .. n*y+n-1 (a chart strip of 24 patches, a whole page as one
    // strip, a single patch). An empty measurement (a failed read), or n
    // entries that do not lie within the page, give false.
    bool IsScanDataValid(int y, const std::vector<std::array<float, 3>>& lab) const;

private:
    double threshold_;
    std::vector<YenoCalibration::ChartInfo::PatchInfo> patchInfo_;
};

} // namespace Tarvo7DRIMNative
