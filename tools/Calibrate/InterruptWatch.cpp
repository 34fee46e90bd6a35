/*
 * Turns signals into one callback on an ordinary thread. The constructor opens the pipe, installs
 * the handlers and then starts the reader; the destructor puts the old handlers back before it
 * ends the reader and closes the pipe. The pipe and the saved actions are file-level because a
 * signal handler is given no object, so two watches at once would overwrite each other's.
 */
#include "InterruptWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace Calibrate {
namespace {

// The pipe between the handler and the watcher: a signal's number, or 0 for
// the end.
int pipeEnds[2] = {-1, -1};

struct Watched
{
    int signal;
    // Whether the first one hands the signal back to the system.
    bool once;
};
constexpr Watched WatchedSignals[] = {{SIGINT, true}, {SIGTERM, true}, {SIGHUP, false}};
constexpr std::size_t WatchedCount = std::size(WatchedSignals);
struct sigaction previous[WatchedCount];

extern "C" void OnSignal(int signal)
{
    // write can change errno, which the interrupted code may be about to read.
    const int saved = errno;
    // The numbers fit in one byte (SIGHUP 1, SIGINT 2, SIGTERM 15) and none is 0, the end mark.
    const char number = static_cast<char>(signal);
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &number, 1);
    errno = saved;
}

} // namespace

const char* SignalName(int signal)
{
    switch (signal) {
    case SIGINT:
        return "Ctrl-C";
    case SIGTERM:
        return "SIGTERM";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "a signal";
    }
}

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : onInterrupt_(std::move(onInterrupt))
{
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("can not watch for Ctrl-C: no pipe");
    for (std::size_t i = 0; i < WatchedCount; ++i) {
        struct sigaction action = {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESETHAND restores the default action as the first signal is delivered; SA_RESTART
        // lets restartable system calls resume instead of failing with EINTR.
        action.sa_flags = SA_RESTART | (WatchedSignals[i].once ? SA_RESETHAND : 0);
        sigaction(WatchedSignals[i].signal, &action, &previous[i]);
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    watcher_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch()
{
    for (std::size_t i = 0; i < WatchedCount; ++i)
        sigaction(WatchedSignals[i].signal, &previous[i], nullptr);
    const char stop = 0;
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &stop, 1);
    // Joined before the pipe is closed, since the thread may still be reading from it.
    watcher_.join();
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

void InterruptWatch::Watch()
{
    for (;;) {
        char byte = 0;
        const ssize_t got = read(pipeEnds[0], &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        if (got != 1 || byte == 0) return;
        int expected = 0;
        // Stored only while signal_ is 0: SIGHUP followed by SIGTERM leaves 1. It is set before
        // interrupted_, so whoever sees Interrupted() true also finds the signal's number.
        signal_.compare_exchange_strong(expected, byte);
        if (!interrupted_.exchange(true)) onInterrupt_();
    }
}

} // namespace Calibrate
