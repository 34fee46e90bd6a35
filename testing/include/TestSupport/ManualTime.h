#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "TestSupport/TimeScopes.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Time.h"

namespace TestSupport {

// A clock that moves only when the code under test asks it to: every Sleep
// advances it by the pause asked for (which is recorded, not waited), and
// every reading of the clock may advance it by a fixed step, so that loops
// that only read can be timed too.
class ManualTime
{
public:
    static constexpr ULONGLONG TicksPerMillisecond = 10000;

    explicit ManualTime(const SYSTEMTIME& start = {2026, 3, 0, 14, 9, 30, 0, 0})
        : ticks_(FixedClock::TicksOf(start))
    {
        previousClock_ = YenoPlatform::SetClockFunction(
            [this] { return ticks_.fetch_add(stepTicks_.load()); });
        previousSleep_ = YenoPlatform::SetSleepFunction([this](DWORD milliseconds) {
            {
                std::lock_guard lock(mutex_);
                pauses_.push_back(milliseconds);
            }
            ticks_ += milliseconds * TicksPerMillisecond;
        });
    }
    ~ManualTime()
    {
        YenoPlatform::SetSleepFunction(previousSleep_);
        YenoPlatform::SetClockFunction(previousClock_);
    }
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;

    // Each reading of the clock from now on moves it on by this much.
    void StepEachReading(ULONGLONG milliseconds) { stepTicks_ = milliseconds * TicksPerMillisecond; }
    void Advance(ULONGLONG milliseconds) { ticks_ += milliseconds * TicksPerMillisecond; }

    std::vector<DWORD> Pauses() const
    {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    std::atomic<ULONGLONG> ticks_;
    std::atomic<ULONGLONG> stepTicks_{0};
    mutable std::mutex mutex_;
    std::vector<DWORD> pauses_;
    YenoPlatform::ClockFunction previousClock_;
    YenoPlatform::SleepFunction previousSleep_;
};

} // namespace TestSupport
