#include "YenoCommonNative/TimeSpan.h"

#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/TruncateToInteger.h"

namespace YenoCommonNative {
namespace {

// Sums and products of out-of-range arguments wrap instead of overflowing.
std::int64_t Wrapping(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}

std::int64_t Total(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                   std::int64_t seconds, std::int64_t milliseconds)
{
    auto part = [](std::int64_t count, std::int64_t unit) {
        return static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(unit);
    };
    return Wrapping(part(days, TimeSpan::TicksPerDay) + part(hours, TimeSpan::TicksPerHour) +
                    part(minutes, TimeSpan::TicksPerMinute) +
                    part(seconds, TimeSpan::TicksPerSecond) +
                    part(milliseconds, TimeSpan::TicksPerMillisecond));
}

// A count of units as ticks, truncated toward zero; a count too large for the
// ticks (or NaN) gives the most negative count, as the Windows build did.
std::int64_t TicksOfUnits(double value, std::int64_t unit)
{
    return TruncateToInteger<std::int64_t>(value * static_cast<double>(unit));
}

} // namespace

TimeSpan::TimeSpan(std::int64_t ticks)
{
    // The magnitude in unsigned arithmetic, so that the most negative count
    // has one too.
    std::uint64_t rest =
        ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    days_ = static_cast<std::int32_t>(rest / TicksPerDay);
    rest %= TicksPerDay;
    hours_ = static_cast<std::int32_t>(rest / TicksPerHour);
    rest %= TicksPerHour;
    minutes_ = static_cast<std::int32_t>(rest / TicksPerMinute);
    rest %= TicksPerMinute;
    seconds_ = static_cast<std::int32_t>(rest / TicksPerSecond);
    rest %= TicksPerSecond;
    milliseconds_ = static_cast<std::int32_t>(rest / TicksPerMillisecond);
    if (ticks < 0) {
        days_ = -days_;
        hours_ = -hours_;
        minutes_ = -minutes_;
        seconds_ = -seconds_;
        milliseconds_ = -milliseconds_;
    }
}

TimeSpan::TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                   std::int64_t seconds, std::int64_t milliseconds)
    : TimeSpan(Total(days, hours, minutes, seconds, milliseconds))
{
}

TimeSpan::TimeSpan(std::int64_t hours, std::int64_t minutes, std::int64_t seconds)
    : TimeSpan(Total(0, hours, minutes, seconds, 0))
{
}

TimeSpan::TimeSpan(std::int64_t days, std::int64_t hours, std::int64_t minutes,
                   std::int64_t seconds)
    : TimeSpan(Total(days, hours, minutes, seconds, 0))
{
}

std::int64_t TimeSpan::Ticks() const
{
    return days_ * TicksPerDay + hours_ * TicksPerHour + minutes_ * TicksPerMinute +
           seconds_ * TicksPerSecond + milliseconds_ * TicksPerMillisecond;
}

double TimeSpan::TotalDays() const
{
    return static_cast<double>(Ticks()) / static_cast<double>(TicksPerDay);
}

double TimeSpan::TotalHours() const
{
    return static_cast<double>(Ticks()) / static_cast<double>(TicksPerHour);
}

double TimeSpan::TotalMinutes() const
{
    return static_cast<double>(Ticks()) / static_cast<double>(TicksPerMinute);
}

double TimeSpan::TotalSeconds() const
{
    return static_cast<double>(Ticks()) / static_cast<double>(TicksPerSecond);
}

double TimeSpan::TotalMilliseconds() const
{
    return static_cast<double>(Ticks()) / static_cast<double>(TicksPerMillisecond);
}

TimeSpan TimeSpan::FromDays(double value)
{
    return TimeSpan(TicksOfUnits(value, TicksPerDay));
}

TimeSpan TimeSpan::FromHours(double value)
{
    return TimeSpan(TicksOfUnits(value, TicksPerHour));
}

TimeSpan TimeSpan::FromMinutes(double value)
{
    return TimeSpan(TicksOfUnits(value, TicksPerMinute));
}

TimeSpan TimeSpan::FromSeconds(double value)
{
    return TimeSpan(TicksOfUnits(value, TicksPerSecond));
}

TimeSpan TimeSpan::FromMilliseconds(double value)
{
    return TimeSpan(TicksOfUnits(value, TicksPerMillisecond));
}

TimeSpan TimeSpan::operator-() const
{
    TimeSpan negated(*this);
    negated.days_ = -days_;
    negated.hours_ = -hours_;
    negated.minutes_ = -minutes_;
    negated.seconds_ = -seconds_;
    negated.milliseconds_ = -milliseconds_;
    return negated;
}

TimeSpan TimeSpan::operator+(const TimeSpan& other) const
{
    return TimeSpan(
        Wrapping(static_cast<std::uint64_t>(Ticks()) + static_cast<std::uint64_t>(other.Ticks())));
}

TimeSpan TimeSpan::operator-(const TimeSpan& other) const
{
    return TimeSpan(
        Wrapping(static_cast<std::uint64_t>(Ticks()) - static_cast<std::uint64_t>(other.Ticks())));
}

DateTime TimeSpan::operator+(const DateTime& time) const
{
    return time + *this;
}

} // namespace YenoCommonNative
