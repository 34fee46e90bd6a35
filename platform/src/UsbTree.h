// What the layer knows of the USB devices: sysfs under YENO_SYSFS_ROOT
// (default /sys) and the device nodes under YENO_DEV_ROOT (default /dev).
// Every question reads sysfs again, so the answers follow devices that come
// and go. Nothing here trusts an attribute: a missing, empty, malformed or
// short one gives no value.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "win32/Com.h"
#include "win32/Types.h"
#include "win32/Usb.h"

namespace YenoPlatform::Usb {

std::string SysfsRoot();
std::string DeviceRoot();

// The raw bytes of an attribute of a sysfs entry under bus/usb/devices
// (at most 64 KiB); none when missing or unreadable.
std::optional<std::string> Attribute(const std::string& entry, const std::string& attribute);
// The text of an attribute without one trailing line feed.
std::optional<std::string> TextAttribute(const std::string& entry, const std::string& attribute);
// A whole number written in the base (10 or 16), a trailing line feed
// allowed; none for anything else or a value above the limit.
std::optional<unsigned long> NumberAttribute(const std::string& entry, const std::string& attribute,
                                             int base, unsigned long limit);

// A sysfs name may only be a USB device or interface name: letters, digits,
// '-', '.', ':' and '_', never "." or "..".
bool IsEntryName(const std::string& name);
bool EntryExists(const std::string& name);

// USB devices (names without ':') in bus and port order.
std::vector<std::string> Devices();
// The interfaces "<device>:<c>.<i>" of one device, in order.
std::vector<std::string> InterfacesOf(const std::string& device);

// The device descriptor: the first 18 bytes of `descriptors`.
std::optional<USB_DEVICE_DESCRIPTOR> DeviceDescriptorOf(const std::string& device);
// The whole first configuration descriptor (wTotalLength bytes) from
// `descriptors`; none when it is cut short.
std::optional<std::string> ConfigurationOf(const std::string& device);
int InterfaceCountOf(const std::string& device); // 0 when unknown

// A hub is a device of class 09 with a port count.
bool IsHub(const std::string& device);
std::optional<unsigned long> PortCountOf(const std::string& hub);
// The name of what sits on port p of a hub: "B-p" under root hub "usbB",
// "H.p" under hub H.
std::string ChildName(const std::string& hub, unsigned long port);
// The entry that an entry sits under; empty for a root hub.
std::string ParentName(const std::string& entry);

// A printer-class interface: bInterfaceClass 07 with a usbmisc/lpN entry.
// Gives "lpN", or none.
std::optional<std::string> PrinterNodeOf(const std::string& interface);
// The first printer-class interface of a device, or empty.
std::string PrinterInterfaceOf(const std::string& device);

// Device-interface paths in the Windows form
// \\?\usb#vid_xxxx&pid_xxxx[&mi_NN]#<sysfs name>#{class}.
std::wstring InterfacePath(const GUID& interfaceClass, const std::string& entry);
struct ParsedPath
{
    GUID interfaceClass;
    std::string entry;
};
// Takes a path apart; none when it is not one of the layer's USB paths or
// no longer names the device it was made for.
std::optional<ParsedPath> ParsePath(const wchar_t* path);
bool IsUsbPath(const wchar_t* path);

// A small number that stands for a sysfs entry for the life of the process.
DWORD DevInstOf(const std::string& entry);
std::optional<std::string> EntryOfDevInst(DWORD devInst);

} // namespace YenoPlatform::Usb
