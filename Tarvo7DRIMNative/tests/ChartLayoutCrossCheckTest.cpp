#include <gtest/gtest.h>

#include "Simulation/ChartLayout.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"

// The test data generator lays the chart out from the rules by which it was
// designed; the built-in tables must give the same chart position by
// position, or one of the two has a wrong row.
TEST(Tarvo7ChartInfo, AgreesWithTheChartLayoutRules)
{
    using Tarvo7DRIMNative::Tarvo7ChartInfo;
    const auto chart =
        Tarvo7ChartInfo::CreatePatchInfo(Tarvo7DRIMNative::Tarvo7ChartDutyTable().Values(),
                                         Tarvo7DRIMNative::Tarvo7ArrangeTable().Values());
    ASSERT_EQ(chart.size(), static_cast<std::size_t>(Simulation::ChartLayout::PositionCount));
    for (int i = 0; i < Simulation::ChartLayout::PositionCount; ++i) {
        const auto expected = Simulation::ChartLayout::Position(i);
        const auto& patch = chart[static_cast<std::size_t>(i)];
        if (expected.paper) {
            EXPECT_EQ(patch.duty, 0) << i;
            continue;
        }
        EXPECT_EQ(patch.head, expected.head) << i;
        EXPECT_EQ(patch.wave, expected.wave) << i;
        EXPECT_EQ(patch.dot, expected.dot) << i;
        EXPECT_EQ(patch.nozzle, expected.nozzle) << i;
        EXPECT_EQ(patch.ink, expected.ink) << i;
        EXPECT_EQ(patch.duty, expected.duty) << i;
    }
}
