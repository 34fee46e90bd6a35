#pragma once

#include <cstdint>

namespace YenoCommonNative {

class DateTime;

// A signed duration with millisecond resolution, always normalised: every
// field below its unit's limit, and every non-zero field with the sign of
// the whole span. Ticks are 100 ns; what is below a millisecond is dropped.
class TimeSpan
{
public:
    explicit TimeSpan(std::int64_t ticks);
    TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
             std::int64_t milliseconds);
    TimeSpan(std::int64_t hours, std::int64_t minutes, std::int64_t seconds);
    TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds);

    int Days() const { return days_; }
    int Hours() const { return hours_; }
    int Minutes() const { return minutes_; }
    int Seconds() const { return seconds_; }
    int Milliseconds() const { return milliseconds_; }

    std::int64_t Ticks() const;
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    static TimeSpan FromDays(double value);
    static TimeSpan FromHours(double value);
    static TimeSpan FromMinutes(double value);
    static TimeSpan FromSeconds(double value);
    static TimeSpan FromMilliseconds(double value);

    TimeSpan operator-() const;
    TimeSpan operator+(const TimeSpan& other) const;
    TimeSpan operator-(const TimeSpan& other) const;
    DateTime operator+(const DateTime& time) const;

    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 600'000'000;
    static constexpr std::int64_t TicksPerHour = 36'000'000'000;
    static constexpr std::int64_t TicksPerDay = 864'000'000'000;

private:
    std::int32_t days_;
    std::int32_t hours_;
    std::int32_t minutes_;
    std::int32_t seconds_;
    std::int32_t milliseconds_;
};

} // namespace YenoCommonNative
