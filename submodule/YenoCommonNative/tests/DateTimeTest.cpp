#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "TestSupport/TimeScopes.h"
#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/TimeSpan.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

using YenoCommonNative::DateTime;
using YenoCommonNative::TimeSpan;
using YenoCommonNative::YenoRuntimeException;

namespace {

void ExpectDate(const DateTime& t, int year, int month, int day, int hour = 0, int minute = 0,
                int second = 0, int millisecond = 0)
{
    EXPECT_EQ(t.Year(), year);
    EXPECT_EQ(t.Month(), month);
    EXPECT_EQ(t.Day(), day);
    EXPECT_EQ(t.Hour(), hour);
    EXPECT_EQ(t.Minute(), minute);
    EXPECT_EQ(t.Second(), second);
    EXPECT_EQ(t.Millisecond(), millisecond);
}

void ExpectSpan(const TimeSpan& s, int days, int hours, int minutes, int seconds, int ms)
{
    EXPECT_EQ(s.Days(), days);
    EXPECT_EQ(s.Hours(), hours);
    EXPECT_EQ(s.Minutes(), minutes);
    EXPECT_EQ(s.Seconds(), seconds);
    EXPECT_EQ(s.Milliseconds(), ms);
}

// The code-12 failure of a date conversion, with the function it names.
void ExpectWin32Failure(const std::function<void()>& action, const std::string& function)
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected one from " << function;
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.Code(), YenoCommonNative::YENO_ERROR_WIN32);
        EXPECT_EQ(e.Function(), function);
        EXPECT_EQ(e.SystemMessage(),
                  YenoCommonNative::SystemErrorText(ERROR_INVALID_PARAMETER).Text());
        EXPECT_NE(std::string(e.what()).find(function + "("), std::string::npos) << e.what();
    }
}

TEST(DateTime, RecordAndText)
{
    static_assert(sizeof(DateTime) == 16);
    const DateTime t(2021, 3, 2, 9, 5, 7);
    EXPECT_EQ(t.ToString(), L"20210302090507");
    EXPECT_EQ(t.DayOfWeek(), 2);
    EXPECT_EQ(DateTime(2020, 2, 29).DayOfWeek(), 6);
    // The record is the system's own: it goes to the time functions as it is.
    FILETIME f{};
    ASSERT_TRUE(SystemTimeToFileTime(&t, &f));
    EXPECT_EQ(DateTime(f, false).ToString(), L"20210302090507");
    EXPECT_EQ(DateTime(FILETIME{0, 0}, false).ToString(), L"16010101000000");
}

TEST(DateTime, ImpossibleDatesThrow)
{
    const char* constructor = "YenoCommonNative::DateTime::DateTime";
    ExpectWin32Failure([] { DateTime(2021, 2, 29); }, constructor);
    ExpectWin32Failure([] { DateTime(2021, 4, 31); }, constructor);
    ExpectWin32Failure([] { DateTime(2021, 1, 1, 24); }, constructor);
    ExpectWin32Failure([] { DateTime(1600, 12, 31); }, constructor);
    // A year beyond the record's 16 bits is refused, not wrapped to 2021.
    ExpectWin32Failure([] { DateTime(65536 + 2021, 1, 1); }, constructor);
    ExpectWin32Failure([] { DateTime(2021, -1, 1); }, constructor);
    ExpectWin32Failure([] { DateTime(2020, 2, 29).AddYears(1); },
                       "YenoCommonNative::DateTime::AddYears");
    ExpectWin32Failure([] { DateTime(2021, 1, 31).AddMonths(1); },
                       "YenoCommonNative::DateTime::AddMonths");
    ExpectWin32Failure([] { DateTime(2021, 1, 1).AddYears(65536); },
                       "YenoCommonNative::DateTime::AddYears");
    // Results outside the FILETIME range fail in the conversion back.
    ExpectWin32Failure([] { DateTime(1601, 1, 1).AddMilliseconds(-1); }, constructor);
    ExpectWin32Failure([] { DateTime(1601, 1, 1) + TimeSpan(INT64_MIN); }, constructor);
}

TEST(DateTime, FileTimeConstructorFailuresNameTheirLines)
{
    TestSupport::ScopedTimeZone zone("EST5");
    struct Case
    {
        FILETIME time;
        bool toLocal;
        int line;
    };
    const Case cases[] = {{{0, 0}, true, 74}, {{0, 0x80000000u}, false, 80}};
    for (const auto& c : cases) {
        try {
            DateTime(c.time, c.toLocal);
            ADD_FAILURE() << c.line;
        } catch (const YenoRuntimeException& e) {
            EXPECT_EQ(e.Line(), c.line);
            EXPECT_EQ(e.File(), "YenoCommonNative/src/DateTime");
            EXPECT_EQ(e.Function(), "YenoCommonNative::DateTime::DateTime");
        }
    }
}

TEST(DateTime, CalendarArithmetic)
{
    ExpectDate(DateTime(2021, 12, 15).AddMonths(1), 2022, 1, 15);
    ExpectDate(DateTime(2022, 1, 15).AddMonths(-1), 2021, 12, 15);
    ExpectDate(DateTime(2021, 11, 15).AddMonths(1), 2021, 12, 15);
    ExpectDate(DateTime(2021, 3, 15).AddMonths(-25), 2019, 2, 15);
    ExpectDate(DateTime(2021, 5, 10, 8).AddMonths(-17), 2019, 12, 10, 8);
    ExpectDate(DateTime(2020, 3, 1).AddDays(-1), 2020, 2, 29);
    ExpectDate(DateTime(2020, 2, 29).AddYears(4), 2024, 2, 29);
    ExpectDate(DateTime(2021, 12, 31, 23, 59, 59).AddSeconds(1), 2022, 1, 1);
    ExpectDate(DateTime(2021, 1, 1).AddHours(-1), 2020, 12, 31, 23);
    ExpectDate(DateTime(2021, 1, 1).AddMinutes(90), 2021, 1, 1, 1, 30);
    ExpectDate(DateTime(2021, 1, 1).AddMilliseconds(1500), 2021, 1, 1, 0, 0, 1, 500);
    ExpectDate(DateTime(2021, 1, 1).AddTicks(TimeSpan::TicksPerDay + 9999), 2021, 1, 2);
    ExpectDate(DateTime(2021, 6, 5, 7, 8, 9).Date(), 2021, 6, 5);
    ExpectSpan(DateTime(2021, 6, 5, 7, 8, 9).TimeOfDay(), 0, 7, 8, 9, 0);
}

TEST(DateTime, MonthLengthsLeapYearsAndDayOfYear)
{
    EXPECT_EQ(DateTime::DaysInMonth(2020, 2), 29);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 2), 28);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 12), 31);
    EXPECT_EQ(DateTime::DaysInMonth(2021, 4), 30);
    EXPECT_FALSE(DateTime::IsLeapYear(1900));
    EXPECT_TRUE(DateTime::IsLeapYear(2000));
    EXPECT_TRUE(DateTime::IsLeapYear(2024));
    EXPECT_FALSE(DateTime::IsLeapYear(2023));
    EXPECT_EQ(DateTime(2021, 1, 1).DayOfYear(), 0);
    EXPECT_EQ(DateTime(2020, 12, 31, 23).DayOfYear(), 365);
    EXPECT_EQ(DateTime(2021, 12, 31).DayOfYear(), 364);
}

TEST(DateTime, DifferencesAndComparisons)
{
    const DateTime early(2021, 3, 1, 10, 0, 0);
    const DateTime late(2021, 3, 2, 12, 30, 15);
    ExpectSpan(late - early, 1, 2, 30, 15, 0);
    ExpectSpan(early - late, -1, -2, -30, -15, 0);
    ExpectDate(early + (late - early), 2021, 3, 2, 12, 30, 15);
    ExpectDate((late - early) + early, 2021, 3, 2, 12, 30, 15);
    ExpectDate(late - (late - early), 2021, 3, 1, 10);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(late > early);
    EXPECT_TRUE(early <= DateTime(early));
    EXPECT_TRUE(early >= DateTime(early));
    EXPECT_FALSE(late <= early);
    EXPECT_EQ(late.Ticks() - early.Ticks(), (late - early).Ticks());
    const FILETIME f = early.ToFileTime();
    EXPECT_EQ((static_cast<std::int64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime, early.Ticks());
}

TEST(DateTime, CurrentTimeAndLocalConversions)
{
    TestSupport::ScopedTimeZone zone("JST-9");
    TestSupport::FixedClock clock(DateTime(2021, 12, 31, 20, 5, 7).Ticks() + 2'500'000);
    ExpectDate(DateTime(DateTime::DateTimeKind::Utc), 2021, 12, 31, 20, 5, 7, 250);
    const DateTime local(DateTime::DateTimeKind::Local);
    ExpectDate(local, 2022, 1, 1, 5, 5, 7, 250);
    EXPECT_EQ(local.DayOfWeek(), 6);

    const FILETIME utc = DateTime(2021, 7, 1, 0, 0, 0).ToFileTime();
    ExpectDate(DateTime(utc, true), 2021, 7, 1, 9);
    const FILETIME back = DateTime(2021, 7, 1, 9, 0, 0).ToFileTimeUtc();
    EXPECT_EQ(back.dwLowDateTime, utc.dwLowDateTime);
    EXPECT_EQ(back.dwHighDateTime, utc.dwHighDateTime);
}

TEST(TimeSpan, NormalisedFields)
{
    ExpectSpan(TimeSpan(0, 25, 0, 0, 0), 1, 1, 0, 0, 0);
    ExpectSpan(TimeSpan(-15'000), 0, 0, 0, 0, -1);
    ExpectSpan(TimeSpan(0, -90, 0), 0, -1, -30, 0, 0);
    ExpectSpan(TimeSpan(1, -1, 0, 0), 0, 23, 0, 0, 0);
    ExpectSpan(TimeSpan(0, 0, 0, 0, 86'400'001), 1, 0, 0, 0, 1);
    ExpectSpan(TimeSpan(9'999), 0, 0, 0, 0, 0);
    ExpectSpan(TimeSpan(INT64_MIN), -10'675'199, -2, -48, -5, -477);
    ExpectSpan(-TimeSpan(1, 2, 3, 4, 5), -1, -2, -3, -4, -5);
    ExpectSpan(TimeSpan(1, 0, 0) - TimeSpan(0, 0, 90), 0, 0, 58, 30, 0);
    ExpectSpan(TimeSpan(1, 0, 0) + TimeSpan(0, -120, 0), 0, -1, 0, 0, 0);
    EXPECT_EQ(TimeSpan(1, 2, 3, 4, 5).Ticks(), 937'840'050'000);
}

TEST(TimeSpan, TotalsAndDoubleFactories)
{
    ExpectSpan(TimeSpan::FromSeconds(1.5), 0, 0, 0, 1, 500);
    ExpectSpan(TimeSpan::FromDays(-0.5), 0, -12, 0, 0, 0);
    ExpectSpan(TimeSpan::FromHours(25.25), 1, 1, 15, 0, 0);
    ExpectSpan(TimeSpan::FromMinutes(1.5), 0, 0, 1, 30, 0);
    ExpectSpan(TimeSpan::FromMilliseconds(1.9), 0, 0, 0, 0, 1);
    // Counts of ticks that an int64 cannot hold, and NaN, give the span of
    // the most negative count, as the conversion of the Windows build did.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const TimeSpan span :
         {TimeSpan::FromDays(1e300), TimeSpan::FromHours(-1e300), TimeSpan::FromMinutes(infinity),
          TimeSpan::FromSeconds(nan), TimeSpan::FromDays(10'675'200.0)}) {
        ExpectSpan(span, -10'675'199, -2, -48, -5, -477);
    }
    ExpectSpan(TimeSpan::FromDays(-10'675'199.0), -10'675'199, 0, 0, 0, 0);
    const TimeSpan ninety(0, 90, 0);
    EXPECT_DOUBLE_EQ(ninety.TotalHours(), 1.5);
    EXPECT_DOUBLE_EQ(ninety.TotalMinutes(), 90);
    EXPECT_DOUBLE_EQ(ninety.TotalSeconds(), 5400);
    EXPECT_DOUBLE_EQ(ninety.TotalMilliseconds(), 5'400'000);
    EXPECT_DOUBLE_EQ(ninety.TotalDays(), 1.5 / 24);
}

} // namespace
