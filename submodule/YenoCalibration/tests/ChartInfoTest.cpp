#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "YenoCalibration/ChartInfo.h"

using YenoCalibration::ChartInfo;

namespace {

ChartInfo::PatchInfo Patch(int head, int wave, int dot, int nozzle, int duty)
{
    ChartInfo::PatchInfo patch{};
    patch.head = ChartInfo::Head{head};
    patch.wave = ChartInfo::Wave{wave};
    patch.dot = ChartInfo::Dot{dot};
    patch.nozzle = ChartInfo::Nozzle{nozzle};
    patch.duty = duty;
    return patch;
}

TEST(ChartInfo, SelectPatchInfoByKindInAscendingDuty)
{
    // Each selector must match: the other entries differ in one of them.
    const ChartInfo chart({Patch(0, 0, 0, 0, 255), Patch(1, 0, 0, 0, 10), Patch(0, 2, 0, 0, 10),
                           Patch(0, 0, 1, 0, 10), Patch(0, 0, 0, 1, 10), Patch(0, 0, 0, 0, 0),
                           Patch(0, 0, 0, 0, 84), Patch(0, 0, 0, 0, 84)});
    // Equal duties keep their chart order.
    EXPECT_EQ(chart.SelectPatchInfo(0, 0, 0, 0),
              (std::vector<std::pair<int, int>>{{5, 0}, {6, 84}, {7, 84}, {0, 255}}));
    EXPECT_EQ(chart.SelectPatchInfo(0, 0, 1, 0), (std::vector<std::pair<int, int>>{{4, 10}}));
    EXPECT_TRUE(chart.SelectPatchInfo(2, 0, 0, 0).empty());
    EXPECT_TRUE(ChartInfo().SelectPatchInfo(0, 0, 0, 0).empty());
}

} // namespace
