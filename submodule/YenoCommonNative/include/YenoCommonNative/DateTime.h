#pragma once

#include <cstdint>
#include <string>

#include "YenoCommonNative/TimeSpan.h"
#include "win32/Time.h"

namespace YenoCommonNative {

// A calendar date and time held as the Win32 record itself, so it can be
// handed to the system's time functions as it is. Whether it holds local
// time or UTC is up to the constructor that made it. All arithmetic goes
// through the FILETIME count, so the system validates every result and
// fills in its day of the week.
class DateTime : public SYSTEMTIME
{
public:
    // Which clock the constructor of the current time reads.
    enum class DateTimeKind : int { Local = 0, Utc = 1 };

    explicit DateTime(DateTimeKind kind);
    DateTime(const DateTime& other) = default;
    DateTime& operator=(const DateTime& other) = default;
    DateTime(const FILETIME& time, bool toLocal);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    DateTime AddYears(int n) const;
    DateTime AddMonths(int n) const;
    DateTime AddDays(int n) const;
    DateTime AddHours(int n) const;
    DateTime AddMinutes(int n) const;
    DateTime AddSeconds(int n) const;
    DateTime AddMilliseconds(std::int64_t n) const;
    DateTime AddTicks(std::int64_t n) const;

    DateTime Date() const;
    TimeSpan TimeOfDay() const;
    int DayOfYear() const;

    int Year() const { return wYear; }
    int Month() const { return wMonth; }
    int Day() const { return wDay; }
    int DayOfWeek() const { return wDayOfWeek; }
    int Hour() const { return wHour; }
    int Minute() const { return wMinute; }
    int Second() const { return wSecond; }
    int Millisecond() const { return wMilliseconds; }

    std::int64_t Ticks() const;
    FILETIME ToFileTime() const;
    FILETIME ToFileTimeUtc() const;
    std::wstring ToString() const;

    DateTime operator+(const TimeSpan& span) const;
    DateTime operator-(const TimeSpan& span) const;
    TimeSpan operator-(const DateTime& other) const;
    bool operator<(const DateTime& other) const;
    bool operator>(const DateTime& other) const;
    bool operator<=(const DateTime& other) const;
    bool operator>=(const DateTime& other) const;

    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);
};

static_assert(sizeof(DateTime) == sizeof(SYSTEMTIME));

} // namespace YenoCommonNative
