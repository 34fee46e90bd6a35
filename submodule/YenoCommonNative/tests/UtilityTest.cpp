#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TestSupport/TimeScopes.h"
#include "YenoCommonNative/Utility.h"

using YenoCommonNative::Utility;

namespace {

TEST(Utility, DivisorsAndMultiples)
{
    struct Case
    {
        int a;
        int b;
        int gcd;
        int lcm;
    };
    const Case cases[] = {
        {12, -18, 6, -36}, {0, 5, -1, 0},       {5, 0, -1, 0},      {4, 6, 2, 12},
        {-4, 6, 2, -12},   {-4, -6, 2, 12},     {7, 13, 1, 91},     {INT_MIN, 6, 2, 0},
        {INT_MIN, INT_MIN, INT_MIN, 0},
        // The product wraps at 32 bits before the division, as the system's
        // arithmetic does: 65536 x 65536 is 0, 100000 x 30000 is -1294967296.
        {65536, 65536, 65536, 0}, {100000, 30000, 10000, -129496},
        {INT_MAX, 2, 1, -2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utility::GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(Utility::LCM(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
}

TEST(Utility, MillimetresToDots)
{
    EXPECT_EQ(Utility::MmToDots(360, 25.4), 360);
    EXPECT_EQ(Utility::MmToDots(720, 1.0), 28);
    EXPECT_EQ(Utility::MmToDots(360, 0.0), 0);
    EXPECT_EQ(Utility::MmToDots(360, 2.0), 28);
    EXPECT_EQ(Utility::MmToDots(254, 0.05), 1); // exactly half a dot rounds up
}

TEST(Utility, LabToRGB)
{
    struct Case
    {
        double L, a, b;
        unsigned red, green, blue;
    };
    const Case cases[] = {
        {100, 0, 0, 255, 254, 255},
        {50, 0, 0, 118, 118, 118},
        {0, 0, 0, 0, 0, 0},
        {50, 120, 0, 255, 0, 125},
        {1, 0, 0, 3, 3, 3}, // below the companding knee: the linear branches
    };
    std::vector<float> lab;
    std::vector<COLORREF> expected;
    for (const auto& c : cases) {
        const COLORREF colour = c.red | c.green << 8 | c.blue << 16;
        EXPECT_EQ(Utility::LabToRGB(c.L, c.a, c.b), colour) << c.L << " " << c.a << " " << c.b;
        lab.insert(lab.end(), {static_cast<float>(c.L), static_cast<float>(c.a),
                               static_cast<float>(c.b)});
        expected.push_back(colour);
    }
    EXPECT_EQ(Utility::LabToRGB(lab), expected);
    lab.push_back(50);
    lab.push_back(0);
    EXPECT_EQ(Utility::LabToRGB(lab), expected); // the partial triple is ignored
    EXPECT_TRUE(Utility::LabToRGB(std::vector<float>{1, 2}).empty());
}

TEST(Utility, HexText)
{
    auto text = [](const auto& digits) { return std::string(digits.begin(), digits.end()); };
    static_assert(sizeof(Utility::ToHexString(std::uint32_t{0})) == 8);
    EXPECT_EQ(text(Utility::ToHexString(std::uint32_t{0x1400})), "00001400");
    EXPECT_EQ(text(Utility::ToHexString(std::uint32_t{0xDEADBEEF})), "DEADBEEF");
    EXPECT_EQ(text(Utility::ToHexString(std::uint16_t{0xABC})), "0ABC");
    EXPECT_EQ(text(Utility::ToHexString(std::uint8_t{5})), "05");
    EXPECT_EQ(text(Utility::ToHexString(std::uint8_t{0xFF})), "FF");
}

TEST(Utility, CurrentTimesAndAddedMinutes)
{
    TestSupport::ScopedTimeZone zone("UTC+3"); // POSIX sign: three hours behind UTC
    SYSTEMTIME now{};
    now.wYear = 2022;
    now.wMonth = 1;
    now.wDay = 1;
    now.wHour = 1;
    TestSupport::FixedClock clock(now);
    const SYSTEMTIME utc = Utility::SystemTime();
    EXPECT_EQ(utc.wYear, 2022);
    EXPECT_EQ(utc.wHour, 1);
    EXPECT_EQ(utc.wDayOfWeek, 6);
    const SYSTEMTIME local = Utility::LocalTime();
    EXPECT_EQ(local.wYear, 2021);
    EXPECT_EQ(local.wDay, 31);
    EXPECT_EQ(local.wHour, 22);

    const SYSTEMTIME later = Utility::AddMinutes(utc, 60 * 24 * 59);
    EXPECT_EQ(later.wMonth, 3);
    EXPECT_EQ(later.wDay, 1);
    EXPECT_EQ(later.wHour, 1);
    const SYSTEMTIME earlier = Utility::AddMinutes(utc, -61);
    EXPECT_EQ(earlier.wYear, 2021);
    EXPECT_EQ(earlier.wHour, 23);
    EXPECT_EQ(earlier.wMinute, 59);
}

} // namespace
