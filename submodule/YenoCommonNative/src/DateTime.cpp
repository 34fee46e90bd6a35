#include "YenoCommonNative/DateTime.h"

#include <climits>
#include <cwchar>

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

namespace YenoCommonNative {
namespace {

// The source named by the two conversions of the file-time constructor,
// whose lines the file and directory time getters document.
constexpr const char* FileTimeSource = "YenoCommonNative/src/DateTime";

// Every failure here is a refused conversion: a Win32 failure (code 12),
// whose text ends with the function and line passed. A helper that converts
// for a public function reports the line where that function called it, so
// the text names the public function's own step.

std::uint64_t TicksOf(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks & 0xFFFF'FFFFu), static_cast<DWORD>(ticks >> 32)};
}

// A field value that a record cannot hold is refused like an impossible
// date, rather than wrapped into a valid one (year 67557 is not 2021).
bool Fits(std::int64_t value)
{
    return value >= 0 && value <= 0xFFFF;
}

// The record's file time; `function` names the step in the error.
FILETIME ToFileTimeOrThrow(const SYSTEMTIME& record, const char* function, int line)
{
    FILETIME time{};
    if (!SystemTimeToFileTime(&record, &time)) ThrowWin32Error("", __FILE__, function, line);
    return time;
}

SYSTEMTIME Record(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                  std::int64_t minute, std::int64_t second, std::int64_t milliseconds,
                  const char* function, int line)
{
    for (std::int64_t field : {year, month, day, hour, minute, second, milliseconds}) {
        if (!Fits(field)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            ThrowWin32Error("", __FILE__, function, line);
        }
    }
    SYSTEMTIME record{};
    record.wYear = static_cast<WORD>(year);
    record.wMonth = static_cast<WORD>(month);
    record.wDay = static_cast<WORD>(day);
    record.wHour = static_cast<WORD>(hour);
    record.wMinute = static_cast<WORD>(minute);
    record.wSecond = static_cast<WORD>(second);
    record.wMilliseconds = static_cast<WORD>(milliseconds);
    return record;
}

} // namespace

DateTime::DateTime(DateTimeKind kind) : SYSTEMTIME{}
{
    if (kind == DateTimeKind::Local) {
        GetLocalTime(this);
    } else {
        GetSystemTime(this);
    }
}

DateTime::DateTime(const FILETIME& time, bool toLocal) : SYSTEMTIME{}
{
    FILETIME converted = time;
    if (toLocal && !FileTimeToLocalFileTime(&time, &converted)) {
        ThrowWin32Error("", FileTimeSource, "YenoCommonNative::DateTime::DateTime", 74);
    }
    if (!FileTimeToSystemTime(&converted, this)) {
        ThrowWin32Error("", FileTimeSource, "YenoCommonNative::DateTime::DateTime", 80);
    }
}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) : SYSTEMTIME{}
{
    const char* function = "YenoCommonNative::DateTime::DateTime";
    const SYSTEMTIME record = Record(year, month, day, hour, minute, second, 0, function, __LINE__);
    const FILETIME time = ToFileTimeOrThrow(record, function, __LINE__);
    if (!FileTimeToSystemTime(&time, this)) ThrowWin32Error("", __FILE__, function, __LINE__);
}

DateTime DateTime::AddYears(int n) const
{
    const char* function = "YenoCommonNative::DateTime::AddYears";
    const SYSTEMTIME record = Record(std::int64_t{wYear} + n, wMonth, wDay, wHour, wMinute, wSecond,
                                     wMilliseconds, function, __LINE__);
    return DateTime(ToFileTimeOrThrow(record, function, __LINE__), false);
}

DateTime DateTime::AddMonths(int n) const
{
    const char* function = "YenoCommonNative::DateTime::AddMonths";
    // Months counted from 0, divided toward minus infinity, so that going
    // back from January lands in December of the year before.
    const std::int64_t months = std::int64_t{wMonth} - 1 + n;
    std::int64_t years = months / 12;
    std::int64_t month = months % 12;
    if (month < 0) {
        month += 12;
        --years;
    }
    const SYSTEMTIME record = Record(wYear + years, month + 1, wDay, wHour, wMinute, wSecond,
                                     wMilliseconds, function, __LINE__);
    return DateTime(ToFileTimeOrThrow(record, function, __LINE__), false);
}

DateTime DateTime::AddDays(int n) const
{
    return *this + TimeSpan(n, 0, 0, 0);
}

DateTime DateTime::AddHours(int n) const
{
    return *this + TimeSpan(n, 0, 0);
}

DateTime DateTime::AddMinutes(int n) const
{
    return *this + TimeSpan(0, n, 0);
}

DateTime DateTime::AddSeconds(int n) const
{
    return *this + TimeSpan(0, 0, n);
}

DateTime DateTime::AddMilliseconds(std::int64_t n) const
{
    return *this + TimeSpan(0, 0, 0, 0, n);
}

DateTime DateTime::AddTicks(std::int64_t n) const
{
    return *this + TimeSpan(n);
}

DateTime DateTime::Date() const
{
    return DateTime(wYear, wMonth, wDay);
}

TimeSpan DateTime::TimeOfDay() const
{
    return *this - Date();
}

int DateTime::DayOfYear() const
{
    return (*this - DateTime(wYear, 1, 1)).Days();
}

std::int64_t DateTime::Ticks() const
{
    return static_cast<std::int64_t>(
        TicksOf(ToFileTimeOrThrow(*this, "YenoCommonNative::DateTime::Ticks", __LINE__)));
}

FILETIME DateTime::ToFileTime() const
{
    return ToFileTimeOrThrow(*this, "YenoCommonNative::DateTime::ToFileTime", __LINE__);
}

FILETIME DateTime::ToFileTimeUtc() const
{
    // As the system has it, neither conversion is checked here.
    FILETIME local{};
    FILETIME utc{};
    SystemTimeToFileTime(this, &local);
    LocalFileTimeToFileTime(&local, &utc);
    return utc;
}

std::wstring DateTime::ToString() const
{
    wchar_t text[32] = {};
    std::swprintf(text, sizeof text / sizeof text[0], L"%04d%02d%02d%02d%02d%02d", Year(), Month(),
                  Day(), Hour(), Minute(), Second());
    return text;
}

DateTime DateTime::operator+(const TimeSpan& span) const
{
    const FILETIME time =
        ToFileTimeOrThrow(*this, "YenoCommonNative::DateTime::operator +", __LINE__);
    // Unsigned arithmetic: a sum outside the FILETIME range wraps to a count
    // above 0x7FFFFFFFFFFFFFFF, which the conversion back refuses.
    return DateTime(FileTimeOf(TicksOf(time) + static_cast<std::uint64_t>(span.Ticks())), false);
}

DateTime DateTime::operator-(const TimeSpan& span) const
{
    return *this + (-span);
}

TimeSpan DateTime::operator-(const DateTime& other) const
{
    const char* function = "YenoCommonNative::DateTime::operator -";
    const FILETIME right = ToFileTimeOrThrow(other, function, __LINE__);
    const FILETIME left = ToFileTimeOrThrow(*this, function, __LINE__);
    return TimeSpan(static_cast<std::int64_t>(TicksOf(left) - TicksOf(right)));
}

bool DateTime::operator<(const DateTime& other) const
{
    return Ticks() < other.Ticks();
}

bool DateTime::operator>(const DateTime& other) const
{
    return Ticks() > other.Ticks();
}

bool DateTime::operator<=(const DateTime& other) const
{
    return Ticks() <= other.Ticks();
}

bool DateTime::operator>=(const DateTime& other) const
{
    return Ticks() >= other.Ticks();
}

int DateTime::DaysInMonth(int year, int month)
{
    // The year or month after the largest int is no valid field either.
    auto following = [](int value) { return value == INT_MAX ? value : value + 1; };
    const DateTime next =
        month == 12 ? DateTime(following(year), 1, 1) : DateTime(year, following(month), 1);
    return next.AddDays(-1).Day();
}

bool DateTime::IsLeapYear(int year)
{
    return DateTime(year, 3, 1).AddDays(-1).Day() == 29;
}

} // namespace YenoCommonNative
