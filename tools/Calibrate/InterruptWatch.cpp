#include "InterruptWatch.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace Calibrate {
namespace {

// The pipe between the handler and the watcher: 'i' a Ctrl-C, 's' the end.
int pipeEnds[2] = {-1, -1};
struct sigaction previous;

extern "C" void OnSigint(int)
{
    const int saved = errno;
    const char interrupt = 'i';
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &interrupt, 1);
    errno = saved;
}

} // namespace

InterruptWatch::InterruptWatch(std::function<void()> onInterrupt)
    : onInterrupt_(std::move(onInterrupt))
{
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::runtime_error("can not watch for Ctrl-C: no pipe");
    struct sigaction action = {};
    action.sa_handler = OnSigint;
    sigemptyset(&action.sa_mask);
    // The first Ctrl-C comes here; the next one is the system's again.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(SIGINT, &action, &previous);
    watcher_ = std::thread([this] { Watch(); });
}

InterruptWatch::~InterruptWatch()
{
    sigaction(SIGINT, &previous, nullptr);
    const char stop = 's';
    [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &stop, 1);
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
        if (got < 0 && errno == EINTR)
            continue;
        if (got != 1 || byte == 's')
            return;
        if (!interrupted_.exchange(true))
            onInterrupt_();
    }
}

} // namespace Calibrate
