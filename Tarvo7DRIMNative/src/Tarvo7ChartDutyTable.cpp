#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"

#include "YenoCalibration/ChartInfo.h"

namespace Tarvo7DRIMNative {
namespace {

// The formatter leaves the table below as it is laid out, strip by strip.
// clang-format off
// The duties of one sheet in scan order, strip by strip (24 positions each):
// strips 0..11 are the first page of the sheet, strip 12 is the paper strip
// that starts its second page, strips 13..18 the rest of it. Every patch
// kind meets each of the six tones once in its group of six strips.
const int kDefaultChartDuty[] = {
    // strip 0
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    // strip 1
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    // strip 2
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    // strip 3
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    // strip 4
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    // strip 5
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    // strip 6
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    // strip 7
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    // strip 8
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    // strip 9
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169,
    // strip 10
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84,
    // strip 11
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255,
    // strip 12
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // strip 13
    255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42,
    255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42,
    // strip 14
    84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212,
    84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212,
    // strip 15
    169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126,
    169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126,
    // strip 16
    169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126,
    169, 126, 169, 126, 169, 126, 169, 126, 169, 126, 169, 126,
    // strip 17
    84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212,
    84, 212, 84, 212, 84, 212, 84, 212, 84, 212, 84, 212,
    // strip 18
    255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42,
    255, 42, 255, 42, 255, 42, 255, 42, 255, 42, 255, 42,
};
// clang-format on

static_assert(sizeof(kDefaultChartDuty) / sizeof(kDefaultChartDuty[0]) ==
              YenoCalibration::ChartInfo::PositionsPerSheet);

} // namespace

Tarvo7ChartDutyTable::Tarvo7ChartDutyTable() : patchDuty_(Duplicate(DefaultChartDuty())) {}

std::vector<int> Tarvo7ChartDutyTable::Duplicate(const std::vector<int>& duty)
{
    std::vector<int> result;
    result.reserve(duty.size() * 2);
    result.insert(result.end(), duty.begin(), duty.end());
    result.insert(result.end(), duty.begin(), duty.end());
    return result;
}

std::vector<int> Tarvo7ChartDutyTable::DefaultChartDuty()
{
    return std::vector<int>(std::begin(kDefaultChartDuty), std::end(kDefaultChartDuty));
}

} // namespace Tarvo7DRIMNative
