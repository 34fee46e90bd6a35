/*
 * Pins the built-in model tables and the rules for looking values up in them. Checksums cover each
 * table as a whole, while sizes and sample values help to show where a change lies. The other
 * tests check how wave, dot and nozzle choose an entry, which selectors and row counts are
 * refused, and how the coefficients are grouped by nozzle. Wave 4 has no dot 1, which appears as a
 * count of 0 in the range table and as an error in the base rates.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"
#include "TestSupport/PlatformScopes.h"

using namespace Tarvo7CalibrationNativeLib;
using ModelTest::Fnv1a;

namespace {

// The checksums were taken from the printed tables, value by value in the
// tables' order, so any mistyped value shows.
TEST(Tarvo7ModelTables, ChecksumsOfTheBuiltInTables)
{
    // Each pair goes in as a, then b; the expected value depends on that order.
    Fnv1a coeff;
    for (const auto& [a, b] : Tarvo7ReflectionEstimateCoeff::DefaultCoeff()) {
        coeff.Add(a);
        coeff.Add(b);
    }
    EXPECT_EQ(coeff.Value(), 0xf7acd28e1dc46fa3ull);

    Fnv1a range;
    // The cast fixes the integer type that is hashed, so the checksum does not depend on the width
    // of int.
    for (int value : Tarvo7CidCalcRange::DefaultCidCalcRange())
        range.Add(static_cast<std::int32_t>(value));
    EXPECT_EQ(range.Value(), 0xef92068a6d6d06a5ull);

    Fnv1a weights;
    for (const auto& row : Tarvo7WeightTable::DefaultWeightTable())
        for (double w : row) weights.Add(w);
    EXPECT_EQ(weights.Value(), 0x37d463a82a003018ull);

    Fnv1a base;
    for (const auto& row : Tarvo7BaseReflectionRateData::DefaultReflectionRate())
        for (double v : row) base.Add(v);
    EXPECT_EQ(base.Value(), 0x507d5bc139f67623ull);

    Fnv1a start;
    for (int tone : Tarvo7ToneJumpTable::DefaultCorrectionStartTone())
        start.Add(static_cast<std::int32_t>(tone));
    EXPECT_EQ(start.Value(), 0xec86429bde64ef99ull);

    Fnv1a limits;
    for (double limit : Tarvo7ToneJumpTable::DefaultDifferential()) limits.Add(limit);
    EXPECT_EQ(limits.Value(), 0x941483354e9d70f4ull);
}

TEST(Tarvo7ModelTables, SizesAndSampleValues)
{
    const auto coeff = Tarvo7ReflectionEstimateCoeff::DefaultCoeff();
    // Entry i is nozzle i / 7 at tone level i % 7, so the last one, 83, is nozzle 11 at level 6.
    ASSERT_EQ(coeff.size(), 84u);
    EXPECT_EQ(coeff[1], std::make_pair(0.1349, 0.7727));          // nozzle 0, tone 42
    EXPECT_EQ(coeff[4 * 7 + 6], std::make_pair(-0.2921, 0.9284)); // nozzle 4, tone 255
    EXPECT_EQ(coeff[83], std::make_pair(0.0172, 0.7825));

    const auto base = Tarvo7BaseReflectionRateData::DefaultReflectionRate();
    ASSERT_EQ(base.size(), 60u);
    EXPECT_EQ(base[0],
              (std::array<double, 7>{36.0, 22.17, 21.501, 20.682, 19.952, 19.375, 18.784}));
    // Row 29 is wave 0, dot 2, nozzle 5, from 2 * 12 + 5.
    EXPECT_EQ(base[29], (std::array<double, 7>{36.0, 10.772, 4.064, 2.057, 1.414, 1.155, 0.795}));
    EXPECT_EQ(base[59],
              (std::array<double, 7>{36.0, 23.889, 18.89, 16.055, 14.127, 12.622, 11.65}));

    const auto weights = Tarvo7WeightTable::DefaultWeightTable();
    ASSERT_EQ(weights.size(), 12u);
    // The expected number of leading ones per nozzle: 23 means columns 0 to 22 are 1 and the rest
    // 0. The sum, both ends of the window and the first column after it are checked together,
    // since the sum alone would not show a shifted window.
    const int window[12] = {23, 36, 36, 32, 36, 36, 23, 36, 36, 14, 25, 36};
    for (int n = 0; n < 12; ++n) {
        double sum = 0;
        for (double w : weights[n]) sum += w;
        EXPECT_EQ(sum, window[n]) << "nozzle " << n;
        EXPECT_EQ(weights[n][0], 1.0);
        EXPECT_EQ(weights[n][window[n] - 1], 1.0);
        // A full window of 36 has no column after it, and index 36 would lie past the end of the
        // row.
        if (window[n] < 36) {
            EXPECT_EQ(weights[n][window[n]], 0.0);
        }
    }
}

TEST(Tarvo7CidCalcRange, GetCalcRangeCountsTheTonesOfTheFit)
{
    Tarvo7CidCalcRange range;
    ASSERT_EQ(range.cidCalcRange_.size(), 72u);
    EXPECT_EQ(range.GetCalcRange(0, 0, 0), 256);
    EXPECT_EQ(range.GetCalcRange(0, 0, 9), 43);
    EXPECT_EQ(range.GetCalcRange(4, 2, 0), 127);
    EXPECT_EQ(range.GetCalcRange(0, 2, 11), 85);
    EXPECT_EQ(range.GetCalcRange(4, 0, 11), 127);
    EXPECT_EQ(range.GetCalcRange(2, 1, 0), 170); // any other wave reads wave 0
    // A count of 0 stands for the dot that wave 4 lacks; this lookup does not throw for it.
    for (int n = 0; n < 12; ++n) EXPECT_EQ(range.GetCalcRange(4, 1, n), 0) << n;
    const Tarvo7CidCalcRange copy(range);
    EXPECT_EQ(copy.cidCalcRange_, range.cidCalcRange_);
}

TEST(Tarvo7BaseReflectionRateData, SelectsTheRowOfWaveDotAndNozzle)
{
    const Tarvo7BaseReflectionRateData base;
    const auto& rows = base.ReflectionRates();
    ASSERT_EQ(rows.size(), 60u);
    // Comparing addresses proves that the stored row itself is returned, not an equal copy. Wave 0
    // fills rows 0 to 35 as dot * 12 + nozzle. Wave 4 follows with dot 0 from row 36 and dot 2
    // from row 48, hence 48 + 11 = 59.
    EXPECT_EQ(&base.ReflectionRate(4, 2, 11), &rows[59]);
    EXPECT_EQ(&base.ReflectionRate(0, 2, 11), &rows[35]);
    EXPECT_EQ(&base.ReflectionRate(4, 0, 3), &rows[39]);
    EXPECT_EQ(&base.ReflectionRate(0, 1, 0), &rows[12]);

    // The expanded rows hold the table's values at the tone levels, and 36 at
    // tone 0.
    const auto table = Tarvo7BaseReflectionRateData::DefaultReflectionRate();
    for (int r = 0; r < 60; ++r) {
        EXPECT_EQ(rows[r][0], 36.0);
        for (int level = 1; level < 7; ++level) {
            // ToneLevel gives the tone of each table column; the tolerance leaves room for
            // rounding in the expansion.
            EXPECT_NEAR(rows[r][CalibrationNativeLib::ReflectionRateData::ToneLevel[level]],
                        table[r][level], 1e-12);
        }
    }
}

TEST(Tarvo7BaseReflectionRateData, RefusesSelectorsTheTableDoesNotHold)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    const Tarvo7BaseReflectionRateData base;
    const std::string message =
        ModelTest::Ansi("指定された波形はTarvo7BaseReflectionRateDataの基準反射率には存在しません");
    const std::string function =
        "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::ReflectionRate";
    // Wave 4 exists but lacks dot 1, while waves 2 and -1 are unknown; the two kinds of refusal
    // report different line values.
    ModelTest::ExpectError([&] { base.ReflectionRate(4, 1, 0); }, {2, function, 153, message});
    ModelTest::ExpectError([&] { base.ReflectionRate(2, 0, 0); }, {2, function, 148, message});
    ModelTest::ExpectError([&] { base.ReflectionRate(-1, 1, 0); }, {2, function, 148, message});
    // Dots and nozzles outside the model would name another row or none.
    for (const auto& [wave, dot, nozzle] :
         {std::array{0, 3, 0}, std::array{0, 5, 0}, std::array{4, 3, 0}, std::array{0, -1, 0},
          std::array{0, 0, 12}, std::array{4, 2, -1}}) {
        // Structured bindings cannot be captured by a plain & in C++17, hence the named captures.
        // Taken as row numbers, (0, 3, 0) would come to 36, the first row of wave 4, and (0, 5, 0)
        // to 60, past the end.
        ModelTest::ExpectError([&, &wave = wave, &dot = dot,
                                &nozzle = nozzle] { base.ReflectionRate(wave, dot, nozzle); },
                               {2, function, 0, message});
    }
}

TEST(Tarvo7BaseReflectionRateData, RowsGivenMustBeSixty)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    auto rows = Tarvo7BaseReflectionRateData::DefaultReflectionRate();
    // Row 5 is wave 0, dot 0, nozzle 5, and column 3 is tone 126, so the changed value must appear
    // there.
    rows[5][3] = 1.0;
    EXPECT_NEAR(Tarvo7BaseReflectionRateData(rows).ReflectionRate(0, 0, 5)[126], 1.0, 1e-12);
    const ModelTest::ExpectedError error{
        2, "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::Tarvo7BaseReflectionRateData",
        45, ModelTest::Ansi("Tarvo7BaseReflectionRateDataの基準反射率の数が正しくありません")};
    rows.pop_back();
    ModelTest::ExpectError([&] { Tarvo7BaseReflectionRateData{rows}; }, error);
    // Grows the 59 rows left by pop_back to 61, so that one too many is tested as well as one too
    // few.
    rows.resize(61, rows[0]);
    ModelTest::ExpectError([&] { Tarvo7BaseReflectionRateData{rows}; }, error);
}

TEST(Tarvo7ReflectionEstimateCoeff, ArrangesSevenPairsPerNozzle)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    std::vector<std::pair<double, double>> raw;
    // Pair i is (i, -i), so a result shows where it came from and whether its halves were swapped:
    // row 1 starts with pair 7 and row 11 ends with 11 * 7 + 6 = 83.
    for (int i = 0; i < 84; ++i) raw.emplace_back(i, -i);
    const auto rows = Tarvo7ReflectionEstimateCoeff::ArrangeCoeff(raw);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[1][0], std::make_pair(7.0, -7.0));
    EXPECT_EQ(rows[11][6], std::make_pair(83.0, -83.0));

    const Tarvo7ReflectionEstimateCoeff builtIn;
    EXPECT_EQ(builtIn.RawCoeff(), Tarvo7ReflectionEstimateCoeff::DefaultCoeff());
    EXPECT_EQ(builtIn.ArrangedCoeff()[4][6], std::make_pair(-0.2921, 0.9284));

    const ModelTest::ExpectedError error{2, "Tarvo7ReflectionEstimateCoeff::ArrangeCoeff", 136,
                                         ModelTest::Ansi("反射率予測係数の個数が正しくありません")};
    // Growing from 0 to 83 and 85 adds zero pairs, which does not matter because the count alone
    // causes the refusal.
    for (std::size_t size : {0u, 83u, 85u}) {
        raw.resize(size);
        ModelTest::ExpectError([&] { Tarvo7ReflectionEstimateCoeff::ArrangeCoeff(raw); }, error);
    }
}

} // namespace
