/*
 * Measures silence with a timed wait on a condition variable, on a thread that lives as long as
 * the object. Progress() and the destructor change the counter and the stop flag under the same
 * mutex and then wake that thread, which starts a new wait or ends.
 */
#include "InstrumentWatchdog.h"

namespace Calibrate {

InstrumentWatchdog::InstrumentWatchdog(std::chrono::milliseconds wait,
                                       std::function<bool()> waiting,
                                       std::function<void()> onSilence)
    : wait_(wait), waiting_(std::move(waiting)), onSilence_(std::move(onSilence)),
      watcher_([this] { Watch(); })
{
}

InstrumentWatchdog::~InstrumentWatchdog()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    watcher_.join();
}

void InstrumentWatchdog::Progress()
{
    {
        std::lock_guard lock(mutex_);
        ++progress_;
    }
    changed_.notify_all();
}

void InstrumentWatchdog::Watch()
{
    std::unique_lock lock(mutex_);
    unsigned seen = progress_;
    while (!stop_) {
        // waiting_ runs with the mutex held, so it must not call Progress(). A wake-up before the
        // timeout just starts a full new wait.
        if (changed_.wait_for(lock, wait_) == std::cv_status::timeout && !stop_ &&
            progress_ == seen && waiting_()) {
            // Released so that events can still be counted while the callback runs.
            lock.unlock();
            onSilence_();
            lock.lock();
        }
        seen = progress_;
    }
}

} // namespace Calibrate
