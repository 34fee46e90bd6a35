// The seam under the device-change monitor: the calls it makes on the
// kernel's uevent socket, so that tests can feed it messages and failures
// without a kernel, a device or netlink.
#pragma once

#include <poll.h>
#include <sys/socket.h>

#include <cstddef>
#include <functional>

#include "win32/Types.h"

namespace YenoPlatform {

// A call left empty is the system's own. Each one fails as the system call
// does: -1 with errno set.
struct UeventSocketCalls
{
    // A socket bound to the kernel's uevents.
    std::function<int()> open;
    // The wait for a message or for the monitor's end, as poll.
    std::function<int(pollfd* waits, nfds_t count, int timeout)> poll;
    // One message, as recvfrom.
    std::function<ssize_t(int socket, void* buffer, std::size_t length, int flags, sockaddr* sender,
                          socklen_t* senderLength)>
        receive;
};

// Replaces the calls; a monitor keeps those in force when it was built for
// its whole life. Returns the previous ones.
UeventSocketCalls SetUeventSocketCalls(UeventSocketCalls calls);

// After a wait or receive that failed for good, the monitor pauses this long
// (Sleep) before it opens the socket again.
inline constexpr DWORD UeventRetryPause = 100;

} // namespace YenoPlatform
