/*
 * Checks the Win32 calls that convert between SYSTEMTIME calendar records and FILETIME tick
 * counts, shift counts between UTC and local time, and read the clock. Expected times are written
 * as records; TicksOf turns a record into a 64-bit count and RecordOf turns a count back. Both
 * helpers go through the conversions being tested, so the table of literal counts is what anchors
 * the other tests. The zone and clock tests put a scoped time zone, and for the clock a fixed
 * instant, in place before they convert anything.
 */
#include <gtest/gtest.h>

#include "TestSupport/TimeScopes.h"
#include "win32/Error.h"
#include "win32/Time.h"

namespace {

// A FILETIME counts steps of 100 nanoseconds, so a second is 10,000,000 of them and a day
// 864,000,000,000. The unsigned 64-bit type carries through the products below, which would not
// fit in 32 bits.
constexpr ULONGLONG TicksPerSecond = 10'000'000;
constexpr ULONGLONG TicksPerHour = 3600 * TicksPerSecond;
constexpr ULONGLONG TicksPerDay = 24 * TicksPerHour;

SYSTEMTIME Record(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int milliseconds = 0)
{
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    t.wMilliseconds = static_cast<WORD>(milliseconds);
    return t;
}

// The high half is widened before the shift, because shifting a 32-bit DWORD by 32 is undefined.
ULONGLONG Ticks(const FILETIME& t)
{
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

// Inverse of Ticks. The low half comes first because that is the member order of FILETIME; the
// narrowing cast keeps just the low 32 bits.
FILETIME FileTime(ULONGLONG ticks)
{
    return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// A refused record is reported with its date but does not stop the test; the caller then goes on
// with whatever count is in f, which starts at zero.
ULONGLONG TicksOf(const SYSTEMTIME& t)
{
    FILETIME f{};
    EXPECT_TRUE(SystemTimeToFileTime(&t, &f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
    return Ticks(f);
}

SYSTEMTIME RecordOf(ULONGLONG ticks)
{
    const FILETIME f = FileTime(ticks);
    SYSTEMTIME t{};
    EXPECT_TRUE(FileTimeToSystemTime(&f, &t));
    return t;
}

void ExpectRecord(const SYSTEMTIME& t, int year, int month, int day, int hour, int minute,
                  int second, int milliseconds)
{
    EXPECT_EQ(t.wYear, year);
    EXPECT_EQ(t.wMonth, month);
    EXPECT_EQ(t.wDay, day);
    EXPECT_EQ(t.wHour, hour);
    EXPECT_EQ(t.wMinute, minute);
    EXPECT_EQ(t.wSecond, second);
    EXPECT_EQ(t.wMilliseconds, milliseconds);
}

// Checks both directions against fixed numbers. For 1970 the count is 134,774 days times
// 864,000,000,000 ticks, and the weekday 4 is Thursday, as Sunday counts as 0.
TEST(FileTime, KnownInstantsAndTheirWeekdays)
{
    struct Case
    {
        SYSTEMTIME time;
        ULONGLONG ticks;
        int dayOfWeek;
    };
    const Case cases[] = {
        {Record(1601, 1, 1), 0, 1},
        {Record(1970, 1, 1), 116'444'736'000'000'000, 4},
        {Record(2020, 2, 29), 132'274'080'000'000'000, 6},
        {Record(2021, 3, 2, 9, 5, 7, 250), 132'591'495'072'500'000, 2},
        {Record(30827, 12, 31, 23, 59, 59, 999), 0x7FFF'35F4'F06C'58F0, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TicksOf(c.time), c.ticks) << c.time.wYear;
        SYSTEMTIME back = RecordOf(c.ticks);
        EXPECT_EQ(back.wDayOfWeek, c.dayOfWeek) << c.time.wYear;
        back.wDayOfWeek = 0;
        ExpectRecord(back, c.time.wYear, c.time.wMonth, c.time.wDay, c.time.wHour, c.time.wMinute,
                     c.time.wSecond, c.time.wMilliseconds);
    }
}

TEST(FileTime, ImpossibleRecordsAreRefused)
{
    SYSTEMTIME wrongWeekday = Record(2020, 2, 29);
    wrongWeekday.wDayOfWeek = 3; // ignored, as the system does
    FILETIME f{};
    EXPECT_TRUE(SystemTimeToFileTime(&wrongWeekday, &f));

    // Each record breaks one field by the smallest step: the year just outside 1601 to 30827,
    // month 0 or 13, hour 24, and so on. 1900 is divisible by 4 but is no leap year, as a century
    // must also be divisible by 400.
    const SYSTEMTIME bad[] = {
        Record(1600, 12, 31),      Record(30828, 1, 1),          Record(2021, 0, 1),
        Record(2021, 13, 1),       Record(2021, 1, 0),           Record(2021, 2, 29),
        Record(1900, 2, 29),       Record(2021, 4, 31),          Record(2021, 1, 1, 24),
        Record(2021, 1, 1, 0, 60), Record(2021, 1, 1, 0, 0, 60), Record(2021, 1, 1, 0, 0, 0, 1000),
    };
    for (const auto& t : bad) {
        // Cleared on each pass, so that the code checked below comes from this call and not from
        // the previous record.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(SystemTimeToFileTime(&t, &f)) << t.wYear << "-" << t.wMonth << "-" << t.wDay;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST(FileTime, LargestCountIsTheLastConvertibleInstant)
{
    // Counts reach further than records do: this one reads as a day in 30828, a year
    // SystemTimeToFileTime refuses, so the result can't be turned back with TicksOf.
    ExpectRecord(RecordOf(0x7FFF'FFFF'FFFF'FFFF), 30828, 9, 14, 2, 48, 5, 477);
    // One tick more sets the top bit, which would make the count negative as a signed 64-bit
    // number.
    const FILETIME tooLarge = FileTime(0x8000'0000'0000'0000);
    SYSTEMTIME t{};
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(FileTimeToSystemTime(&tooLarge, &t));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// Every year of the range: its length, its leap day, and weekdays that run
// on without a break from one year to the next.
TEST(FileTime, CalendarHoldsOverTheWholeRange)
{
    ULONGLONG start = TicksOf(Record(1601, 1, 1));
    int weekday = RecordOf(start).wDayOfWeek;
    for (int year = 1601; year <= 30827; ++year) {
        const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
        const SYSTEMTIME leapDay = Record(year, 2, 29);
        FILETIME f{};
        // BOOL is an int, so it is reduced to a bool before the comparison. Asking for 29 February
        // tells a leap year by whether the record is accepted. ASSERT stops at the first bad year
        // instead of reporting thousands.
        ASSERT_EQ(SystemTimeToFileTime(&leapDay, &f) != FALSE, leap) << year;
        const SYSTEMTIME lastDay = Record(year, 12, 31, 23, 59, 59, 999);
        // One millisecond is 10,000 ticks, so this is midnight of the next 1 January. It is
        // reached by adding because 1 January 30828 can't be converted as a record, and the last
        // pass needs it.
        const ULONGLONG end = TicksOf(lastDay) + 10'000;
        ASSERT_EQ((end - start) / TicksPerDay, leap ? 366u : 365u) << year;
        ASSERT_EQ(RecordOf(start).wDayOfWeek, weekday) << year;
        // The day after 28 February is 29 February in a leap year and 1 March otherwise, so the
        // month alone tells them apart.
        const SYSTEMTIME march = RecordOf(TicksOf(Record(year, 2, 28)) + TicksPerDay);
        ASSERT_EQ(march.wMonth, leap ? 2 : 3) << year;
        // Carried on by arithmetic, apart from the function under test: 1601 starts on a Monday
        // (1) and has 365 days, so 1602 starts on (1 + 365) % 7 = 2, a Tuesday.
        weekday = (weekday + (leap ? 366 : 365)) % 7;
        start = end;
    }
}

TEST(LocalFileTime, FixedOffsetZone)
{
    // POSIX zone strings count hours west of Greenwich as positive, so JST-9 is nine hours ahead
    // of UTC: 20:30 on 2 March becomes 05:30 on 3 March.
    TestSupport::ScopedTimeZone zone("JST-9");
    const FILETIME utc = FileTime(TicksOf(Record(2021, 3, 2, 20, 30)));
    FILETIME local{};
    ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
    ExpectRecord(RecordOf(Ticks(local)), 2021, 3, 3, 5, 30, 0, 0);
    FILETIME back{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
    EXPECT_EQ(Ticks(back), Ticks(utc));
}

// The offset is the one in force at the instant converted, not today's.
TEST(LocalFileTime, DaylightSavingFollowsTheInstant)
{
    // Summer time runs from the last Sunday of March, at the default 02:00 local time, to the last
    // Sunday of October at 03:00. The offset is one hour in winter and two in summer.
    TestSupport::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case
    {
        SYSTEMTIME utc;
        SYSTEMTIME local;
    };
    const Case cases[] = {
        {Record(2021, 1, 15, 12), Record(2021, 1, 15, 13)},
        {Record(2021, 7, 15, 12), Record(2021, 7, 15, 14)},
        // 28 March 2021: 02:00 CET becomes 03:00 CEST at 01:00 UTC.
        {Record(2021, 3, 28, 0, 59), Record(2021, 3, 28, 1, 59)},
        {Record(2021, 3, 28, 1, 0), Record(2021, 3, 28, 3, 0)},
    };
    for (const auto& c : cases) {
        const FILETIME utc = FileTime(TicksOf(c.utc));
        FILETIME local{};
        ASSERT_TRUE(FileTimeToLocalFileTime(&utc, &local));
        EXPECT_EQ(Ticks(local), TicksOf(c.local)) << c.utc.wMonth << " " << c.utc.wHour;
        FILETIME back{};
        ASSERT_TRUE(LocalFileTimeToFileTime(&local, &back));
        EXPECT_EQ(Ticks(back), Ticks(utc)) << c.utc.wMonth << " " << c.utc.wHour;
    }

    // 31 October 2021: 02:30 local happens twice; the second pass (CET) is
    // taken. 28 March 02:30 never happens; it is read with the summer offset.
    const FILETIME repeated = FileTime(TicksOf(Record(2021, 10, 31, 2, 30)));
    const FILETIME skipped = FileTime(TicksOf(Record(2021, 3, 28, 2, 30)));
    FILETIME utc{};
    ASSERT_TRUE(LocalFileTimeToFileTime(&repeated, &utc));
    // 02:30 less the one winter hour; the first pass, in summer time, would have given 00:30.
    EXPECT_EQ(Ticks(utc), TicksOf(Record(2021, 10, 31, 1, 30)));
    ASSERT_TRUE(LocalFileTimeToFileTime(&skipped, &utc));
    // 02:30 less two hours. At 00:30 UTC winter time is still in force, so converting back would
    // give 01:30 and not the time put in.
    EXPECT_EQ(Ticks(utc), TicksOf(Record(2021, 3, 28, 0, 30)));
}

// The zone's sign decides which direction leaves the range. West of Greenwich, local time for
// count 0 would be below zero and UTC for the largest count would be above the limit; east of it
// the two swap.
TEST(LocalFileTime, ResultsOutsideTheRangeFail)
{
    FILETIME result{};
    const FILETIME first = FileTime(0);
    const FILETIME last = FileTime(0x7FFF'FFFF'FFFF'FFFF);
    {
        // The block ends this zone's scope before the next zone is set.
        TestSupport::ScopedTimeZone zone("EST5");
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(FileTimeToLocalFileTime(&first, &result));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
        EXPECT_FALSE(LocalFileTimeToFileTime(&last, &result));
    }
    TestSupport::ScopedTimeZone zone("JST-9");
    EXPECT_FALSE(LocalFileTimeToFileTime(&first, &result));
    EXPECT_FALSE(FileTimeToLocalFileTime(&last, &result));
}

TEST(Clock, CurrentTimeInUtcAndLocalTime)
{
    TestSupport::ScopedTimeZone zone("JST-9");
    // Chosen so that adding nine hours crosses midnight on New Year's Eve: day, month, year and
    // weekday must all change together, from Friday 31 December 2021 to Saturday 1 January 2022.
    const ULONGLONG now = TicksOf(Record(2021, 12, 31, 20, 5, 7, 250));
    TestSupport::FixedClock clock(now);
    FILETIME f{};
    GetSystemTimeAsFileTime(&f);
    EXPECT_EQ(Ticks(f), now);
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    ExpectRecord(utc, 2021, 12, 31, 20, 5, 7, 250);
    EXPECT_EQ(utc.wDayOfWeek, 5);
    SYSTEMTIME local{};
    GetLocalTime(&local);
    ExpectRecord(local, 2022, 1, 1, 5, 5, 7, 250);
    EXPECT_EQ(local.wDayOfWeek, 6);
}

} // namespace
