#include "Tarvo7DRIMNative/Tarvo7CheckScanData.h"

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "YenoCalibration/ChartInfo.h"
#include "YenoCommonNative/YenoRuntimeException.h"

namespace Tarvo7DRIMNative {
namespace {

using YenoCalibration::ChartInfo;

int CheckedPage(int page, const char* function)
{
    if (page < 0 || page >= ChartInfo::PageCount) {
        YenoCommonNative::ThrowYenoError("Internal Error(CheckScanData)",
                                         YenoCommonNative::YENO_ERROR_RESOURCE, __FILE__, function,
                                         __LINE__);
    }
    return page;
}

} // namespace

Tarvo7CheckScanData::Tarvo7CheckScanData(int page)
    : threshold_(400.0), patchInfo_(CreatePagePatchInfo(CheckedPage(
                             page, "Tarvo7DRIMNative::Tarvo7CheckScanData::Tarvo7CheckScanData")))
{
}

std::vector<YenoCalibration::ChartInfo::PatchInfo>
Tarvo7CheckScanData::CreatePagePatchInfo(int page)
{
    const std::size_t p = static_cast<std::size_t>(
        CheckedPage(page, "Tarvo7DRIMNative::Tarvo7CheckScanData::CreatePagePatchInfo"));
    const Tarvo7ArrangeTable arrange;
    const Tarvo7ChartDutyTable duty;
    const std::vector<ChartInfo::PatchInfo> chart =
        Tarvo7ChartInfo::CreatePatchInfo(duty.Values(), arrange.Values());
    return {chart.begin() + ChartInfo::PageBegin[p], chart.begin() + ChartInfo::PageBegin[p + 1]};
}

bool Tarvo7CheckScanData::IsScanDataValid(int y, const std::vector<std::array<float, 3>>& lab) const
{
    // A read that failed arrives with no patches at all: there is nothing
    // to compare, and passing it would take a strip that was never measured.
    const std::size_t n = lab.size();
    if (n == 0) {
        return false;
    }
    // Strip y covers entries n*y .. n*(y+1)-1; one that does not fit in the
    // page cannot be the strip asked for. Put as y < size/n so that no
    // product can overflow.
    if (y < 0 || static_cast<std::size_t>(y) >= patchInfo_.size() / n) {
        return false;
    }
    const std::size_t first = n * static_cast<std::size_t>(y);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& target = patchInfo_[first + i].lab;
        const double dL = static_cast<double>(lab[i][0]) - static_cast<double>(target[0]);
        const double da = static_cast<double>(lab[i][1]) - static_cast<double>(target[1]);
        const double db = static_cast<double>(lab[i][2]) - static_cast<double>(target[2]);
        if ((da * da + dL * dL) + db * db > threshold_) {
            return false;
        }
    }
    return true;
}

} // namespace Tarvo7DRIMNative
