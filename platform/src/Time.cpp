/*
 * Converts between FILETIME, SYSTEMTIME, timespec and statx times, and reads the current time. The
 * conversions go through one 64-bit count of 100 ns ticks since 1 January 1601, which TicksOf and
 * FileTimeOf unpack and pack. The current-time calls take their count from Now(), which asks a
 * replaceable clock function, kept under a mutex, before it falls back to the system clock.
 * Conversions that are refused leave the caller's output untouched.
 */
#include "win32/Time.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "FileTime.h"
#include "LastError.h"
#include "YenoPlatform/PlatformControl.h"

namespace {

using namespace std::chrono;

// One tick is 100 ns, so a millisecond is 10,000 of them. The constants are unsigned 64-bit so
// that products such as days * TicksPerDay are not computed in int.
constexpr ULONGLONG TicksPerMillisecond = 10'000;
constexpr ULONGLONG TicksPerSecond = 10'000'000;
constexpr ULONGLONG TicksPerMinute = 600'000'000;
constexpr ULONGLONG TicksPerHour = 36'000'000'000;
constexpr ULONGLONG TicksPerDay = 864'000'000'000;
// The largest count the system converts: 14 September 30828.
constexpr ULONGLONG MaximumTicks = 0x7FFF'FFFF'FFFF'FFFF;
// 1 January 1970 in FILETIME ticks.
constexpr LONGLONG UnixEpochTicks = 116'444'736'000'000'000;
// 11,644,473,600 seconds, for the timespec conversions, which work in whole seconds.
constexpr LONGLONG UnixEpochSeconds = UnixEpochTicks / static_cast<LONGLONG>(TicksPerSecond);

// Day zero of the tick count; calendar dates are turned into days relative to it.
constexpr sys_days FileTimeEpoch = sys_days{year{1601} / January / 1};

// 1601 to 1970 is 134,774 days, and 134,774 * 864,000,000,000 gives the epoch constant exactly.
static_assert((sys_days{year{1970} / January / 1} - FileTimeEpoch).count() * TicksPerDay ==
              UnixEpochTicks);

// The cast comes before the shift: a DWORD has 32 bits, and shifting it by 32 would be undefined.
ULONGLONG TicksOf(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

FILETIME FileTimeOf(ULONGLONG ticks)
{
    return {static_cast<DWORD>(ticks & 0xFFFF'FFFFu), static_cast<DWORD>(ticks >> 32)};
}

// Counts in ratio 1/10,000,000 of a second, which is one tick, so only the epoch has to be added.
ULONGLONG RealClock()
{
    const auto sinceUnixEpoch = duration_cast<duration<LONGLONG, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return static_cast<ULONGLONG>(sinceUnixEpoch.count() + UnixEpochTicks);
}

// An empty function means that the real clock is used. The mutex guards the function object, not
// the calls made to it.
struct Clock
{
    std::mutex mutex;
    YenoPlatform::ClockFunction function;
};

Clock& TheClock()
{
    static Clock clock;
    return clock;
}

ULONGLONG Now()
{
    // The function is copied under the lock and called after its release, so a clock function may
    // itself call SetClockFunction without deadlock.
    YenoPlatform::ClockFunction function;
    {
        auto& clock = TheClock();
        std::lock_guard lock(clock.mutex);
        function = clock.function;
    }
    return function ? function() : RealClock();
}

// The offset of local time from UTC, in seconds, at the UTC instant `ticks`,
// from the C library's rules for TZ (read again, so a changed TZ is seen).
bool LocalOffsetAt(LONGLONG ticks, LONGLONG& offsetSeconds)
{
    // Division truncates toward zero, but instants before 1970 need rounding down. One tick before
    // 1970 gives quotient 0 and remainder -1, so the second becomes -1.
    LONGLONG seconds = (ticks - UnixEpochTicks) / static_cast<LONGLONG>(TicksPerSecond);
    if ((ticks - UnixEpochTicks) % static_cast<LONGLONG>(TicksPerSecond) < 0) --seconds;
    const std::time_t instant = static_cast<std::time_t>(seconds);
    std::tm fields{};
    // localtime_r is not required to read TZ itself, hence the explicit call.
    tzset();
    if (localtime_r(&instant, &fields) == nullptr) return false;
    // Positive east of UTC, so local time is UTC plus this offset.
    offsetSeconds = fields.tm_gmtoff;
    return true;
}

// ticks + offsetSeconds, when the sum is a count the system converts. Time
// zone offsets are below a few days, so only the sum can leave the range.
bool Shift(LONGLONG ticks, LONGLONG offsetSeconds, LONGLONG& result)
{
    // The upper bound is tested before adding, since the sum could overflow. A negative delta
    // cannot overflow, as ticks is never negative here, so that side is tested afterwards; result
    // then holds a negative count although false is returned.
    const LONGLONG delta = offsetSeconds * static_cast<LONGLONG>(TicksPerSecond);
    if (delta > 0 && ticks > static_cast<LONGLONG>(MaximumTicks) - delta) return false;
    result = ticks + delta;
    return result >= 0;
}

} // namespace

BOOL SystemTimeToFileTime(const SYSTEMTIME* systemTime, LPFILETIME fileTime)
{
    if (systemTime == nullptr || fileTime == nullptr) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const SYSTEMTIME& t = *systemTime;
    // The date is only built here; ok() below rejects ones such as 30 February. The year range is
    // tested on wYear itself because a chrono year holds no more than 32767. wDayOfWeek is not
    // read.
    const year_month_day date{year{t.wYear}, month{t.wMonth}, day{t.wDay}};
    if (t.wYear < 1601 || t.wYear > 30827 || !date.ok() || t.wHour > 23 || t.wMinute > 59 ||
        t.wSecond > 59 || t.wMilliseconds > 999) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    // Never negative, as years before 1601 are refused. For 2 January 1601, 01:00, days is 1 and
    // the total is 864,000,000,000 + 36,000,000,000 = 900,000,000,000 ticks.
    const auto days = static_cast<ULONGLONG>((sys_days{date} - FileTimeEpoch).count());
    *fileTime =
        FileTimeOf(days * TicksPerDay + t.wHour * TicksPerHour + t.wMinute * TicksPerMinute +
                   t.wSecond * TicksPerSecond + t.wMilliseconds * TicksPerMillisecond);
    return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME systemTime)
{
    if (fileTime == nullptr || systemTime == nullptr) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const ULONGLONG ticks = TicksOf(*fileTime);
    if (ticks > MaximumTicks) return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The range check above keeps the day count below 10.7 million, so it fits an int.
    const sys_days date = FileTimeEpoch + days{static_cast<int>(ticks / TicksPerDay)};
    const year_month_day calendar{date};
    // The remainder is peeled from hours down to milliseconds; ticks below a millisecond are
    // dropped. 900,000,000,000 ticks leave 36,000,000,000 after the whole day, which is hour 1.
    ULONGLONG rest = ticks % TicksPerDay;
    SYSTEMTIME result{};
    result.wYear = static_cast<WORD>(static_cast<int>(calendar.year()));
    result.wMonth = static_cast<WORD>(static_cast<unsigned>(calendar.month()));
    // c_encoding counts from Sunday as 0, as wDayOfWeek does.
    result.wDayOfWeek = static_cast<WORD>(weekday{date}.c_encoding());
    result.wDay = static_cast<WORD>(static_cast<unsigned>(calendar.day()));
    result.wHour = static_cast<WORD>(rest / TicksPerHour);
    rest %= TicksPerHour;
    result.wMinute = static_cast<WORD>(rest / TicksPerMinute);
    rest %= TicksPerMinute;
    result.wSecond = static_cast<WORD>(rest / TicksPerSecond);
    rest %= TicksPerSecond;
    result.wMilliseconds = static_cast<WORD>(rest / TicksPerMillisecond);
    *systemTime = result;
    return TRUE;
}

// Uses the offset in force at the converted instant, not today's, so a summer time keeps its
// summer offset when converted in winter.
BOOL FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime)
{
    if (fileTime == nullptr || localFileTime == nullptr) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const ULONGLONG ticks = TicksOf(*fileTime);
    LONGLONG offset = 0;
    LONGLONG local = 0;
    if (ticks > MaximumTicks || !LocalOffsetAt(static_cast<LONGLONG>(ticks), offset) ||
        !Shift(static_cast<LONGLONG>(ticks), offset, local)) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    *localFileTime = FileTimeOf(static_cast<ULONGLONG>(local));
    return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* localFileTime, LPFILETIME fileTime)
{
    if (localFileTime == nullptr || fileTime == nullptr) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    const ULONGLONG ticks = TicksOf(*localFileTime);
    if (ticks > MaximumTicks) return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto local = static_cast<LONGLONG>(ticks);
    // The offset depends on the UTC instant we are looking for: take the one
    // in force at the local reading, then the one at the instant that gives;
    // when they differ (near a change of offset) keep the candidate whose own
    // offset agrees. A reading in the hour repeated when the clocks go back
    // maps to its second pass; one in the hour skipped when they go forward
    // is taken with the offset of after the change.
    LONGLONG first = 0;
    LONGLONG utc = 0;
    if (!LocalOffsetAt(local, first) || !Shift(local, -first, utc)) {
        return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    }
    // Example for a zone that goes from +1 h to +2 h at 01:00 UTC, with the local reading 01:30 of
    // that day: first is +2 h, which gives 23:30 UTC of the day before, where second is +1 h.
    LONGLONG second = first;
    if (!LocalOffsetAt(utc, second)) return YenoPlatform::Fail(ERROR_INVALID_PARAMETER, FALSE);
    LONGLONG candidate = 0;
    LONGLONG check = 0;
    // In that example the candidate is 00:30 UTC, whose own offset is +1 h, so it replaces the
    // first result.
    if (second != first && Shift(local, -second, candidate) && LocalOffsetAt(candidate, check) &&
        check == second) {
        utc = candidate;
    }
    *fileTime = FileTimeOf(static_cast<ULONGLONG>(utc));
    return TRUE;
}

void GetSystemTimeAsFileTime(LPFILETIME systemTimeAsFileTime)
{
    if (systemTimeAsFileTime != nullptr) *systemTimeAsFileTime = FileTimeOf(Now());
}

void GetSystemTime(LPSYSTEMTIME systemTime)
{
    if (systemTime == nullptr) return;
    const FILETIME now = FileTimeOf(Now());
    FileTimeToSystemTime(&now, systemTime);
}

void GetLocalTime(LPSYSTEMTIME systemTime)
{
    if (systemTime == nullptr) return;
    const FILETIME now = FileTimeOf(Now());
    FILETIME local{};
    // If the offset cannot be found or applied, the caller gets UTC rather than an unset
    // structure.
    if (!FileTimeToLocalFileTime(&now, &local)) local = now;
    FileTimeToSystemTime(&local, systemTime);
}

// Returns the previous function so that a caller can put it back; passing an empty one restores
// the real clock.
YenoPlatform::ClockFunction YenoPlatform::SetClockFunction(ClockFunction function)
{
    auto& clock = TheClock();
    std::lock_guard lock(clock.mutex);
    std::swap(clock.function, function);
    return function;
}

FILETIME YenoPlatform::FileTimeFromTimespec(const struct timespec& time)
{
    // Instants before 1601 have no tick count and become 0. Fractions are cut to whole ticks: 250
    // ns gives 2.
    const LONGLONG seconds = static_cast<LONGLONG>(time.tv_sec) + UnixEpochSeconds;
    const ULONGLONG ticks = seconds < 0 ? 0
                                        : static_cast<ULONGLONG>(seconds) * TicksPerSecond +
                                              static_cast<ULONGLONG>(time.tv_nsec) / 100ULL;
    return FileTimeOf(ticks);
}

bool YenoPlatform::TimespecFromFileTime(const FILETIME& time, struct timespec& result)
{
    const ULONGLONG ticks = TicksOf(time);
    if (ticks > MaximumTicks) return false;
    // The split into seconds and rest is made before the epoch is subtracted, so tv_nsec stays
    // non-negative even before 1970: tick 1 gives -11,644,473,600 s and 100 ns.
    result.tv_sec = static_cast<time_t>(ticks / TicksPerSecond) - UnixEpochSeconds;
    result.tv_nsec = static_cast<long>(ticks % TicksPerSecond) * 100;
    return true;
}

// Each output pointer may be null, and that time is then skipped.
void YenoPlatform::FileTimesOf(const struct statx& status, FILETIME* creationTime,
                               FILETIME* lastAccessTime, FILETIME* lastWriteTime)
{
    auto fileTime = [](const struct statx_timestamp& stamp) {
        struct timespec time;
        time.tv_sec = static_cast<time_t>(stamp.tv_sec);
        time.tv_nsec = static_cast<long>(stamp.tv_nsec);
        return FileTimeFromTimespec(time);
    };
    // Without a birth time the last write is the best guess of the creation.
    const auto& birth = (status.stx_mask & STATX_BTIME) ? status.stx_btime : status.stx_mtime;
    if (creationTime != nullptr) *creationTime = fileTime(birth);
    if (lastAccessTime != nullptr) *lastAccessTime = fileTime(status.stx_atime);
    if (lastWriteTime != nullptr) *lastWriteTime = fileTime(status.stx_mtime);
}
