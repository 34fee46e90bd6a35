#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace Calibrate {

// Ctrl-C as the run sees it. The signal handler only writes a byte into a
// pipe and hands SIGINT back to the system, so a second Ctrl-C ends the
// process at once; a thread of this object reads the pipe and calls
// `onInterrupt` there, in normal code, once. One object at a time.
class InterruptWatch
{
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True from the first Ctrl-C on.
    bool Interrupted() const { return interrupted_.load(); }

private:
    void Watch();

    std::function<void()> onInterrupt_;
    std::atomic<bool> interrupted_{false};
    std::thread watcher_;
};

} // namespace Calibrate
