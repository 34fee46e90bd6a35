/*
 * Checks the curve that turns seven measured levels into a value for each of 256 tones, and the
 * file reader that supplies those levels. The interpolation is tested first by itself, for its
 * sign rule, its choice of interval and its refusals. Expanded rows are then tested for shape,
 * such as staying between neighbouring levels, and for exact bits. The file cases at the end go
 * through the same expansion.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "CalibrationNativeLib/PchipInterpolation.h"
#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationTestSupport.h"

using namespace CalibrationNativeLib;
using CalibrationTest::BitHash;
using CalibrationTest::ExpectCalibrationError;
using CalibrationTest::Expected;

namespace {

using Row = std::array<double, 7>;

TEST(PchipInterpolation, ProductSign)
{
    const double big = 1e200;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        double a, b;
        int sign;
    };
    // The sign is that of the computed product, with its overflow and underflow. 1e200 * 1e200
    // becomes infinity and still counts as positive, while a NaN yields 0 and not an error.
    const Case cases[] = {
        {2, 3, 1},     {-2, 3, -1},     {-2, -3, 1},
        {0, 5, 0},     {-0.0, 5, 0},    {1e-200, 1e-200, 0}, // the product underflows to 0
        {big, big, 1}, {-big, big, -1}, {nan, 1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PchipInterpolation::ProductSign(c.a, c.b), c.sign) << c.a << " " << c.b;
}

TEST(PchipInterpolation, IntervalsAndKnots)
{
    const auto& x = ReflectionRateData::ToneLevel;
    const double y[7] = {0, 1, 2, 3, 4, 5, 6};
    const PchipInterpolation curve(x, y, 7);
    struct Case
    {
        double t;
        int interval;
    };
    // A knot belongs to the interval that ends there: 84 is in interval 1 and 84.5 in interval 2.
    // Values outside the knots use the first or the last interval, so -5 gives 0 and 300 gives 5.
    const Case cases[] = {{-5, 0},   {0, 0},   {42, 0},  {43, 1},  {84, 1},
                          {84.5, 2}, {212, 4}, {213, 5}, {255, 5}, {300, 5}};
    for (const auto& c : cases) EXPECT_EQ(curve.FindInterval(c.t), c.interval) << c.t;

    // Two knots: the straight line, also beyond its ends.
    const int x2[2] = {10, 20};
    const double y2[2] = {1, 3};
    const PchipInterpolation line(x2, y2, 2);
    EXPECT_DOUBLE_EQ(line(15), 2.0);
    // Five past the last knot continues the slope of 0.2 per unit: 3 + 5 * 0.2 = 4.
    EXPECT_DOUBLE_EQ(line(25), 4.0);

    ExpectCalibrationError([&] { PchipInterpolation(x2, y2, 1); }, 3,
                           "CalibrationNativeLib::PchipInterpolation::PchipInterpolation",
                           "Internal error.");
    // An object made without knots can exist; it fails when it is evaluated.
    ExpectCalibrationError([] { PchipInterpolation()(1.0); }, 3,
                           "CalibrationNativeLib::PchipInterpolation::operator ()",
                           "Internal error.");
}

TEST(ReflectionRateData, ExpandRowShapes)
{
    const Row flat{0.4, 0.4, 0.4, 0.4, 0.4, 0.4, 0.4};
    // Equal levels must come back without any rounding error, hence the exact comparison.
    for (const double v : ReflectionRateData::ExpandRow(flat)) EXPECT_EQ(v, 0.4);

    // Proportional to the tone: the straight line.
    Row linear;
    for (int i = 0; i < 7; ++i) linear[i] = ReflectionRateData::ToneLevel[i] / 255.0;
    const auto line = ReflectionRateData::ExpandRow(linear);
    for (int t = 0; t < 256; ++t) EXPECT_NEAR(line[t], t / 255.0, 1e-14) << t;

    // Falling: never rises, stays between the levels, and meets them.
    const Row falling{1.0, 0.82, 0.61, 0.45, 0.33, 0.27, 0.25};
    const auto down = ReflectionRateData::ExpandRow(falling);
    EXPECT_EQ(down[0], 1.0);
    // Levels that only fall must not produce a rise between them, not even in the last bit, so
    // this check has no tolerance.
    for (int t = 1; t < 256; ++t) EXPECT_LE(down[t], down[t - 1]) << t;
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(down[ReflectionRateData::ToneLevel[i]], falling[i], 1e-15);
    // Each tone is held between the two levels around it. This is stricter than the overall range
    // and catches a curve that swings past a level inside one interval.
    for (int i = 0; i + 1 < 7; ++i) {
        for (int t = ReflectionRateData::ToneLevel[i]; t <= ReflectionRateData::ToneLevel[i + 1];
             ++t) {
            EXPECT_LE(down[t], falling[i] + 1e-15);
            EXPECT_GE(down[t], falling[i + 1] - 1e-15);
        }
    }

    // A peak at tone 126: slope 0 there, nothing above it.
    const Row peak{0.1, 0.3, 0.6, 0.9, 0.5, 0.3, 0.2};
    const auto hill = ReflectionRateData::ExpandRow(peak);
    // The maximum over all 256 tones must be the level itself; a curve passing through the peak
    // with a slope would go above 0.9 beside it.
    EXPECT_DOUBLE_EQ(*std::max_element(hill.begin(), hill.end()), 0.9);
    EXPECT_DOUBLE_EQ(hill[126], 0.9);
}

// Values worked out independently from the formulas, in their order of
// operations: the expansion must match them to the last bit.
TEST(ReflectionRateData, ExpansionMatchesTheReferenceBitForBit)
{
    const Row falling{1.0, 0.82, 0.61, 0.45, 0.33, 0.27, 0.25};
    // This row rises, falls, stays flat, rises twice and falls again, so it covers turning points
    // and a zero slope, which the falling row lacks.
    const Row turning{0.2, 0.5, 0.4, 0.4, 0.7, 0.9, 0.3};
    const ReflectionRateData data(std::vector<Row>{falling, turning});
    ASSERT_EQ(data.reflectionRate_.size(), 2u);
    const auto& a = data.reflectionRate_[0];
    const auto& b = data.reflectionRate_[1];
    // Hexadecimal literals write the double exactly, with no decimal rounding. The single tones
    // help to locate a difference that the hashes below can only report.
    EXPECT_EQ(a[1], 0x1.fdfbe043c373ap-1);
    EXPECT_EQ(a[100], 0x1.165d2d1552751p-1);
    EXPECT_EQ(a[254], 0x1.00043866587c7p-2);
    EXPECT_EQ(b[43], 0x1.ffd4201677d37p-2);
    EXPECT_EQ(b[200], 0x1.c039c1dca7fb4p-1);
    EXPECT_EQ(BitHash(a), 0xaa1da29f2257f275ull);
    EXPECT_EQ(BitHash(b), 0xabfc5eaed745c173ull);
    // No rows in, no rows out.
    EXPECT_TRUE(ReflectionRateData::ExpandTo256({}).empty());
}

using ReflectionRateFile = CalibrationTest::TableFileTest;

TEST_F(ReflectionRateFile, RowsOfSevenValues)
{
    // The comment line makes no row, so three remain. The last one writes 0.1 in different forms,
    // with either case of the exponent, without a leading zero and with a plus sign.
    const std::wstring path = Write("rows.txt", "1,0.82,0.61,0.45,0.33,0.27,0.25\n"
                                                "; second\n"
                                                "0.2, 0.5, 0.4, 0.4, 0.7, 0.9, 0.3\n"
                                                "1e-1,1E-1,.1,0.1,0.1,0.1,+0.1\n");
    const ReflectionRateData data(path);
    ASSERT_EQ(data.reflectionRate_.size(), 3u);
    EXPECT_EQ(data.reflectionRate_[0],
              ReflectionRateData::ExpandRow({1, 0.82, 0.61, 0.45, 0.33, 0.27, 0.25}));
    // Seven equal levels expand to a flat row, so a tone between the levels also holds exactly
    // 0.1.
    EXPECT_EQ(data.reflectionRate_[2][77], 0.1);
    // The static reader returns the seven values as they stand in the file; the expansion to 256
    // tones belongs to the constructor.
    EXPECT_EQ(ReflectionRateData::ReadReflectionRateFile(path)[1][6], 0.3);

    const char* const function = "CalibrationNativeLib::ReflectionRateData::ReadReflectionRateFile";
    // One value too few and one too many. The valid line before them shows that the count is
    // checked beyond the first row.
    for (const std::string line : {"1,2,3,4,5,6", "1,2,3,4,5,6,7,8"}) {
        const std::wstring bad = Write("bad.txt", "1,2,3,4,5,6,7\n" + line + "\n");
        ExpectCalibrationError([&] { ReflectionRateData{bad}; }, 2, function,
                               Expected("ReflectionRateDataのファイル(" + PathOf("bad.txt") +
                                        ")の階調数が正しくありません"));
    }
}

} // namespace
