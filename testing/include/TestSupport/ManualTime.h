#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "TestSupport/TimeScopes.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Time.h"

namespace TestSupport {

// A clock that moves only when the code under test asks it to: every Sleep
// advances it by the pause asked for (which is recorded, not waited), and
// every reading of the clock may advance it by a fixed step, so that loops
// that only read can be timed too. It drives both the system clock and the
// monotonic tick count; only ChangeSystemClock moves one without the other,
// as a user or a time service setting the clock does.
class ManualTime
{
public:
    static constexpr ULONGLONG TicksPerMillisecond = 10000;
    // Where the tick count stands at the start: a machine up for a while.
    static constexpr ULONGLONG StartTickCount = 5 * 24 * 3600 * 1000ULL;

    explicit ManualTime(const SYSTEMTIME& start = {2026, 3, 0, 14, 9, 30, 0, 0})
        : start_(FixedClock::TicksOf(start))
    {
        previousClock_ = YenoPlatform::SetClockFunction(
            [this] { return start_ + Read() + static_cast<ULONGLONG>(systemClockShift_.load()); });
        previousTickCount_ = YenoPlatform::SetTickCountFunction(
            [this] { return StartTickCount + Read() / TicksPerMillisecond; });
        previousSleep_ = YenoPlatform::SetSleepFunction([this](DWORD milliseconds) {
            std::function<void(DWORD)> onPause;
            {
                std::lock_guard lock(mutex_);
                pauses_.push_back(milliseconds);
                onPause = onPause_;
            }
            elapsed_ += milliseconds * TicksPerMillisecond;
            if (onPause) onPause(milliseconds);
        });
    }
    ~ManualTime()
    {
        YenoPlatform::SetSleepFunction(previousSleep_);
        YenoPlatform::SetTickCountFunction(previousTickCount_);
        YenoPlatform::SetClockFunction(previousClock_);
    }
    ManualTime(const ManualTime&) = delete;
    ManualTime& operator=(const ManualTime&) = delete;

    // Each reading of either clock from now on moves time on by this much.
    void StepEachReading(ULONGLONG milliseconds)
    {
        stepTicks_ = milliseconds * TicksPerMillisecond;
    }
    void Advance(ULONGLONG milliseconds) { elapsed_ += milliseconds * TicksPerMillisecond; }
    // Sets the system clock forward (or back, for a negative value) without
    // any time passing: the tick count stays where it is.
    void ChangeSystemClock(LONGLONG milliseconds)
    {
        systemClockShift_ += milliseconds * static_cast<LONGLONG>(TicksPerMillisecond);
    }
    // Called after each pause has been recorded and the clocks moved on; it
    // runs on the thread that paused.
    void OnPause(std::function<void(DWORD milliseconds)> call)
    {
        std::lock_guard lock(mutex_);
        onPause_ = std::move(call);
    }

    std::vector<DWORD> Pauses() const
    {
        std::lock_guard lock(mutex_);
        return pauses_;
    }

private:
    // The time passed so far, in FILETIME ticks, before this reading's step.
    ULONGLONG Read() { return elapsed_.fetch_add(stepTicks_.load()); }

    const ULONGLONG start_;
    std::atomic<ULONGLONG> elapsed_{0};
    std::atomic<LONGLONG> systemClockShift_{0};
    std::atomic<ULONGLONG> stepTicks_{0};
    mutable std::mutex mutex_;
    std::vector<DWORD> pauses_;
    std::function<void(DWORD)> onPause_;
    YenoPlatform::ClockFunction previousClock_;
    YenoPlatform::TickCountFunction previousTickCount_;
    YenoPlatform::SleepFunction previousSleep_;
};

} // namespace TestSupport
