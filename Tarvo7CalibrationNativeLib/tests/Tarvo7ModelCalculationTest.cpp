#include <gtest/gtest.h>

#include "CalibrationNativeLib/ColorCalibration.h"
#include "HeadCorrectionCoding.h"
#include "ModelTestSupport.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

using namespace Tarvo7CalibrationNativeLib;
using CalibrationNativeLib::ColorCalibration;
using ModelTest::BaseResponse;
using ModelTest::RunModel;
using Record = Tarvo7CidCalculator::Record;
using Row = Tarvo7CidCalculator::Row;

namespace {

int SlotOfRow(int r)
{
    return (r / 12) % 6;
}
int HeadOfRow(int r)
{
    return r / 72;
}

// The smoothed curve from the corrected head's row onto head 2's, as the
// head correction computes it before any rebuild.
Row HeadCurve(const ModelTest::ModelRun& run, int head, int slot, int nozzle)
{
    Row correction{};
    Row curve{};
    ColorCalibration::CalculateCorrectionTable(correction, run.measured[144 + 12 * slot + nozzle],
                                               run.measured[72 * head + 12 * slot + nozzle]);
    ColorCalibration::SmoothTable(curve, correction);
    return curve;
}

// The first tone below n at which the curve leaves the default limits, or n.
int FirstToneJump(const Row& curve, int n)
{
    const auto limits = Tarvo7ToneJumpTable::DefaultDifferential();
    for (int i = 2; i < n; ++i) {
        const double d1 = curve[i] - curve[i - 1];
        const double d2 = (curve[i] - 2 * curve[i - 1]) + curve[i - 2];
        if (d1 < limits[0] || d1 > limits[1] || d2 < limits[2] || d2 > limits[3]) return i;
    }
    return n;
}

// Head 0 prints one (dot, nozzle) of wave 0 with `factor` per tone level,
// everything else as the base rows.
Simulation::ChartPrinter::ToneResponse HeadZeroDiffers(int dot, int nozzle,
                                                       std::array<double, 7> factor)
{
    return BaseResponse([=](const Simulation::PatchKind& k, int level) {
        return k.head == 0 && k.wave == 0 && k.dot == dot && k.nozzle == nozzle ? factor[level]
                                                                                : 1.0;
    });
}

Record Encoded(Row curve, int startTone)
{
    Record record{};
    return HeadCorrectionCoding::Encode(record, curve, startTone,
                                        Tarvo7ToneJumpTable::DefaultDifferential());
}

TEST(Tarvo7ModelCalculation, PrinterOfTheBaseRowsGives128AndIdentityRecords)
{
    const auto run = RunModel(BaseResponse(), {7, 7});

    // Every patch measures as the base row's value at its tone.
    const auto base = Tarvo7BaseReflectionRateData::DefaultReflectionRate();
    for (const auto& p : run.patches) {
        const double expected =
            base[Tarvo7BaseReflectionRateData::RowIndex(p.wave, p.dot, p.nozzle)]
                [ModelTest::LevelOfDuty(p.duty)];
        EXPECT_NEAR(p.reflectionRate, expected, 1e-5 * expected);
    }

    const auto cid = run.calculator->GetCID();
    for (int r = 0; r < 216; ++r) {
        const int slot = SlotOfRow(r);
        if (slot == 4) {
            EXPECT_EQ(cid[r], 0) << r;
        } else if (slot != 2) {
            EXPECT_EQ(cid[r], 128) << r;
        }
    }
    // Heads 0 and 1 print as head 2 and have the same FID: no correction.
    for (const auto& record : run.calculator->HeadCorrectionRecords()) EXPECT_EQ(record, Record{});
}

TEST(Tarvo7ModelCalculation, EachHeadsFidEntersOnlyItsEstimatedRows)
{
    const auto run = RunModel(BaseResponse(), {-20, 40});
    const auto& records = run.calculator->HeadCorrectionRecords();
    for (int i = 0; i < 144; ++i) {
        if (SlotOfRow(i) == 2) {
            EXPECT_NE(records[i], Record{}) << i;
        } else {
            EXPECT_EQ(records[i], Record{}) << i;
        }
    }
    // Head 0 is estimated lower than head 2, head 1 higher, for a nozzle
    // whose coefficients rise with the FID.
    EXPECT_LT(run.levels[24 + 0][3], run.levels[168 + 0][3]);
    EXPECT_GT(run.levels[96 + 0][3], run.levels[168 + 0][3]);
}

TEST(Tarvo7ModelCalculation, DarkerHeadGivesCidBelow128)
{
    const auto run = RunModel(BaseResponse([](const Simulation::PatchKind& k, int level) {
                                  return k.head == 0 && level > 0 ? 0.9 : 1.0;
                              }),
                              {7, 7});
    const auto cid = run.calculator->GetCID();
    for (int r = 0; r < 216; ++r) {
        const int slot = SlotOfRow(r);
        if (slot == 4) continue;
        if (HeadOfRow(r) == 0) {
            EXPECT_LT(cid[r], 128) << r;
        } else if (slot != 2) {
            EXPECT_EQ(cid[r], 128) << r;
        }
    }
    const auto& records = run.calculator->HeadCorrectionRecords();
    for (int i = 0; i < 72; ++i) {
        if (SlotOfRow(i) != 4) {
            EXPECT_NE(records[i], Record{}) << i;
        }
    }
    for (int i = 72; i < 144; ++i) EXPECT_EQ(records[i], Record{}) << i;
}

TEST(Tarvo7ModelCalculation, ToneJumpInAnEstimatedCurveIsRebuiltFromTheJump)
{
    // Head 0 prints nozzle 4 dot 1 lighter at tone 126: the estimated dot-2
    // curve of that nozzle (start tone 109) jumps below the start tone.
    const int nozzle = 4;
    const auto run = RunModel(HeadZeroDiffers(1, nozzle, {1, 1, 1, 1.3, 1, 1, 1}), {10, 10});
    const auto curve = HeadCurve(run, 0, 2, nozzle);
    const int jump = FirstToneJump(curve, 109);
    ASSERT_GT(jump, 58);
    ASSERT_LT(jump, 109);

    auto rebuilt = curve;
    ColorCalibration::ModifyTable(rebuilt, jump);
    const auto& record = run.calculator->HeadCorrectionRecords()[12 * 2 + nozzle];
    EXPECT_EQ(record, Encoded(rebuilt, -1));
    EXPECT_NE(record, Encoded(curve, -1));
    auto fromStart = curve;
    ColorCalibration::ModifyTable(fromStart, 109);
    EXPECT_NE(record, Encoded(fromStart, -1));

    // The measured dot-1 curve bends as well but is never tested.
    EXPECT_EQ(run.calculator->HeadCorrectionRecords()[12 * 1 + nozzle],
              Encoded(HeadCurve(run, 0, 1, nozzle), -1));
    EXPECT_LT(FirstToneJump(HeadCurve(run, 0, 1, nozzle), 256), 256);
}

TEST(Tarvo7ModelCalculation, ToneJumpAtTone58OrBelowEndsTheCalculation)
{
    // Head 0 prints nozzle 6 dot 1 darker at tone 42; the estimated curve
    // (start tone 70) jumps early.
    const int nozzle = 6;
    const auto response = HeadZeroDiffers(1, nozzle, {1, 1.2, 1, 1, 1, 1, 1});
    const auto run = RunModel(response, {10, 10}, false);
    ASSERT_LE(FirstToneJump(HeadCurve(run, 0, 2, nozzle), 70), 58);
    ModelTest::ExpectError(
        [&] {
            RunModel(response, {10, 10});
        },
        {3, "CalibrationNativeLib::ColorCalibration::ModifyTable", 0, "Internal error."});
}

} // namespace
