/*
 * Pins the built-in arrangement, duty and target Lab tables by fingerprint, then checks the rules
 * behind them one at a time. The arrangement covers 912 positions, two sheets of 456, with a patch
 * number from 1 to 216 or -1 for paper. ShiftIndex renumbers those patches with gaps, and the
 * duties of one sheet are repeated for the second. The later tests explain what kind of rule broke
 * when a fingerprint alone would just differ.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Fingerprint.h"
#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7TargetLab.h"
#include "YenoCalibration/ChartInfo.h"

using Tarvo7DRIMNative::Tarvo7ArrangeTable;
using Tarvo7DRIMNative::Tarvo7ChartDutyTable;

namespace {

// The fingerprints were taken from the printed tables, independently of
// this code; a changed value anywhere in a table changes its fingerprint.
TEST(BuiltInTables, FingerprintsOfEveryTable)
{
    EXPECT_EQ(FingerprintOf(Tarvo7ArrangeTable::DefaultArrangeTable()), 0xf39639732dd88a65ull);
    EXPECT_EQ(FingerprintOf(Tarvo7ArrangeTable().Values()), 0x01166dd82d33cca5ull);
    EXPECT_EQ(FingerprintOf(Tarvo7ChartDutyTable::DefaultChartDuty()), 0x598bf331e1421725ull);

    // A Lab table holds triples, which Fingerprint has no Add for, so they are fed in value by
    // value and their order counts too.
    const auto labFingerprint = [](const Tarvo7DRIMNative::TargetLabTable& table) {
        Fingerprint fingerprint;
        for (const auto& triple : table) {
            fingerprint.AddAll(triple);
        }
        return fingerprint.Value();
    };
    EXPECT_EQ(labFingerprint(Tarvo7DRIMNative::kTargetLabWave0Dot0), 0x7b6094bac6249b40ull);
    EXPECT_EQ(labFingerprint(Tarvo7DRIMNative::kTargetLabWave0Dot12), 0x926475acbdd6ccc9ull);
    EXPECT_EQ(labFingerprint(Tarvo7DRIMNative::kTargetLabWave4Dot0), 0xadd13b0b2d356cfeull);
    EXPECT_EQ(labFingerprint(Tarvo7DRIMNative::kTargetLabWave4Dot12), 0xfb2353e0b2e2662eull);
}

TEST(BuiltInTables, ArrangementHasTwoPaperStripsAndNoOtherPaper)
{
    const std::vector<int> arrange = Tarvo7ArrangeTable::DefaultArrangeTable();
    ASSERT_EQ(arrange.size(), 912u);
    for (std::size_t i = 0; i < arrange.size(); ++i) {
        // The second strip is the first one moved by a sheet: 288 + 456 = 744. Both are half-open
        // and 24 positions long, which leaves 912 - 48 = 864 patches.
        const bool paperStrip = (i >= 288 && i < 312) || (i >= 744 && i < 768);
        if (paperStrip) {
            EXPECT_EQ(arrange[i], -1) << i;
        } else {
            EXPECT_GE(arrange[i], 1) << i;
            EXPECT_LE(arrange[i], 216) << i;
        }
    }
}

// The chart layer's geometry is the one the built-in tables lay out: the
// paper stands exactly where no measured range reaches, and each sheet's
// duties fill its positions.
TEST(BuiltInTables, TheChartGeometryIsTheBuiltInChart)
{
    using YenoCalibration::ChartInfo;
    const std::vector<int> arrange = Tarvo7ArrangeTable::DefaultArrangeTable();
    ASSERT_EQ(arrange.size(), static_cast<std::size_t>(ChartInfo::PositionCount));
    std::vector<bool> measured(arrange.size(), false);
    for (const auto& [first, end] : ChartInfo::MeasuredRanges)
        std::fill(measured.begin() + first, measured.begin() + end, true);
    for (std::size_t i = 0; i < arrange.size(); ++i) EXPECT_EQ(arrange[i] >= 1, measured[i]) << i;
    // Counting flags instead of adding up range lengths counts a position once even if two ranges
    // were to cover it.
    EXPECT_EQ(std::count(measured.begin(), measured.end(), true), ChartInfo::MeasuredPatchCount);
    EXPECT_EQ(Tarvo7ChartDutyTable::DefaultChartDuty().size(),
              static_cast<std::size_t>(ChartInfo::PositionsPerSheet));
}

TEST(BuiltInTables, ShiftIndexSkipsTheWave2Kinds)
{
    // The inputs sit on both sides of each jump. Numbers up to 36 stay, 37 to 108 gain 36, 109 to
    // 180 gain 72 and 181 to 216 gain 108, so 37 becomes 73 and 181 becomes 289. Values below 1,
    // such as the paper mark -1, must come through unchanged.
    std::vector<int> values = {36, 37, 108, 109, 144, 145, 180, 181, 216, -1, 0, 1};
    Tarvo7ArrangeTable::ShiftIndex(values);
    EXPECT_EQ(values, (std::vector<int>{36, 73, 144, 181, 216, 217, 252, 289, 324, -1, 0, 1}));

    std::vector<int> none;
    Tarvo7ArrangeTable::ShiftIndex(none);
    EXPECT_TRUE(none.empty());
}

TEST(BuiltInTables, DefaultArrangeTableIsTheShiftedBuiltInOne)
{
    std::vector<int> expected = Tarvo7ArrangeTable::DefaultArrangeTable();
    Tarvo7ArrangeTable::ShiftIndex(expected);
    const Tarvo7ArrangeTable table;
    EXPECT_EQ(table.Values(), expected);
    // The expected vector was made with ShiftIndex itself, so these literals check the result
    // independently: 73 is patch 37 plus 36, at the start of the second sheet, and 235 is patch
    // 163 plus 72, right after the first paper strip.
    EXPECT_EQ(table.Values()[456], 73);
    EXPECT_EQ(table.Values()[312], 235);
}

TEST(BuiltInTables, DutiesOfOneSheetAreDoubled)
{
    const std::vector<int> sheet = Tarvo7ChartDutyTable::DefaultChartDuty();
    ASSERT_EQ(sheet.size(), 456u);
    // The paper strip that starts the sheet's second page prints nothing.
    EXPECT_TRUE(
        std::all_of(sheet.begin() + 288, sheet.begin() + 312, [](int duty) { return duty == 0; }));

    const Tarvo7ChartDutyTable table;
    const std::vector<int>& duty = table.Values();
    // Must stop the test on a wrong size, because the comparison from offset 456 reads another 456
    // values.
    ASSERT_EQ(duty.size(), 912u);
    EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), duty.begin()));
    EXPECT_TRUE(std::equal(sheet.begin(), sheet.end(), duty.begin() + 456));

    // The sequence is repeated as a whole, not value by value as in 1, 1, 2, 2.
    EXPECT_EQ(Tarvo7ChartDutyTable::Duplicate({1, 2, 3}), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_TRUE(Tarvo7ChartDutyTable::Duplicate({}).empty());
}

TEST(BuiltInTables, TargetLevelsAndTables)
{
    struct Case
    {
        int duty;
        int level;
    };
    // A duty has to match a step exactly: 43 gives 0, not the level of its neighbour 42. Level 0
    // therefore stands for duty 0 as well as for an unknown duty.
    for (const Case& c : {Case{0, 0}, Case{42, 1}, Case{84, 2}, Case{126, 3}, Case{169, 4},
                          Case{212, 5}, Case{255, 6}, Case{100, 0}, Case{43, 0}, Case{-42, 0}}) {
        EXPECT_EQ(Tarvo7DRIMNative::TargetLabLevel(c.duty), c.level) << c.duty;
    }
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(0, 0), &Tarvo7DRIMNative::kTargetLabWave0Dot0);
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(0, 2), &Tarvo7DRIMNative::kTargetLabWave0Dot12);
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(4, 0), &Tarvo7DRIMNative::kTargetLabWave4Dot0);
    // Dots 1 and 2 share a table: dot 2 was asked for at wave 0, dot 1 is asked for here. Waves
    // without a table give a null pointer, which a caller has to check for.
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(4, 1), &Tarvo7DRIMNative::kTargetLabWave4Dot12);
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(2, 0), nullptr);
    EXPECT_EQ(Tarvo7DRIMNative::TargetLabTableOf(1, 0), nullptr);
}

} // namespace
