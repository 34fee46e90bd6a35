#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "YenoPlatform/PlatformControl.h"
#include "win32/Time.h"

namespace TestSupport {

// Sets TZ for the life of the object (a POSIX rule such as "JST-9" needs no
// time-zone database) and puts the previous value back.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* rule)
    {
        if (const char* previous = std::getenv("TZ")) previous_ = previous;
        setenv("TZ", rule, 1);
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (previous_) {
            setenv("TZ", previous_->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

// Fixes the layer's clock at one FILETIME count for the life of the object.
class FixedClock
{
public:
    explicit FixedClock(ULONGLONG ticks)
        : previous_(YenoPlatform::SetClockFunction([ticks] { return ticks; }))
    {
    }
    explicit FixedClock(const SYSTEMTIME& utc) : FixedClock(TicksOf(utc)) {}
    ~FixedClock() { YenoPlatform::SetClockFunction(previous_); }
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

    static ULONGLONG TicksOf(const SYSTEMTIME& utc)
    {
        FILETIME time{};
        SystemTimeToFileTime(&utc, &time);
        return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
    }

private:
    YenoPlatform::ClockFunction previous_;
};

} // namespace TestSupport
