#include <gtest/gtest.h>

#include <cmath>

#include "CalibrationNativeLib/ColorCalibration.h"
#include "HeadCorrectionCoding.h"
#include "ModelTestSupport.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "TestSupport/PlatformScopes.h"

using namespace Tarvo7CalibrationNativeLib;
using Record = Tarvo7CidCalculator::Record;
using Row = Tarvo7CidCalculator::Row;

namespace {

// Each head's rows equal to the base rows of their wave, dot and nozzle;
// the rows of slot 4 are left as zeros, as the estimation leaves them.
std::vector<Row> MeasuredAsBase()
{
    const Tarvo7BaseReflectionRateData base;
    std::vector<Row> measured(216, Row{});
    for (int head = 0; head < 3; ++head)
        for (int s : {0, 1, 2, 3, 5})
            for (int n = 0; n < 12; ++n) {
                const int wave = s < 3 ? 0 : 4;
                measured[Tarvo7ModelDimensions::MeasuredRow(head, wave, s % 3, n)] =
                    base.ReflectionRate(wave, s % 3, n);
            }
    return measured;
}

Tarvo7CidCalculator Calculator(const std::vector<Row>& measured)
{
    return Tarvo7CidCalculator(measured, Tarvo7BaseReflectionRateData().ReflectionRates(),
                               Tarvo7CidCalcRange(), Tarvo7ToneJumpTable());
}

Record Bytes(std::initializer_list<int> leading)
{
    Record r{};
    int k = 0;
    for (int v : leading) r[k++] = static_cast<std::int8_t>(v);
    return r;
}

// What a reader of the record rebuilds: the value at each knot, in
// sixteenths of a tone.
std::array<long, 65> Decode(const Record& record)
{
    std::array<long, 65> value{};
    value[1] = 64 + record[1];
    double slope = value[1] / 4.0;
    for (int k = 2; k < 65; ++k) {
        const int step = HeadCorrectionCoding::Knot(k) - HeadCorrectionCoding::Knot(k - 1);
        slope += record[k] / 8.0;
        value[k] = value[k - 1] + static_cast<long>(std::trunc(step * slope));
    }
    return value;
}

const HeadCorrectionCoding::Limits defaultLimits = Tarvo7ToneJumpTable::DefaultDifferential();

Record Encode(HeadCorrectionCoding::Curve curve, int startTone = -1)
{
    Record record;
    record.fill(99); // every byte is written
    return HeadCorrectionCoding::Encode(record, curve, startTone, defaultLimits);
}

template <typename F> HeadCorrectionCoding::Curve CurveOf(F f)
{
    HeadCorrectionCoding::Curve curve{};
    for (int t = 0; t < 256; ++t) curve[t] = f(t);
    return curve;
}

TEST(Tarvo7CidCalculator, MeasuredEqualToBaseGives128AndIdentityRecords)
{
    const auto calculator = Calculator(MeasuredAsBase());
    const auto cid = calculator.GetCID();
    ASSERT_EQ(cid.size(), 216u);
    for (int r = 0; r < 216; ++r) {
        const int slot = (r / 12) % 6;
        EXPECT_EQ(cid[r], slot == 4 ? 0 : 128) << "row " << r;
    }
    for (const auto& record : calculator.HeadCorrectionRecords()) EXPECT_EQ(record, Record{});
    EXPECT_EQ(calculator.GetHeadCorrection(), std::vector<std::uint8_t>(9360, 0));
}

TEST(Tarvo7CidCalculator, FitRunsOverTheRangeOfTheRow)
{
    // Darker from tone 100 on: nozzle 9 at wave 0 dot 0 fits tones 0..42
    // only and, with the 41-tone smoothing, does not see it; nozzle 0 fits
    // every tone and does.
    auto measured = MeasuredAsBase();
    for (int n : {0, 9}) {
        auto& row = measured[n];
        for (int t = 100; t < 256; ++t) row[t] *= 0.8;
    }
    auto calculator = Calculator(measured);
    EXPECT_EQ(calculator.GetCID()[9], 128);
    EXPECT_LT(calculator.GetCID()[0], 128);

    const Tarvo7BaseReflectionRateData base;
    EXPECT_EQ(Tarvo7CidCalculator::CalculateCID(base.ReflectionRate(0, 0, 9), measured[9], 43),
              128);
    EXPECT_LT(Tarvo7CidCalculator::CalculateCID(base.ReflectionRate(0, 0, 9), measured[9], 256),
              128);
    EXPECT_EQ(calculator.CalculateCID(0, 0, 0, 0), calculator.GetCID()[0]);
}

TEST(Tarvo7CidCalculator, RefusesWaveFourDotOneAndRowsOfOtherCounts)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    auto calculator = Calculator(MeasuredAsBase());
    ModelTest::ExpectError(
        [&] { calculator.CalculateCID(0, 4, 1, 0); },
        {2, "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::ReflectionRate", 153,
         ModelTest::Ansi(
             "指定された波形はTarvo7BaseReflectionRateDataの基準反射率には存在しません")});

    auto fewer = MeasuredAsBase();
    fewer.pop_back();
    ModelTest::ExpectError([&] { Calculator(fewer); },
                           ModelTest::InternalError("Tarvo7CidCalculator::Tarvo7CidCalculator"));
    auto base = Tarvo7BaseReflectionRateData().ReflectionRates();
    base.pop_back();
    ModelTest::ExpectError(
        [&] {
            Tarvo7CidCalculator(MeasuredAsBase(), base, Tarvo7CidCalcRange(),
                                Tarvo7ToneJumpTable());
        },
        ModelTest::InternalError("Tarvo7CidCalculator::Tarvo7CidCalculator"));
}

// Selectors outside the model would read past the measured rows and write
// past the CID values or the 144 records; they are refused before anything
// is stored.
TEST(Tarvo7CidCalculator, RefusesSelectorsOutsideTheModelBeforeStoringAnything)
{
    TestSupport::ScopedAnsiCodePage codePage(932);
    auto calculator = Calculator(MeasuredAsBase());
    const auto cid = calculator.GetCID();
    const auto records = calculator.HeadCorrectionRecords();

    struct Selector
    {
        int head, wave, dot, nozzle;
    };
    for (const Selector s :
         {Selector{3, 0, 0, 0}, Selector{-1, 0, 0, 0}, Selector{1000, 4, 2, 11}}) {
        ModelTest::ExpectError([&] { calculator.CalculateCID(s.head, s.wave, s.dot, s.nozzle); },
                               ModelTest::InternalError("Tarvo7CidCalculator::CalculateCID"));
    }
    const ModelTest::ExpectedError noBaseRow{
        2, "Tarvo7CalibrationNativeLib::Tarvo7BaseReflectionRateData::ReflectionRate", 0,
        ModelTest::Ansi(
            "指定された波形はTarvo7BaseReflectionRateDataの基準反射率には存在しません")};
    for (const Selector s : {Selector{0, 0, 3, 0}, Selector{2, 4, 2, 12}, Selector{0, 0, 0, -1}}) {
        ModelTest::ExpectError([&] { calculator.CalculateCID(s.head, s.wave, s.dot, s.nozzle); },
                               noBaseRow);
    }
    for (const Selector s : {Selector{2, 0, 0, 0}, Selector{-1, 0, 0, 0}, Selector{0, 4, 3, 0},
                             Selector{1, 0, -1, 0}, Selector{0, 0, 0, 12}}) {
        ModelTest::ExpectError(
            [&] { calculator.CreateHeadCorrection(s.head, s.wave, s.dot, s.nozzle, -1); },
            ModelTest::InternalError("Tarvo7CidCalculator::CreateHeadCorrection"));
    }
    EXPECT_EQ(calculator.GetCID(), cid);
    EXPECT_EQ(calculator.HeadCorrectionRecords(), records);
}

TEST(HeadCorrectionCoding, CodesCurvesAsTheReaderRebuildsThem)
{
    struct Case
    {
        const char* what;
        HeadCorrectionCoding::Curve curve;
        Record expected;
    };
    auto raised = CurveOf([](int t) { return double(t); });
    raised[4] = 250.0 / 16;
    const Case cases[] = {
        {"identity", CurveOf([](int t) { return double(t); }), Record{}},
        {"one tone up", CurveOf([](int t) { return t + 1.0; }), Bytes({0, 16, -32})},
        {"half", CurveOf([](int t) { return t / 2.0; }), Bytes({0, -32})},
        // 186 wraps to -70; the clamped slope changes bring the curve back
        // onto the identity by tone 24.
        {"F[4] = 250", raised, Bytes({0, -70, 127, 127, -74, -40})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto record = Encode(c.curve);
        EXPECT_EQ(record, c.expected);
    }
    const auto back = Decode(Encode(raised));
    EXPECT_EQ(back[1], -6);
    EXPECT_EQ(back[6], 16 * 24);

    // A smooth curve comes back within a sixteenth at every knot.
    const auto curve = CurveOf([](int t) { return 255.0 * std::pow(t / 255.0, 0.8); });
    const auto decoded = Decode(Encode(curve));
    for (int k = 1; k < 65; ++k) {
        EXPECT_NEAR(decoded[k], std::trunc(curve[HeadCorrectionCoding::Knot(k)] * 16 + 0.5), 1.0)
            << k;
    }
}

TEST(HeadCorrectionCoding, RebuildsFromTheFirstToneJumpBelowTheStartTone)
{
    // A gently bent curve that rises by 3 between tones 99 and 100.
    const auto jump = CurveOf([](int t) { return t + 0.002 * t * t + (t >= 100 ? 2.0 : 0.0); });
    auto rebuiltAt = [&](int tone) {
        auto curve = jump;
        CalibrationNativeLib::ColorCalibration::ModifyTable(curve, tone);
        return Encode(curve);
    };
    EXPECT_EQ(Encode(jump, 109), rebuiltAt(100));
    // The test stops at tone 69: no jump found, rebuilt from the start tone.
    EXPECT_EQ(Encode(jump, 70), rebuiltAt(70));
    EXPECT_NE(rebuiltAt(70), rebuiltAt(100));
    EXPECT_NE(Encode(jump, -1), rebuiltAt(100));
    EXPECT_EQ(Encode(jump, 0), Encode(jump, -1)); // 0 switches the test off
    // Start tones 1 and 2 rebuild from themselves, which the tail fit refuses.
    for (int start : {1, 2, 58}) {
        ModelTest::ExpectError(
            [&] { Encode(jump, start); },
            {3, "CalibrationNativeLib::ColorCalibration::ModifyTable", 0, "Internal error."});
    }

    // A jump at tone 40 ends the coding; so does a start tone beyond the table.
    const auto early = CurveOf([](int t) { return t + (t >= 40 ? 2.0 : 0.0); });
    ModelTest::ExpectError(
        [&] { Encode(early, 109); },
        {3, "CalibrationNativeLib::ColorCalibration::ModifyTable", 0, "Internal error."});
    ModelTest::ExpectError([&] { Encode(jump, 256); },
                           ModelTest::InternalError("Tarvo7CidCalculator::CreateHeadCorrection"));
    EXPECT_NO_THROW(Encode(jump, 255));
}

TEST(Tarvo7CidCalculator, RecordsFollowTheCalculatorAndPrinterOrders)
{
    // Head 0 prints nozzle 5 of slot 0 a little darker: only record 5
    // changes, and the printer's table puts it first.
    auto measured = MeasuredAsBase();
    for (int t = 1; t < 256; ++t) measured[5][t] *= 0.97;
    // Head 1, slot 1, nozzle 0 (record 84) likewise.
    for (int t = 1; t < 256; ++t) measured[84][t] *= 0.97;
    const auto calculator = Calculator(measured);
    const auto& records = calculator.HeadCorrectionRecords();
    for (int i = 0; i < 144; ++i) {
        if (i == 5 || i == 84) {
            EXPECT_NE(records[i], Record{}) << i;
        } else {
            EXPECT_EQ(records[i], Record{}) << i;
        }
    }
    const auto table = calculator.GetHeadCorrection();
    ASSERT_EQ(table.size(), 9360u);
    auto printerRecord = [&](int index) {
        Record r;
        for (int b = 0; b < 65; ++b) r[b] = static_cast<std::int8_t>(table[65 * index + b]);
        return r;
    };
    EXPECT_EQ(printerRecord(0), records[5]);
    EXPECT_EQ(printerRecord(72 + 6 * 5 + 1), records[84]);

    // The record form gives the same bytes from the rows.
    Record again;
    calculator.CreateHeadCorrection(again, measured[144 + 5], measured[5], -1);
    EXPECT_EQ(again, records[5]);
}

} // namespace
