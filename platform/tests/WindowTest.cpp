/*
 * Checks how device changes reach windows: registered handlers receive posted and broadcast
 * messages, and kernel uevents are turned into the matching WM_DEVICECHANGE codes. The first test
 * follows a window from registration to removal. The second feeds hand-built uevents to the
 * parser, where a result of nullopt means that no change is to be announced. The last just starts
 * and stops the monitor.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "YenoPlatform/DeviceChange.h"
#include "YenoPlatform/WindowQueue.h"
#include "win32/Error.h"

namespace {

struct Posted
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST(WindowTest, PostReachesTheRegisteredQueueUntilTheWindowGoes)
{
    // Declared before the window is registered because the handler holds a reference to it, and it
    // must outlive the registration.
    std::vector<Posted> posted;
    HWND window = YenoPlatform::RegisterWindow([&](HWND w, UINT m, WPARAM wp, LPARAM lp) {
        posted.push_back({w, m, wp, lp});
    });
    HWND other = YenoPlatform::RegisterWindow([](HWND, UINT, WPARAM, LPARAM) {});
    EXPECT_NE(window, other);

    EXPECT_TRUE(PostMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 5));
    // The message is already here when PostMessageW returns: in this test the handler runs during
    // the call, with no message loop.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, window);
    EXPECT_EQ(posted[0].message, WM_DEVICECHANGE);
    EXPECT_EQ(posted[0].wParam, DBT_DEVICEARRIVAL);
    EXPECT_EQ(posted[0].lParam, 5);

    // The result is the number of windows reached, two here, though just one of them records the
    // message.
    EXPECT_EQ(YenoPlatform::BroadcastMessage(WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0), 2);
    EXPECT_EQ(posted.size(), 2u);

    YenoPlatform::UnregisterWindow(window);
    YenoPlatform::UnregisterWindow(other);
    SetLastError(0);
    // A handle no longer registered is refused with an error, and the handler is not run again:
    // the count below stays at 2.
    EXPECT_FALSE(PostMessageW(window, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_EQ(posted.size(), 2u);
}

// Builds a message in the kernel's form: a header like add@/devices/..., then KEY=value fields,
// each closed by a NUL, the last one included. The string therefore contains NULs, and its size
// has to be passed along with it.
std::string Uevent(std::initializer_list<const char*> fields)
{
    std::string text;
    for (const char* field : fields) {
        text += field;
        text.push_back('\0');
    }
    return text;
}

struct UeventCase
{
    const char* name;
    std::string message;
    std::optional<WPARAM> change;
};

TEST(WindowTest, UeventsBecomeDeviceChanges)
{
    // A complete message, also used below with its last three characters cut off. That removes the
    // 12 and the NUL, leaving an unclosed SEQNUM= field, and the whole message must be ignored
    // even though the fields that matter are intact.
    const std::string addDevice = Uevent({"add@/devices/pci0000:00/usb1/1-1", "ACTION=add",
                                          "DEVPATH=/devices/pci0000:00/usb1/1-1", "SUBSYSTEM=usb",
                                          "DEVTYPE=usb_device", "SEQNUM=12"});
    // A whole device gives an arrival or removal. An interface counts once a driver is bound to
    // it, not when it is added, and a new printer node counts as a change in the tree. The header
    // and the ACTION field must agree.
    const UeventCase cases[] = {
        {"device added", addDevice, DBT_DEVICEARRIVAL},
        {"device removed",
         Uevent(
             {"remove@/devices/usb1/1-1", "ACTION=remove", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}),
         DBT_DEVICEREMOVECOMPLETE},
        {"interface bound",
         Uevent({"bind@/devices/usb1/1-1/1-1:1.0", "ACTION=bind", "SUBSYSTEM=usb",
                 "DEVTYPE=usb_interface"}),
         DBT_DEVNODES_CHANGED},
        {"printer node added",
         Uevent({"add@/devices/usb1/1-1/1-1:1.0/usbmisc/lp0", "ACTION=add", "SUBSYSTEM=usbmisc"}),
         DBT_DEVNODES_CHANGED},
        {"interface added",
         Uevent({"add@/devices/usb1/1-1/1-1:1.0", "ACTION=add", "SUBSYSTEM=usb",
                 "DEVTYPE=usb_interface"}),
         std::nullopt},
        {"another subsystem",
         Uevent({"add@/devices/virtual/net/eth1", "ACTION=add", "SUBSYSTEM=net"}), std::nullopt},
        {"action disagrees with header",
         Uevent({"add@/devices/usb1/1-1", "ACTION=remove", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}),
         std::nullopt},
        {"no action field",
         Uevent({"add@/devices/usb1/1-1", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}), std::nullopt},
        {"cut inside a field", addDevice.substr(0, addDevice.size() - 3), std::nullopt},
        {"no header end", std::string("add@/devices/usb1/1-1"), std::nullopt},
        {"header without device path",
         Uevent({"add@", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}), std::nullopt},
        {"udev's own form",
         Uevent({"libudev", "ACTION=add", "SUBSYSTEM=usb", "DEVTYPE=usb_device"}), std::nullopt},
        {"empty", std::string(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(YenoPlatform::DeviceChangeOfUevent(c.message.data(), c.message.size()), c.change)
            << c.name;
    }
    // A null pointer must be turned away before the length is used.
    EXPECT_EQ(YenoPlatform::DeviceChangeOfUevent(nullptr, 10), std::nullopt);
}

// Passes by reaching its end: the monitor is destroyed as the scope closes, and a stop that
// blocked would hang the test there.
TEST(WindowTest, MonitorStartsAndStopsWithoutHanging)
{
    // Whether netlink is open to us depends on the machine; either way the
    // monitor must come up and go down at once.
    YenoPlatform::DeviceChangeMonitor monitor;
    (void)monitor.Active();
}

} // namespace
