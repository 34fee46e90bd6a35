// WM_DEVICECHANGE from the kernel's uevents: a reader thread listens on the
// kernel's uevent netlink socket and broadcasts a device-change message to
// the registered windows for every USB device that comes or goes.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include "win32/Window.h"

namespace YenoPlatform {

// The wParam that a kernel uevent stands for: a USB device added gives
// DBT_DEVICEARRIVAL, removed DBT_DEVICEREMOVECOMPLETE; a USB interface
// bound to or unbound from its driver, or a printer node of the usbmisc
// class that comes or goes, gives DBT_DEVNODES_CHANGED. Anything else
// (another subsystem, a malformed or cut message) gives nothing.
std::optional<WPARAM> DeviceChangeOfUevent(const char* message, std::size_t length);

// While an object lives, uevents are read on a thread of its own and each
// one that stands for a device change is broadcast (BroadcastMessage). The
// reader only posts; it never calls into the windows' code. Where the
// socket cannot be opened (no netlink in a container, say) the monitor
// stays idle and Active() is false.
class DeviceChangeMonitor
{
public:
    DeviceChangeMonitor();
    ~DeviceChangeMonitor();
    DeviceChangeMonitor(const DeviceChangeMonitor&) = delete;
    DeviceChangeMonitor& operator=(const DeviceChangeMonitor&) = delete;

    bool Active() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace YenoPlatform
