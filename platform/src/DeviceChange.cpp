#include <linux/netlink.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <string_view>
#include <thread>

#include "YenoPlatform/DeviceChange.h"
#include "YenoPlatform/DeviceChangeControl.h"
#include "YenoPlatform/WindowQueue.h"
#include "win32/Synch.h"

namespace {

// The kernel's uevents carry "ACTION@DEVPATH" and then KEY=VALUE fields,
// each ended by a NUL byte.
struct Uevent
{
    std::string_view action;
    std::string_view subsystem;
    std::string_view devType;
};

bool ParseUevent(const char* message, std::size_t length, Uevent& event)
{
    std::string_view text(message, length);
    std::size_t end = text.find('\0');
    if (end == std::string_view::npos) return false;
    std::string_view header = text.substr(0, end);
    std::size_t at = header.find('@');
    if (at == std::string_view::npos || at == 0 || at + 1 >= header.size()) return false;
    std::string_view action;
    bool hasAction = false;
    std::size_t position = end + 1;
    while (position < text.size()) {
        std::size_t next = text.find('\0', position);
        // A field cut short (no NUL before the end) is not trusted.
        if (next == std::string_view::npos) return false;
        std::string_view field = text.substr(position, next - position);
        if (field.starts_with("ACTION=")) {
            action = field.substr(7);
            hasAction = true;
        } else if (field.starts_with("SUBSYSTEM=")) {
            event.subsystem = field.substr(10);
        } else if (field.starts_with("DEVTYPE=")) {
            event.devType = field.substr(8);
        }
        position = next + 1;
    }
    if (!hasAction || action != header.substr(0, at)) return false;
    event.action = action;
    return true;
}

} // namespace

std::optional<WPARAM> YenoPlatform::DeviceChangeOfUevent(const char* message, std::size_t length)
{
    if (message == nullptr) return std::nullopt;
    Uevent event;
    if (!ParseUevent(message, length, event)) return std::nullopt;
    if (event.subsystem == "usb") {
        if (event.devType == "usb_device") {
            if (event.action == "add") return DBT_DEVICEARRIVAL;
            if (event.action == "remove") return DBT_DEVICEREMOVECOMPLETE;
            return std::nullopt;
        }
        if (event.devType == "usb_interface" &&
            (event.action == "bind" || event.action == "unbind")) {
            return DBT_DEVNODES_CHANGED;
        }
        return std::nullopt;
    }
    if (event.subsystem == "usbmisc" && (event.action == "add" || event.action == "remove")) {
        return DBT_DEVNODES_CHANGED;
    }
    return std::nullopt;
}

namespace {

std::mutex& CallsMutex()
{
    static std::mutex mutex;
    return mutex;
}

YenoPlatform::UeventSocketCalls& CurrentCalls()
{
    static YenoPlatform::UeventSocketCalls calls;
    return calls;
}

int OpenUeventSocket()
{
    int socket = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
    if (socket < 0) return -1;
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = 1; // the kernel's own uevents, not those udev forwards
    if (::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        const int error = errno;
        ::close(socket);
        errno = error;
        return -1;
    }
    return socket;
}

} // namespace

YenoPlatform::UeventSocketCalls YenoPlatform::SetUeventSocketCalls(UeventSocketCalls calls)
{
    std::lock_guard lock(CallsMutex());
    std::swap(CurrentCalls(), calls);
    return calls;
}

struct YenoPlatform::DeviceChangeMonitor::State
{
    UeventSocketCalls calls;
    int socket = -1;
    int stop = -1;
    std::thread reader;

    int Open() { return calls.open ? calls.open() : OpenUeventSocket(); }

    int Poll(pollfd* waits, nfds_t count)
    {
        return calls.poll ? calls.poll(waits, count, -1) : ::poll(waits, count, -1);
    }

    ssize_t Receive(void* buffer, std::size_t length, sockaddr_nl& sender, socklen_t& senderLength)
    {
        const int flags = MSG_DONTWAIT | MSG_TRUNC;
        auto* address = reinterpret_cast<sockaddr*>(&sender);
        return calls.receive ? calls.receive(socket, buffer, length, flags, address, &senderLength)
                             : ::recvfrom(socket, buffer, length, flags, address, &senderLength);
    }

    bool Stopping() const
    {
        pollfd wait = {stop, POLLIN, 0};
        return ::poll(&wait, 1, 0) > 0;
    }

    // Every device change since the last message may be unknown to the
    // windows: they list their devices again.
    static void DeviceTreeChanged() { BroadcastMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0); }

    // The socket failed in a way that waiting does not mend. A monitor that
    // ended here would leave the windows without device changes for the rest
    // of the run, so it pauses and opens a fresh socket, for as long as it
    // takes. False when the monitor is told to end meanwhile.
    bool Reopen()
    {
        ::close(socket);
        socket = -1;
        for (;;) {
            Sleep(UeventRetryPause);
            if (Stopping()) return false;
            socket = Open();
            if (socket >= 0) break;
        }
        DeviceTreeChanged();
        return true;
    }

    void Read()
    {
        char buffer[8192];
        for (;;) {
            pollfd waits[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
            if (Poll(waits, 2) < 0) {
                if (errno == EINTR) continue;
                if (!Reopen()) return;
                continue;
            }
            if (waits[1].revents != 0) return;
            const short events = waits[0].revents;
            if (events == 0) continue;
            if ((events & (POLLHUP | POLLNVAL)) != 0) {
                if (!Reopen()) return;
                continue;
            }
            // An error on the socket (POLLERR) is read by the receive.
            sockaddr_nl sender{};
            socklen_t senderLength = sizeof(sender);
            ssize_t got = Receive(buffer, sizeof(buffer), sender, senderLength);
            if (got < 0) {
                if (errno == EINTR) continue;
                if (errno == EAGAIN || errno == EWOULDBLOCK) {
                    // Nothing to read after a bare error: waiting again
                    // would only wake again at once.
                    if ((events & POLLIN) != 0) continue;
                } else if (errno == ENOBUFS) {
                    // The kernel dropped uevents that overran the socket: an
                    // arrival or removal among them would be lost.
                    DeviceTreeChanged();
                    continue;
                }
                if (!Reopen()) return;
                continue;
            }
            // Only the kernel itself (port 0) is believed; a cut message is dropped.
            if (senderLength != sizeof(sender) || sender.nl_pid != 0) continue;
            if (static_cast<std::size_t>(got) > sizeof(buffer)) continue;
            if (auto change = DeviceChangeOfUevent(buffer, static_cast<std::size_t>(got))) {
                BroadcastMessage(WM_DEVICECHANGE, *change, 0);
            }
        }
    }
};

YenoPlatform::DeviceChangeMonitor::DeviceChangeMonitor() : state_(std::make_unique<State>())
{
    {
        std::lock_guard lock(CallsMutex());
        state_->calls = CurrentCalls();
    }
    int socket = state_->Open();
    if (socket < 0) return;
    int stop = ::eventfd(0, EFD_CLOEXEC);
    if (stop < 0) {
        ::close(socket);
        return;
    }
    state_->socket = socket;
    state_->stop = stop;
    state_->reader = std::thread([state = state_.get()] { state->Read(); });
}

YenoPlatform::DeviceChangeMonitor::~DeviceChangeMonitor()
{
    if (state_->reader.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] ssize_t written = ::write(state_->stop, &one, sizeof(one));
        state_->reader.join();
    }
    if (state_->socket >= 0) ::close(state_->socket);
    if (state_->stop >= 0) ::close(state_->stop);
}

bool YenoPlatform::DeviceChangeMonitor::Active() const
{
    return state_->reader.joinable();
}
