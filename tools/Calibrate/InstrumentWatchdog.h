#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Calibrate {

// Offline nobody is at the instrument, so a simulated instrument that gives
// nothing would hold the run for ever. From construction to destruction a
// thread of this object watches the instrument's events: after `wait`
// without one while `waiting()` holds, it calls `onSilence` there, and
// again after each further `wait` of silence.
class InstrumentWatchdog
{
public:
    InstrumentWatchdog(std::chrono::milliseconds wait, std::function<bool()> waiting,
                       std::function<void()> onSilence);
    // Stops the thread and waits for it.
    ~InstrumentWatchdog();
    InstrumentWatchdog(const InstrumentWatchdog&) = delete;
    InstrumentWatchdog& operator=(const InstrumentWatchdog&) = delete;

    // An event of the instrument came; from any thread.
    void Progress();

private:
    void Watch();

    const std::chrono::milliseconds wait_;
    const std::function<bool()> waiting_;
    const std::function<void()> onSilence_;
    std::mutex mutex_;
    std::condition_variable changed_;
    unsigned progress_ = 0;
    bool stop_ = false;
    // Last, so that it starts once everything it reads is there.
    std::thread watcher_;
};

} // namespace Calibrate
