/*
 * Checks how Tarvo7ReflectionRateData turns measured spectra into reflection rates, averages these
 * into rows of seven tone levels, estimates one dot slot from another and expands the rows into
 * curves. The helpers build patch records and flat synthetic spectra, so the expected results can
 * be worked out by hand. A row number is nozzle + 12 * (slot + 6 * head), where the slot is the
 * dot for wave 0 and 3 + dot for waves 2 and 4, which gives 12 * 6 * 3 = 216 rows.
 * EstimateReflectionRate writes the rates into the records it is given, so cases that share
 * records work on copies.
 */
#include <gtest/gtest.h>

#include "ModelTestSupport.h"

using namespace Tarvo7CalibrationNativeLib;
using PatchInfo = Tarvo7ReflectionRateData::PatchInfo;
using Spectrum = Tarvo7ReflectionRateData::Spectrum;

namespace {

// Builds a record from plain ints. The casts to the fields' own types let a test pass selectors
// outside the model, such as nozzle 12 or head 3, and fields not named here stay zero.
PatchInfo Patch(int head, int wave, int dot, int nozzle, int duty, double rate = 0.0)
{
    PatchInfo p{};
    p.head = static_cast<decltype(p.head)>(head);
    p.wave = static_cast<decltype(p.wave)>(wave);
    p.dot = static_cast<decltype(p.dot)>(dot);
    p.nozzle = static_cast<decltype(p.nozzle)>(nozzle);
    p.duty = duty;
    p.reflectionRate = rate;
    return p;
}

Spectrum Flat(double value)
{
    Spectrum s;
    s.fill(value);
    return s;
}

// A sheet of 24 paper rows, each a little different, and the given patch rows.
std::vector<Spectrum> Sheet(const std::vector<Spectrum>& patchRows)
{
    std::vector<Spectrum> sheet;
    // The paper rows differ so that dividing by the wrong one shows: a row of twice 0.801 gives 72
    // against its own paper, but about 72.09 against the 0.800 of place 0.
    for (int q = 0; q < 24; ++q) sheet.push_back(Flat(0.8 + 0.001 * q));
    sheet.insert(sheet.end(), patchRows.begin(), patchRows.end());
    return sheet;
}

Spectrum Scaled(const Spectrum& s, double factor)
{
    Spectrum out = s;
    for (auto& v : out) v *= factor;
    return out;
}

// The model's own weight and coefficient tables, 12 rows each, one per nozzle. Every test builds
// its own set, so dropping a row in one cannot affect another.
struct Inputs
{
    std::vector<Spectrum> weights = Tarvo7WeightTable().Weight();
    std::vector<Tarvo7ReflectionEstimateCoeff::CoeffRow> coeff =
        Tarvo7ReflectionEstimateCoeff().ArrangedCoeff();
};

TEST(Tarvo7ReflectionRateData, WeightsEachPatchAgainstThePaperAtItsPlace)
{
    Inputs in;
    // Sheet 0: three patches at strip places 0, 1, 2; sheet 1: two patches,
    // paired with the records that follow sheet 0's.
    const auto paper0 = Sheet({});
    // A patch equal to its paper has ratio 1 in every band, so its rate is just the sum of its
    // nozzle's weights; a scaled patch multiplies that sum by its factor.
    std::vector<Spectrum> rows0 = {paper0[0], Scaled(paper0[1], 2.0), paper0[2]};
    const auto sheet0 = Sheet(rows0);
    const auto paper1 = Sheet({});
    const auto sheet1 = Sheet({Scaled(paper1[0], 0.5), paper1[1]});
    std::vector<PatchInfo> patches = {Patch(0, 0, 0, 0, 42), Patch(0, 0, 0, 1, 42),
                                      Patch(0, 0, 0, 9, 42), Patch(1, 0, 0, 0, 84),
                                      Patch(1, 0, 0, 9, 84)};
    Tarvo7ReflectionRateData::EstimateReflectionRate(patches, {sheet0, sheet1}, in.weights, {0, 0},
                                                     in.coeff);
    EXPECT_DOUBLE_EQ(patches[0].reflectionRate, 23.0); // nozzle 0: window of 23 bands
    EXPECT_DOUBLE_EQ(patches[1].reflectionRate, 72.0); // nozzle 1: 36 bands, doubled
    EXPECT_DOUBLE_EQ(patches[2].reflectionRate, 14.0); // nozzle 9: 14 bands
    // The patch is half as bright as its paper, so the 23 of nozzle 0 becomes 0.5 * 23 = 11.5. The
    // strip place starts again at 0 on the second sheet, although this is the fourth record.
    EXPECT_DOUBLE_EQ(patches[3].reflectionRate, 11.5); // first record of sheet 1
    EXPECT_DOUBLE_EQ(patches[4].reflectionRate, 14.0);
}

TEST(Tarvo7ReflectionRateData, AveragesPerRowAndToneLevel)
{
    const std::vector<PatchInfo> patches = {
        Patch(0, 0, 0, 3, 84, 10.0),  Patch(0, 0, 0, 3, 84, 14.0), // one kind twice: mean
        Patch(1, 4, 2, 5, 255, 7.0),                               // row 5 + 12 * (5 + 6)
        Patch(2, 2, 0, 0, 42, 9.0),                                // wave 2 is filed as wave 4
        Patch(0, 0, 1, 0, 100, 99.0),                              // duty 100: level 0, no trace
        Patch(0, 0, 1, 0, 0, 98.0),                                // paper duty: level 0 too
    };
    const auto rows = Tarvo7ReflectionRateData::AverageReflectionRate(patches);
    ASSERT_EQ(rows.size(), 216u);
    // Duty 84 is tone level 2, and (10 + 14) / 2 = 12.
    EXPECT_EQ(rows[3][2], 12.0);
    EXPECT_EQ(rows[137][6], 7.0);
    // Wave 2 with dot 0 goes to slot 3, so head 2 gives 0 + 12 * (3 + 6 * 2) = 180. Duty 42 is
    // level 1.
    EXPECT_EQ(rows[180][1], 9.0);
    // Entry 0 is fixed at 36 and not averaged: the rates 99 and 98 filed at level 0 must not show
    // in it.
    for (const auto& row : rows) EXPECT_EQ(row[0], 36.0);
    EXPECT_EQ(rows[12], (std::array<double, 7>{36.0, 0, 0, 0, 0, 0, 0}));
    // No record belongs to row 48 (head 0, slot 4), so its levels 1 to 6 stay 0.
    EXPECT_EQ(rows[48], (std::array<double, 7>{36.0, 0, 0, 0, 0, 0, 0}));
}

TEST(Tarvo7ReflectionRateData, EstimatesSlotTwoFromSlotOneWithTheHeadsFid)
{
    Inputs in;
    // Every slot-1 row holds 36, 1, 2, ..., 6 (entry 0 is the fixed 36).
    std::vector<PatchInfo> patches;
    for (int head = 0; head < 3; ++head)
        for (int n = 0; n < 12; ++n)
            for (int level = 1; level < 7; ++level)
                patches.push_back(Patch(head, 0, 1, n,
                                        CalibrationNativeLib::ReflectionRateData::ToneLevel[level],
                                        level));
    struct Case
    {
        // The two values belong to heads 0 and 1, and head 2 takes their mean: for {3, 4} that is
        // 3.5, so t = (3.5 + 50) / 100 = 0.535.
        std::pair<int, int> fid;
        double t[3]; // (p + 50) / 100 per head
    };
    const Case cases[] = {{{50, -50}, {1.0, 0.0, 0.5}}, {{3, 4}, {0.53, 0.54, 0.535}}};
    for (const auto& c : cases) {
        // The call takes the records by non-const reference. With no sheets there are no patch
        // rows to weigh, so the preset rates go into the averages as they are.
        auto records = patches;
        const auto rows = Tarvo7ReflectionRateData::EstimateReflectionRate(records, {}, in.weights,
                                                                           c.fid, in.coeff);
        for (int head = 0; head < 3; ++head) {
            for (int n = 0; n < 12; ++n) {
                const auto& estimated = rows[n + 12 * (2 + 6 * head)];
                for (int i = 0; i < 7; ++i) {
                    const auto [a, b] = in.coeff[n][i];
                    const double source = i == 0 ? 36.0 : i;
                    EXPECT_NEAR(estimated[i], (c.t[head] * a + b) * source, 1e-12)
                        << "head " << head << " nozzle " << n << " level " << i;
                }
                EXPECT_EQ(estimated[0], 36.0); // a = 0, b = 1 at tone 0
            }
        }
    }
    // With t = 1 the factor is a + b, with t = 0 it is b alone: exact values.
    auto records = patches;
    const auto rows = Tarvo7ReflectionRateData::EstimateReflectionRate(records, {}, in.weights,
                                                                       {50, -50}, in.coeff);
    // Row 24 + 4 is head 0, slot 2, nozzle 4, and row 96 + 4 is the same place on head 1. The
    // slot-1 value at level 6 is 6, so the results are about 3.8178 and 5.5704.
    EXPECT_EQ(rows[24 + 4][6], (-0.2921 + 0.9284) * 6);
    EXPECT_EQ(rows[96 + 4][6], 0.9284 * 6);
}

TEST(Tarvo7ReflectionRateData, RefusesInputsThatDoNotFit)
{
    Inputs in;
    // Two patch rows after the paper, so at least two records are needed.
    const auto sheet = Sheet({Flat(0.5), Flat(0.4)});
    const std::vector<PatchInfo> good = {Patch(0, 0, 0, 0, 42), Patch(0, 0, 0, 1, 84)};
    struct Case
    {
        const char* what;
        std::vector<PatchInfo> patches;
        std::vector<Spectrum> weights;
        std::vector<Tarvo7ReflectionEstimateCoeff::CoeffRow> coeff;
    };
    auto fewerWeights = in.weights;
    fewerWeights.pop_back();
    auto fewerCoeff = in.coeff;
    fewerCoeff.pop_back();
    const Case cases[] = {
        {"fewer records than patch rows", {good[0]}, in.weights, in.coeff},
        {"nozzle 12", {good[0], Patch(0, 0, 0, 12, 42)}, in.weights, in.coeff},
        {"nozzle -1", {good[0], Patch(0, 0, 0, -1, 42)}, in.weights, in.coeff},
        {"head 3", {good[0], Patch(3, 0, 0, 0, 42)}, in.weights, in.coeff},
        {"dot 3", {good[0], Patch(0, 0, 3, 0, 42)}, in.weights, in.coeff},
        {"record beyond the sheets out of range",
         {good[0], good[1], Patch(0, 0, 0, 12, 42)},
         in.weights,
         in.coeff},
        {"11 weight rows", good, fewerWeights, in.coeff},
        {"11 coefficient rows", good, in.weights, fewerCoeff},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto patches = c.patches;
        ModelTest::ExpectError(
            [&] {
                Tarvo7ReflectionRateData::EstimateReflectionRate(patches, {sheet, {}}, c.weights,
                                                                 {0, 0}, c.coeff);
            },
            ModelTest::InternalError("Tarvo7ReflectionRateData::EstimateReflectionRate"));
        // The valid first record would get 0.5 / 0.8 * 23 = 14.375 if it were weighed before a
        // later one was refused. A rate still at 0 shows that the checks come before the first
        // write.
        for (const auto& p : patches) EXPECT_EQ(p.reflectionRate, 0.0); // nothing changed
    }
    ModelTest::ExpectError(
        [] { Tarvo7ReflectionRateData::AverageReflectionRate({Patch(0, 0, 0, 12, 42)}); },
        ModelTest::InternalError("Tarvo7ReflectionRateData::AverageReflectionRate"));

    // More records than patch rows are fine, as are sheets of 24 rows or fewer.
    auto patches = good;
    // This third record has no patch row and keeps its preset 5.0. It lands in the last row, 11 +
    // 12 * (5 + 6 * 2) = 215, at level 6.
    patches.push_back(Patch(2, 4, 2, 11, 255, 5.0));
    const auto rows = Tarvo7ReflectionRateData::EstimateReflectionRate(
        patches, {sheet, std::vector<Spectrum>(3, Flat(0.8))}, in.weights, {0, 0}, in.coeff);
    EXPECT_EQ(rows[215][6], 5.0);
}

TEST(Tarvo7ReflectionRateData, ExpandsTheRowsAndSelectsByHeadWaveDotNozzle)
{
    std::vector<std::array<double, 7>> rows(216, {36.0, 30, 25, 20, 15, 10, 5});
    rows[5 + 12 * (3 + 6 * 1)] = {36.0, 1, 1, 1, 1, 1, 1};
    const Tarvo7ReflectionRateData data(rows);
    ASSERT_EQ(data.ReflectionRates().size(), 216u);
    // Comparing addresses shows that the accessor returns the stored curve itself and not a copy.
    EXPECT_EQ(&data.ReflectionRate(1, 4, 0, 5), &data.ReflectionRates()[5 + 12 * (3 + 6)]);
    EXPECT_NEAR(data.ReflectionRate(1, 4, 0, 5)[200], 1.0, 1e-12);
    // Curve entry 126 must meet the row's entry 3, which is 20.
    EXPECT_NEAR(data.ReflectionRate(2, 0, 2, 11)[126], 20.0, 1e-12);

    // A selector outside the model, or a row the data does not hold.
    for (const auto& [head, wave, dot, nozzle] :
         {std::array{3, 0, 0, 0}, std::array{-1, 4, 0, 0}, std::array{0, 0, 3, 0},
          std::array{2, 4, 2, 12}, std::array{0, 0, 0, -1}}) {
        // A bound on the row number alone would not catch every case: dot 3 gives 12 * 3 = 36, a
        // valid row that belongs to wave 4, dot 0. The init-captures are there because C++17
        // lambdas cannot capture structured bindings by name.
        ModelTest::ExpectError(
            [&, &head = head, &wave = wave, &dot = dot, &nozzle = nozzle] {
                data.ReflectionRate(head, wave, dot, nozzle);
            },
            ModelTest::InternalError("Tarvo7ReflectionRateData::ReflectionRate"));
    }
    // 72 rows cover head 0 only. The last is 11 + 12 * 5 = 71, and head 1 would start at row 72,
    // one past the end.
    const Tarvo7ReflectionRateData head0(std::vector<std::array<double, 7>>(72, rows[0]));
    EXPECT_EQ(&head0.ReflectionRate(0, 4, 2, 11), &head0.ReflectionRates()[71]);
    ModelTest::ExpectError([&] { head0.ReflectionRate(1, 0, 0, 0); },
                           ModelTest::InternalError("Tarvo7ReflectionRateData::ReflectionRate"));
}

} // namespace
