/*
 * Checks the arithmetic of tone correction on 256-entry tables: weighting spectra, inverting a
 * measured curve, smoothing it, rebuilding its upper part and coding its slope as a number. Small
 * shapes such as lines, spikes and steps make the expected values easy to work out by hand. One
 * chained case then runs the steps in sequence and compares bit patterns, so a change in the order
 * of floating-point operations shows up. The averaging, regression and interpolation helpers are
 * tested at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CalibrationNativeLib/ColorCalibration.h"
#include "CalibrationNativeLib/LinerInterporation.h"
#include "CalibrationNativeLib/LinerRegression.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/RunningAverage.h"
#include "CalibrationTestSupport.h"

using namespace CalibrationNativeLib;
using CalibrationTest::BitHash;
using CalibrationTest::ExpectCalibrationError;
using Table = ColorCalibration::ToneTable;

namespace {

// The first two values bound the step from one tone to the next, and the last two bound the change
// between neighbouring steps.
const ColorCalibration::ToneJumpLimits DefaultLimits{0.0, 1.6, -0.08, 0.08};

Table Identity(double slope = 1.0)
{
    Table t;
    for (int i = 0; i < 256; ++i) t[i] = slope * i;
    return t;
}

// Strictly falling, as a measured reflectance curve is.
Table Falling()
{
    Table t;
    for (int i = 0; i < 256; ++i) t[i] = 1.0 - i / 300.0 - (i * i) / 400000.0;
    return t;
}

// These failures share code 3 and one fixed text, so the function name is what tells them apart.
void ExpectInternalError(const std::function<void()>& call, const char* function)
{
    ExpectCalibrationError(call, 3, function, "Internal error.");
}

TEST(ColorCalibration, ReflectionRateIsTheWeightedSumOfRatios)
{
    ColorCalibration::Spectrum sample, reference, weight;
    for (int i = 0; i < 36; ++i) {
        sample[i] = 0.5;
        reference[i] = 2.0;
        weight[i] = i;
    }
    // Each ratio is 0.5 / 2.0 = 0.25 and the weights 0..35 add up to 630, giving 157.5. All these
    // numbers are exact in binary, so no tolerance is needed.
    EXPECT_EQ(ColorCalibration::CalculateReflectionRate(sample, reference, weight), 630 * 0.25);
}

TEST(ColorCalibration, SmoothTable)
{
    Table out;
    const Table line = Identity(0.5);
    ColorCalibration::SmoothTable(out, line);
    // A window that reaches equally far to both sides leaves a straight line as it is, apart from
    // rounding.
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(out[i], line[i], 1e-12) << i;

    Table spike{};
    // The full window spans 41 tones, 20 on each side. A spike of 41 therefore averages to 1
    // wherever the window reaches tone 128, which is from 108 to 148, and to 0 elsewhere.
    spike[128] = 41.0;
    ColorCalibration::SmoothTable(out, spike);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(out[i], (i >= 108 && i <= 148) ? 1.0 : 0.0) << i;

    // The window narrows towards the ends: tone 1 averages tones 0..2.
    Table ends = Identity();
    ends[0] = 9.0;
    ends[255] = -9.0;
    ColorCalibration::SmoothTable(out, ends);
    // At both ends the window has shrunk to the tone itself, so the end values pass through
    // unchanged.
    EXPECT_EQ(out[0], 9.0);
    EXPECT_EQ(out[255], -9.0);
    EXPECT_EQ(out[1], (9.0 + 1.0 + 2.0) / 3.0);

    // Onto itself: the same as into another table.
    Table self = Falling();
    ColorCalibration::SmoothTable(out, self);
    // Input and output are the same table here. If smoothed tones were read back as input for the
    // next windows, the result would differ from the one above.
    ColorCalibration::SmoothTable(self, self);
    EXPECT_EQ(self, out);
}

TEST(ColorCalibration, CorrectionTableInvertsTheMeasuredCurve)
{
    const Table measured = Falling();
    Table out;
    ColorCalibration::CalculateCorrectionTable(out, measured, measured);
    EXPECT_EQ(out[0], 0.0);
    // Correcting a curve towards itself has to give each tone back.
    for (int k = 1; k < 256; ++k) EXPECT_NEAR(out[k], k, 1e-9) << k;

    // Beyond the measured range: extrapolated from the slope of tones 242..255.
    Table target = measured;
    const double slope = (measured[255] - measured[242]) / 13.0;
    // Two tones' worth of slope past the end value lands at 255 + 2 = 257, so results may exceed
    // the table's tone range.
    target[200] = measured[255] + 2.0 * slope;
    target[201] = measured[0] + 1.0; // no interval holds it
    target[202] = measured[100];     // earlier intervals are gone by now
    ColorCalibration::CalculateCorrectionTable(out, target, measured);
    EXPECT_NEAR(out[199], 199.0, 1e-9);
    EXPECT_NEAR(out[200], 257.0, 1e-9);
    // The same straight line solved for the tone: 13 tones correspond to the difference between
    // measured[255] and measured[242].
    const auto fromEnd = [&](double v) {
        return 255.0 + 13.0 * (v - measured[255]) / (measured[255] - measured[242]);
    };
    EXPECT_NEAR(out[201], fromEnd(target[201]), 1e-9);
    // The search moves forward only and does not start over for each tone. Tones 200 and 201 have
    // already run it to the end, so a value that plainly occurs at tone 100 is extrapolated too.
    EXPECT_NEAR(out[202], fromEnd(target[202]), 1e-9); // not 100
    EXPECT_NEAR(out[255], 255.0, 1e-9);                // the last interval is still searched

    // A value equal to measured[j] gives exactly j.
    target = measured;
    ColorCalibration::CalculateCorrectionTable(out, target, measured);
    EXPECT_EQ(out[37], 37.0);
}

TEST(ColorCalibration, ModifyTableFitsTheTonesBeforeTheStart)
{
    // Already straight: unchanged.
    Table line = Identity(0.7);
    ColorCalibration::ModifyTable(line, 120);
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(line[i], 0.7 * i, 1e-10) << i;

    // n = 59 fits tones 0..58: a bent table comes out as the line through them.
    Table bent = Identity();
    // The values from tone 59 on are three times too steep. They must not influence the fit, and
    // the rebuild replaces them.
    for (int i = 59; i < 256; ++i) bent[i] = 3.0 * i;
    const Table before = bent;
    ColorCalibration::ModifyTable(bent, 59);
    // Tones up to n-5 = 54 are not touched, hence the exact comparison. From 55 on the values are
    // computed, so they need a tolerance.
    for (int i = 0; i <= 54; ++i) EXPECT_EQ(bent[i], before[i]) << i;
    for (int i = 55; i < 256; ++i) EXPECT_NEAR(bent[i], i, 1e-9) << i;

    // The blend: table[n-5] stays, the next four move in fifths onto table[n].
    Table step = Identity();
    for (int i = 100; i < 256; ++i) step[i] = i + 50.0;
    // Tone 96 lies in the blended stretch, so this outlier must be overwritten.
    step[96] = 40.0;
    ColorCalibration::ModifyTable(step, 100);
    EXPECT_EQ(step[95], 95.0);
    // The outlier lies before the start and can pull the fitted line, so the end point of the
    // blend is taken from the result instead of assuming 100. Tone 97, for example, lies two
    // fifths of the way from 95 to this value.
    const double at100 = step[100];
    for (int i = 96; i < 100; ++i)
        EXPECT_NEAR(step[i], 95.0 + (at100 - 95.0) * (i - 95) / 5.0, 1e-9);

    // The start must lie in 59..255; 58 and 256 are the nearest values outside.
    for (const int n : {58, 0, -5, 256, 300}) {
        Table t = Identity();
        ExpectInternalError([&] { ColorCalibration::ModifyTable(t, n); },
                            "CalibrationNativeLib::ColorCalibration::ModifyTable");
        // The refusal must come before the first write, so the table is still as it was.
        EXPECT_EQ(t, Identity()) << n;
    }
}

TEST(ColorCalibration, CheckToneJumpRebuildsFromTheFirstJump)
{
    // No jump: rebuilt from n, which leaves a straight line as it was.
    Table plain = Identity();
    ColorCalibration::CheckToneJump(plain, 200, DefaultLimits);
    for (int i = 0; i < 256; ++i) EXPECT_NEAR(plain[i], i, 1e-9);

    // A rise of 2 from tone 99 to 100 is a jump at 100 (first difference 2).
    Table jump = Identity();
    for (int i = 100; i < 256; ++i) jump[i] = i + 1.0;
    Table expected = jump;
    ColorCalibration::ModifyTable(expected, 100);
    // Starts of 256 and 300 would be refused by ModifyTable, but here the jump at 100 is found
    // first and takes the place of n.
    for (const int n : {101, 200, 256, 300}) {
        Table t = jump;
        ColorCalibration::CheckToneJump(t, n, DefaultLimits);
        EXPECT_EQ(t, expected) << n;
    }
    // The test stops below n: with n = 100 the rebuild starts at n itself.
    Table t = jump;
    ColorCalibration::CheckToneJump(t, 100, DefaultLimits);
    Table atStart = jump;
    ColorCalibration::ModifyTable(atStart, 100);
    EXPECT_EQ(t, atStart);

    // A bend in the second difference counts too; values on a limit pass.
    Table bend = Identity(0.5);
    // The step grows from 0.5 to 0.58, a change of 0.08 that sits on the upper limit. It is no
    // jump, so the rebuild starts at 220.
    for (int i = 150; i < 256; ++i) bend[i] = 75.0 + (i - 150) * 0.58;
    Table bendExpected = bend;
    ColorCalibration::CheckToneJump(bend, 220, DefaultLimits);
    ColorCalibration::ModifyTable(bendExpected, 220);
    EXPECT_EQ(bend, bendExpected);
    Table bent = Identity(0.5);
    // Here the step grows from 0.5 to 0.6 and the change of 0.1 is over the limit. The rebuild
    // starts at tone 151, the corner itself, and not at 152, where the first longer step ends.
    for (int i = 151; i < 256; ++i) bent[i] = 75.5 + (i - 151) * 0.6;
    Table bentExpected = bent;
    ColorCalibration::CheckToneJump(bent, 220, DefaultLimits);
    ColorCalibration::ModifyTable(bentExpected, 151);
    EXPECT_EQ(bent, bentExpected);

    // A jump at 58 or below, or a start there, ends with "Internal error.".
    Table early = Identity();
    for (int i = 40; i < 256; ++i) early[i] = i + 5.0;
    for (const int n : {200, 58, 2, 1, -3}) {
        // Only n = 200 gets the table with the early jump at tone 40. The other starts run on a
        // straight line, where n itself is too low for the rebuild. The error names ModifyTable
        // because the refusal comes from there.
        Table u = n == 200 ? early : Identity();
        ExpectInternalError([&] { ColorCalibration::CheckToneJump(u, n, DefaultLimits); },
                            "CalibrationNativeLib::ColorCalibration::ModifyTable");
    }
}

TEST(ColorCalibration, CalculateCidCodesTheSlope)
{
    // A slope of 1 codes as 128, however many tones are used.
    for (const int n : {2, 43, 256})
        EXPECT_EQ(ColorCalibration::CalculateCID(Identity(), n), 128) << n;
    struct Case
    {
        double slope;
        int cid;
    };
    // The cases fit (slope - 0.5) * 256, rounded and held to 0..255: 0.75 gives 64, 1.49 gives
    // 253.44 and so 253, and 1.494140625 gives 254.5 and so 255.
    const Case cases[] = {{0.5, 0},    {0.75, 64}, {0.4, 0}, {1.494140625, 255},
                          {1.49, 253}, {3.0, 255}, {-2.0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ColorCalibration::CalculateCID(Identity(c.slope), 256), c.cid) << c.slope;
    // No tone or a single one determines no slope; the answer is 0 and not an error.
    EXPECT_EQ(ColorCalibration::CalculateCID(Identity(), 0), 0);
    EXPECT_EQ(ColorCalibration::CalculateCID(Identity(), 1), 0);
    for (const int n : {-1, 257}) {
        ExpectInternalError([&] { ColorCalibration::CalculateCID(Identity(), n); },
                            "CalibrationNativeLib::ColorCalibration::CalculateCID");
    }
}

// The correction chain on two expanded rows, against values worked out
// independently in the same order of operations.
TEST(ColorCalibration, ChainMatchesTheReferenceBitForBit)
{
    const auto base = ReflectionRateData::ExpandRow({1.0, 0.82, 0.61, 0.45, 0.33, 0.27, 0.25});
    const auto measured = ReflectionRateData::ExpandRow({1.0, 0.78, 0.58, 0.43, 0.31, 0.255, 0.24});
    Table correction, smoothed;
    ColorCalibration::CalculateCorrectionTable(correction, base, measured);
    ColorCalibration::SmoothTable(smoothed, correction);
    // Each stage has its own hash, so a mismatch shows at which step the results begin to differ.
    EXPECT_EQ(BitHash(correction), 0x9b303179ae46b916ull);
    EXPECT_EQ(BitHash(smoothed), 0x6a3ab8d32ad29fe1ull);
    // The same table gives 107 over 256 tones and 77 over 43, so the count decides which part of
    // the curve is coded. Both are read before ModifyTable changes the table in place.
    EXPECT_EQ(ColorCalibration::CalculateCID(smoothed, 256), 107);
    EXPECT_EQ(ColorCalibration::CalculateCID(smoothed, 43), 77);
    ColorCalibration::ModifyTable(smoothed, 100);
    EXPECT_EQ(BitHash(smoothed), 0x8224b2da58e78b9eull);
}

TEST(RunningAverage, CountsAndAverages)
{
    RunningAverage average;
    EXPECT_EQ(average.count, 0);
    EXPECT_EQ(average.average, 0.0);
    average.Add(1);
    average.Add(2);
    // Add returns the average including the new value: (1 + 2 + 6) / 3 = 3.
    EXPECT_EQ(average.Add(6), 3.0);
    EXPECT_EQ(average.count, 3);
}

TEST(LinerRegression, FitsWithAndWithoutIntercept)
{
    const int x[] = {0, 1, 2};
    const double y[] = {1, 3, 5};
    // The last argument selects a line through the origin; with false the intercept is fitted too,
    // here y = 2x + 1.
    const LinerRegression line(x, y, 3, false);
    EXPECT_EQ(line.a_, 2.0);
    EXPECT_EQ(line.b_, 1.0);
    EXPECT_EQ(line(1.0), 3.0);

    const int x0[] = {0, 1, 2, 0};
    const double y0[] = {7, 2, 4, -3}; // points at x = 0 add nothing
    // Through the origin the slope is the sum of x*y over the sum of x*x: (2 + 8) / (1 + 4) = 2.
    // The points at x = 0 add nothing to either sum.
    const LinerRegression origin(x0, y0, 4, true);
    EXPECT_EQ(origin.a_, 2.0);
    EXPECT_EQ(origin.b_, 0.0);

    LinerRegression fit(x, y, 3, false);
    ExpectInternalError(
        [&] {
            // Two x values against one y value: lists of unequal length are refused.
            fit.CalculateCoeff({1, 2}, {1});
        },
        "CalibrationNativeLib::LinerRegression::CalculateCoeff");
    ExpectInternalError([&] { fit.CalculateCoeff0({1}, {}); },
                        "CalibrationNativeLib::LinerRegression::CalculateCoeff0");
    ExpectInternalError([&] { LinerRegression(x, y, -1, true); },
                        "CalibrationNativeLib::LinerRegression::LinerRegression");
    // A count of zero is not refused like a negative one; the slope comes out as NaN, which a
    // caller has to expect.
    EXPECT_TRUE(std::isnan(LinerRegression(x, y, 0, false).a_));
}

TEST(LinerInterporation, InterpolatesAndRefusesToExtrapolate)
{
    const int x[] = {0, 5};
    const double y[] = {0, 10};
    const LinerInterporation two(x, y, 2);
    EXPECT_EQ(two(0), 0.0);
    EXPECT_EQ(two(2), 4.0);
    EXPECT_EQ(two(5), 10.0);
    // There is no tolerance at the ends: a value just below the first point is refused like one
    // well past the last.
    for (const double v : {5.5, -0.1}) {
        ExpectInternalError([&] { two(v); },
                            "CalibrationNativeLib::LinerInterporation::operator ()");
    }

    const int x3[] = {0, 1, 2};
    const double y3[] = {0, 10, 0};
    const LinerInterporation three(x3, y3, 3);
    // An inner knot belongs to the interval that starts there, so 1 gives index 1. The last knot
    // has no interval after it and stays in the one before, which keeps index + 1 inside the
    // table.
    EXPECT_EQ(three.FindIndex(0.5), 0);
    EXPECT_EQ(three.FindIndex(1), 1);
    EXPECT_EQ(three.FindIndex(2), 1);
    EXPECT_EQ(three(1), 10.0);
    EXPECT_EQ(three(2), 0.0);
    EXPECT_EQ(three(1.5), 5.0);
    ExpectInternalError([&] { LinerInterporation(x, y, 1); },
                        "CalibrationNativeLib::LinerInterporation::LinerInterporation");
}

} // namespace
