#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace Calibrate {

// Ctrl-C, SIGTERM and SIGHUP as the run sees them: each asks the run to
// stop between two steps. The signal handler only writes the signal's
// number into a pipe; a thread of this object reads the pipe and calls
// `onInterrupt` there, in normal code, once, for the first signal. A second
// Ctrl-C or SIGTERM is the system's again and ends the process at once; a
// hangup often comes twice (from the terminal and from the shell), so a
// second SIGHUP is taken and changes nothing. From the first object on,
// SIGPIPE is ignored for the rest of the process: a reader of the output
// that went away costs the report, never the run's files or its exit
// status. One object at a time.
class InterruptWatch
{
public:
    explicit InterruptWatch(std::function<void()> onInterrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // True from the first signal on.
    bool Interrupted() const { return interrupted_.load(); }
    // The first signal that came (SIGINT, SIGTERM or SIGHUP), or 0.
    int Signal() const { return signal_.load(); }

private:
    void Watch();

    std::function<void()> onInterrupt_;
    std::atomic<int> signal_{0};
    std::atomic<bool> interrupted_{false};
    std::thread watcher_;
};

// How the run names a signal to the person: "Ctrl-C", "SIGTERM", "SIGHUP".
const char* SignalName(int signal);

} // namespace Calibrate
