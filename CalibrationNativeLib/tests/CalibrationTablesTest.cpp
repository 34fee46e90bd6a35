/*
 * Checks the loaders of the small calibration tables and the patch selection of the chart. The
 * file cases write a text file through the fixture, load it through a constructor or a static
 * reader, and compare either the stored values or the exact code, function and message of the
 * failure. The chart case builds its patches in memory and needs no file.
 */
#include <gtest/gtest.h>

#include <string>

#include "CalibrationNativeLib/ChartInfo.h"
#include "CalibrationNativeLib/CidCalcRange.h"
#include "CalibrationNativeLib/FID.h"
#include "CalibrationNativeLib/ReflectionEstimateCoeff.h"
#include "CalibrationNativeLib/WeightTable.h"
#include "CalibrationTestSupport.h"

using namespace CalibrationNativeLib;
using CalibrationTest::ExpectCalibrationError;
using CalibrationTest::Expected;

namespace {

using CalibrationTables = CalibrationTest::TableFileTest;

// The model's ranges map selectors to entries; here the wave picks one.
class RangeByWave : public CidCalcRange
{
public:
    explicit RangeByWave(const std::wstring& path) : CidCalcRange(path) {}
    explicit RangeByWave(const std::vector<int>& ranges) : CidCalcRange(ranges) {}
    // The lookup uses at(), so a wave outside the loaded list throws std::out_of_range.
    int GetCalcRange(int wave, int, int) const override { return cidCalcRange_.at(wave); }
};

TEST_F(CalibrationTables, EstimationCoefficients)
{
    std::string text;
    // Each line holds one pair, from "0.5, 0" up to "83.5, -83", so a swapped or shifted column
    // shows in the first or last entry.
    for (int i = 0; i < 84; ++i) text += std::to_string(i) + ".5, " + std::to_string(-i) + "\n";
    const ReflectionEstimateCoeff coeff(Write("coeff.txt", text));
    ASSERT_EQ(coeff.coeff_.size(), 84u);
    EXPECT_EQ(coeff.coeff_[0], std::make_pair(0.5, 0.0));
    EXPECT_EQ(coeff.coeff_[83], std::make_pair(83.5, -83.0));

    // The added line holds one value where a pair is needed, and that is reported as a wrong
    // number of coefficients.
    ExpectCalibrationError([&] { ReflectionEstimateCoeff{Write("one.txt", text + "7\n")}; }, 2,
                           "CalibrationNativeLib::ReflectionEstimateCoeff::ReadCoeff",
                           Expected("ReflectionEstimateCoeffのファイル(" + PathOf("one.txt") +
                                    ")の予測係数の個数が正しくありません"));
    EXPECT_EQ(ReflectionEstimateCoeff(std::vector<std::pair<double, double>>{{1, 2}}).coeff_,
              (std::vector<std::pair<double, double>>{{1, 2}}));
}

TEST_F(CalibrationTables, CidCalcRanges)
{
    // Text from the semicolon on is dropped, with or without blanks before it, and a negative
    // entry is kept as it is.
    const RangeByWave ranges(Write("range.txt", "256 ; wave 0\n43;x\n-1\t; none\n"));
    EXPECT_EQ(ranges.cidCalcRange_, (std::vector<int>{256, 43, -1}));
    EXPECT_EQ(ranges.GetCalcRange(1, 0, 0), 43);
    EXPECT_EQ(RangeByWave(std::vector<int>{5}).cidCalcRange_, std::vector<int>{5});

    // Both failures carry code 2 and the same function. Two values on a line are a wrong count,
    // while 43.0 fails earlier, as a token that is no integer.
    const char* const function = "CalibrationNativeLib::CidCalcRange::ReadCidCalcRange";
    ExpectCalibrationError(
        [&] { RangeByWave{Write("two.txt", "256\n43, 44\n")}; }, 2, function,
        Expected("CidCalcRangeのファイル(" + PathOf("two.txt") + ")の数が正しくありません"));
    ExpectCalibrationError(
        [&] { RangeByWave{Write("real.txt", "43.0\n")}; }, 2, function,
        Expected("CidCalcRangeのファイル(" + PathOf("real.txt") + ")の指定が正しくありません"));
}

TEST_F(CalibrationTables, WeightRowsOf36Integers)
{
    std::string row;
    for (int i = 0; i < 36; ++i) row += std::to_string(i * 10) + (i < 35 ? "," : "");
    // The second row ends with a comma, which the file reader tolerates: it still counts as 36
    // values, not 37.
    const WeightTable weights(Write("weight.txt", row + "\n" + row + ",\n"));
    ASSERT_EQ(weights.weight_.size(), 2u);
    EXPECT_EQ(weights.weight_[1][0], 0.0);
    EXPECT_EQ(weights.weight_[1][35], 350.0);

    const char* const function = "CalibrationNativeLib::WeightTable::ReadWeightTableFile";
    // Cutting at the last comma drops the 350 and leaves 35 values, one too few.
    const std::string short35 = row.substr(0, row.rfind(','));
    ExpectCalibrationError(
        [&] { WeightTable{Write("w35.txt", short35 + "\n")}; }, 2, function,
        Expected("WeightTableのファイル(" + PathOf("w35.txt") + ")の重みの数が正しくありません"));
    // This line has 37 values as well as a decimal point. Parsing runs before the count check, so
    // the message is about the format and not about the number.
    ExpectCalibrationError([&] { WeightTable{Write("wdot.txt", "1.5," + row + "\n")}; }, 2,
                           function,
                           Expected("WeightTableのファイル(" + PathOf("wdot.txt") +
                                    ")の重みの指定が正しくありません"));
}

TEST_F(CalibrationTables, FidFromTheFirstDataLineOnly)
{
    // The comment and the blank line are skipped, and the first data line ends the search. The
    // text after it would not parse, so the case also shows that later lines are not looked at.
    EXPECT_EQ(FID(Write("fid.txt", "; heads\n\n 10 , 20 ; F1M F2M\nnot a number\n")).fid_,
              std::make_pair(10, 20));
    EXPECT_EQ(FID(std::make_pair(3, 4)).fid_, std::make_pair(3, 4));

    const char* const function = "CalibrationNativeLib::FID::ReadFID";
    // In turn: no data line at all, a first line with three values although the second has two,
    // and a first line with one value that the next line must not complete.
    for (const std::string text : {"; only comments\n", "1,2,3\n4,5\n", "1\n2\n"}) {
        ExpectCalibrationError(
            [&] { FID::ReadFID(Write("count.txt", text)); }, 2, function,
            Expected("FIDのファイル(" + PathOf("count.txt") + ")のFIDの個数が正しくありません"));
    }
    ExpectCalibrationError(
        [&] { FID::ReadFID(Write("bad.txt", "10,0x20\n")); }, 2, function,
        Expected("FIDのファイル(" + PathOf("bad.txt") + ")の内容が正しくありません"));
}

TEST(ChartInfo, SelectPatchInfoOrdersByDuty)
{
    using P = ChartInfo::PatchInfo;
    auto patch = [](int head, int wave, int dot, int nozzle, int duty) {
        // The braces set every member to zero first, so the fields not assigned below have a known
        // value.
        P p{};
        p.head = ChartInfo::Head(head);
        p.wave = ChartInfo::Wave(wave);
        p.dot = ChartInfo::Dot(dot);
        p.nozzle = ChartInfo::Nozzle(nozzle);
        p.duty = duty;
        return p;
    };
    // Patches 0, 2, 6 and 7 share head, wave, dot and nozzle 0. The others differ from them in
    // exactly one key: 1 in nozzle, 3 in head, 4 in wave and 5 in dot.
    const ChartInfo chart({patch(0, 0, 0, 0, 255), patch(0, 0, 0, 1, 42), patch(0, 0, 0, 0, 84),
                           patch(1, 0, 0, 0, 42), patch(0, 4, 0, 0, 42), patch(0, 0, 1, 0, 42),
                           patch(0, 0, 0, 0, 42), patch(0, 0, 0, 0, 169)});
    // Each pair is the index in the chart's list and the duty. The order follows the duty, so
    // index 6 with duty 42 comes before index 2 with 84.
    EXPECT_EQ(chart.SelectPatchInfo(0, 0, 0, 0),
              (std::vector<std::pair<int, int>>{{6, 42}, {2, 84}, {7, 169}, {0, 255}}));
    // The nozzle is the third argument here, but the fourth of the patch helper above. Patch 1 has
    // nozzle 1; with the two swapped, patch 5 with dot 1 would be found instead.
    EXPECT_EQ(chart.SelectPatchInfo(0, 0, 1, 0), (std::vector<std::pair<int, int>>{{1, 42}}));
    EXPECT_TRUE(chart.SelectPatchInfo(2, 0, 0, 0).empty());
    EXPECT_EQ(chart.GetPatchInfo().size(), 8u);
    EXPECT_EQ(P{}.reflectionRate, 0.0);
}

} // namespace
