/*
 * Opens USB hubs and USB printers by device path and answers control requests on the resulting
 * handles. OpenUsbPath parses the path and registers either a hub object, which holds only a
 * device name, or a printer object around an open device node. DeviceIoControl looks the handle up
 * again and picks the request handlers by the object's dynamic type. Hub answers are rebuilt from
 * the Usb helpers at each request, without opening the hub; a printer is asked through its node
 * first. The one setting shared by the printers is the read wait.
 */
#include "UsbDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileObject.h"
#include "KernelObject.h"
#include "LastError.h"
#include "UsbTree.h"
#include "YenoPlatform/NativePath.h"
#include "YenoPlatform/PlatformControl.h"
#include "YenoPlatform/Utf16Units.h"
#include "win32/SetupApi.h"
#include "win32/Usb.h"

namespace YenoPlatform {
namespace {

// Milliseconds that a printer read waits for input. Atomic because SetDeviceReadWait may change it
// while other threads are reading.
std::atomic<DWORD> deviceReadWait{1000};

// The usblp driver's request for the cached IEEE 1284 device ID; its reply
// starts with the ID's length (two bytes, big-endian, counting themselves).
constexpr unsigned DeviceIdSize = 1024;
// The buffer size is encoded in the request number itself, so the reply buffer in DeviceIdOf must
// use the same DeviceIdSize.
constexpr unsigned long GetDeviceIdRequest =
    _IOC(_IOC_READ, 'P', 1, DeviceIdSize); // LPIOC_GET_DEVICE_ID(1024)

// Has no descriptor: the name is all that the hub requests need, and the type is what marks the
// handle as a hub in DeviceIoControl.
class UsbHubObject : public KernelObject
{
public:
    explicit UsbHubObject(std::string entry) : entry_(std::move(entry)) {}
    const std::string& Entry() const { return entry_; }

private:
    std::string entry_;
};

// Keeps the interface name beside the descriptor because DeviceIdOf falls back to sysfs when the
// node gives no ID.
class UsbPrinterObject : public FileObject
{
public:
    UsbPrinterObject(int descriptor, FileRights access, const struct stat& status,
                     std::string interface)
        : FileObject(descriptor, -1, access, false, status.st_dev, status.st_ino),
          interface_(std::move(interface))
    {
    }
    const std::string& Interface() const { return interface_; }

    // Returns 1 when input is ready, 0 when the wait ran out and -1 with the error set on failure.
    int AwaitInput() override
    {
        struct pollfd wait = {Descriptor(), POLLIN, 0};
        int count;
        do {
            // poll takes an int and waits without end on a negative one, so larger settings are
            // capped: 0xFFFFFFFF becomes 0x7FFFFFFF ms. A signal restarts the wait at its full
            // length.
            count = poll(&wait, 1, static_cast<int>(std::min<DWORD>(deviceReadWait, 0x7FFFFFFF)));
        } while (count < 0 && errno == EINTR);
        if (count < 0) return FailFromErrno(-1);
        if (count == 0) return 0;
        // Tested before the error case, so input that is still pending is reported even if a
        // hang-up arrives with it. With no POLLIN, poll woke only for an error or hang-up.
        if ((wait.revents & POLLIN) != 0) return 1;
        return Fail(ERROR_DEVICE_NOT_CONNECTED, -1);
    }

private:
    std::string interface_;
};

HANDLE OpenPrinterNode(const std::string& interface, DWORD desiredAccess)
{
    const auto node = Usb::PrinterNodeOf(interface);
    if (!node) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    FileRights access;
    access.read = (desiredAccess & (GENERIC_READ | GENERIC_ALL | FILE_READ_DATA)) != 0;
    access.write = (desiredAccess & (GENERIC_WRITE | GENERIC_ALL | FILE_WRITE_DATA)) != 0;
    // O_NOCTTY keeps the node from becoming the process's controlling terminal, and O_CLOEXEC
    // keeps it out of programs started with exec.
    int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // A request with neither right still opens the node read-only, which leaves a descriptor for
    // the device ID query, while the access record grants neither reading nor writing.
    flags |= access.write ? (access.read ? O_RDWR : O_WRONLY) : O_RDONLY;
    // Never O_CREAT: a missing node stays missing.
    const std::string path = Usb::DeviceRoot() + "/usb/" + *node;
    const int descriptor = open(path.c_str(), flags);
    if (descriptor < 0) return FailFromErrno(INVALID_HANDLE_VALUE);
    struct stat status;
    // Checked on the open descriptor rather than on the path, so the node tested is the node used.
    // Until the printer object is built, each failure path has to close the descriptor.
    if (fstat(descriptor, &status) != 0 || !S_ISCHR(status.st_mode)) {
        close(descriptor);
        return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    }
    // Opened without blocking only so that no node can hold up the open;
    // reads wait with poll and writes block as the driver lets them.
    const int current = fcntl(descriptor, F_GETFL);
    if (current < 0 || fcntl(descriptor, F_SETFL, current & ~O_NONBLOCK) != 0) {
        // Translated before close, which may overwrite errno.
        const DWORD error = Win32ErrorFromErrno(errno);
        close(descriptor);
        return Fail(error, INVALID_HANDLE_VALUE);
    }
    SetLastError(ERROR_SUCCESS);
    return RegisterHandle(
        std::make_shared<UsbPrinterObject>(descriptor, access, status, interface));
}

// --- hub requests -------------------------------------------------------

template <typename T> T ReadIn(LPVOID in, DWORD inSize)
{
    // Copied rather than cast, since the caller's buffer need not be aligned. Bytes beyond a short
    // input stay zero.
    T value{};
    std::memcpy(&value, in, std::min<std::size_t>(sizeof value, inSize));
    return value;
}

// The port's child, when the port exists; empty when nothing is attached.
bool ChildOnPort(const std::string& hub, ULONG port, std::string& child)
{
    // Ports count from 1, so on a four-port hub 1 to 4 are accepted and 0 and 5 fail. An existing
    // port with nothing attached is a success with an empty child, and each caller decides what
    // that means.
    const auto ports = Usb::PortCountOf(hub);
    if (!ports || port == 0 || port > *ports) return Fail(ERROR_INVALID_PARAMETER, false);
    child = Usb::ChildName(hub, port);
    if (!Usb::EntryExists(child)) child.clear();
    return true;
}

BOOL NodeInformation(const std::string& hub, LPVOID out, DWORD outSize, LPDWORD returned)
{
    if (out == nullptr || outSize < sizeof(USB_NODE_INFORMATION)) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    const auto ports = Usb::PortCountOf(hub);
    if (!ports) return Fail(ERROR_GEN_FAILURE, FALSE);
    // Zeroed first, so hub properties not filled in below are reported as 0.
    USB_NODE_INFORMATION information{};
    information.NodeType = UsbHub;
    auto& descriptor = information.u.HubInformation.HubDescriptor;
    descriptor.bDescriptorLength = 9;
    descriptor.bDescriptorType = USB_HUB_DESCRIPTOR_TYPE;
    descriptor.bNumberOfPorts = static_cast<UCHAR>(*ports);
    std::memcpy(out, &information, sizeof information);
    if (returned != nullptr) *returned = sizeof information;
    return TRUE;
}

// sysfs gives the speed as text in Mbit/s. A missing attribute counts as full speed, and text
// other than the three listed, such as "5000" or "10000", as SuperSpeed.
UCHAR SpeedOf(const std::string& device)
{
    const auto speed = Usb::TextAttribute(device, "speed");
    if (!speed) return UsbFullSpeed;
    if (*speed == "1.5") return UsbLowSpeed;
    if (*speed == "12") return UsbFullSpeed;
    if (*speed == "480") return UsbHighSpeed;
    return UsbSuperSpeed;
}

BOOL ConnectionInformation(const std::string& hub, LPVOID in, DWORD inSize, LPVOID out,
                           DWORD outSize, LPDWORD returned)
{
    // Leaves out one USB_PIPE_INFO, so a buffer with no room for a pipe entry is accepted; the
    // copy below must use this size too and not the whole structure.
    constexpr DWORD size = sizeof(USB_NODE_CONNECTION_INFORMATION_EX) - sizeof(USB_PIPE_INFO);
    if (in == nullptr || inSize < sizeof(ULONG)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (out == nullptr || outSize < size) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    const auto port = ReadIn<ULONG>(in, inSize);
    std::string child;
    if (!ChildOnPort(hub, port, child)) return FALSE;
    USB_NODE_CONNECTION_INFORMATION_EX information{};
    information.ConnectionIndex = port;
    // An empty port is a valid answer here, whereas the driver key and descriptor requests fail
    // with ERROR_DEVICE_NOT_CONNECTED for it.
    information.ConnectionStatus = NoDeviceConnected;
    if (!child.empty()) {
        if (const auto descriptor = Usb::DeviceDescriptorOf(child)) {
            information.DeviceDescriptor = *descriptor;
            information.DeviceIsHub = descriptor->bDeviceClass == 0x09 ? 1 : 0;
            // An attribute that cannot be read is reported as 0 instead of failing the request.
            information.CurrentConfigurationValue = static_cast<UCHAR>(
                Usb::NumberAttribute(child, "bConfigurationValue", 10, 0xFF).value_or(0));
            information.DeviceAddress =
                static_cast<USHORT>(Usb::NumberAttribute(child, "devnum", 10, 0xFFFF).value_or(0));
            information.Speed = SpeedOf(child);
            information.ConnectionStatus = DeviceConnected;
        } else {
            // The child is listed but its device descriptor cannot be had, so only the port number
            // and this status are filled in.
            information.ConnectionStatus = DeviceFailedEnumeration;
        }
    }
    // No pipe is reported: the list of open pipes is not in sysfs.
    std::memcpy(out, &information, size);
    if (returned != nullptr) *returned = size;
    return TRUE;
}

// The child's own device name serves as its driver key. A buffer too short for the name still
// succeeds and gets the beginning of it.
BOOL DriverKeyName(const std::string& hub, LPVOID in, DWORD inSize, LPVOID out, DWORD outSize,
                   LPDWORD returned)
{
    constexpr DWORD header = offsetof(USB_NODE_CONNECTION_DRIVERKEY_NAME, DriverKeyName);
    if (in == nullptr || inSize < sizeof(ULONG)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (out == nullptr || outSize < sizeof(USB_NODE_CONNECTION_DRIVERKEY_NAME)) {
        return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    }
    // Read before the output is cleared, so a caller may pass one buffer as both input and output.
    const auto port = ReadIn<ULONG>(in, inSize);
    std::string child;
    if (!ChildOnPort(hub, port, child)) return FALSE;
    if (child.empty()) return Fail(ERROR_DEVICE_NOT_CONNECTED, FALSE);
    std::u16string key = Utf16Units(WidePath(child));
    key.push_back(u'\0');
    // The full length in bytes, NUL included. With a header of 8 bytes, the name "1-2" gives 8 + 4
    // * 2 = 16.
    const auto actual = static_cast<ULONG>(header + key.size() * sizeof(char16_t));
    auto* bytes = static_cast<unsigned char*>(out);
    std::memset(bytes, 0, outSize);
    std::memcpy(bytes, &port, sizeof port);
    std::memcpy(bytes + sizeof(ULONG), &actual, sizeof actual);
    // What fits; the caller asks again with ActualLength bytes.
    const DWORD copied = std::min<DWORD>(outSize, actual);
    // Cannot go below zero: the buffer was checked to hold the structure, and actual always counts
    // at least the NUL. With 12 bytes of room in the example, "1-" is copied without a terminator.
    std::memcpy(bytes + header, key.data(), copied - header);
    if (returned != nullptr) *returned = copied;
    return TRUE;
}

// The bytes of a string descriptor: bLength, type 3, UTF-16LE text.
std::string StringDescriptor(const std::u16string& text)
{
    // bLength is a single byte: 126 units make 2 + 252 = 254, while 127 would make 256. Longer
    // text is cut.
    const std::size_t units = std::min<std::size_t>(text.size(), 126);
    std::string descriptor(2 + units * 2, '\0');
    descriptor[0] = static_cast<char>(descriptor.size());
    descriptor[1] = static_cast<char>(USB_STRING_DESCRIPTOR_TYPE);
    for (std::size_t i = 0; i < units; ++i) {
        // Low byte first whatever the host's byte order, as the descriptor format demands.
        descriptor[2 + 2 * i] = static_cast<char>(text[i] & 0xFF);
        descriptor[3 + 2 * i] = static_cast<char>(text[i] >> 8);
    }
    return descriptor;
}

// The language ID that string requests carry in wIndex, and the only one answered.
constexpr USHORT EnglishUnitedStates = 0x0409;

// The descriptor a device would send for the request, from sysfs.
std::optional<std::string> DescriptorOf(const std::string& device, USHORT value, USHORT index)
{
    // The high byte selects the kind of descriptor and the low byte its number: 0x0302 asks for
    // string 2.
    const UCHAR type = static_cast<UCHAR>(value >> 8);
    const UCHAR number = static_cast<UCHAR>(value & 0xFF);
    // Needed for string requests as well, because it holds the string numbers that are matched
    // below.
    const auto deviceDescriptor = Usb::DeviceDescriptorOf(device);
    if (!deviceDescriptor) return std::nullopt;
    if (type == USB_DEVICE_DESCRIPTOR_TYPE && number == 0) {
        return std::string(reinterpret_cast<const char*>(&*deviceDescriptor),
                           sizeof(USB_DEVICE_DESCRIPTOR));
    }
    if (type == USB_CONFIGURATION_DESCRIPTOR_TYPE && number == 0)
        return Usb::ConfigurationOf(device);
    if (type != USB_STRING_DESCRIPTOR_TYPE) return std::nullopt;
    const bool hasManufacturer = Usb::Attribute(device, "manufacturer").has_value();
    const bool hasProduct = Usb::Attribute(device, "product").has_value();
    if (number == 0) {
        // sysfs does not show the language list; its strings are taken as
        // the one language most devices have.
        if (!hasManufacturer && !hasProduct) return StringDescriptor(u"");
        // The language list has the form of a string descriptor with one unit per language, here
        // the bytes 04 03 09 04.
        return StringDescriptor(std::u16string(1, static_cast<char16_t>(EnglishUnitedStates)));
    }
    if (index != EnglishUnitedStates) return std::nullopt;
    const char* attribute = nullptr;
    // Number 0 has already returned above, so a device that sets an index to 0, meaning no such
    // string, cannot match by accident.
    if (number == deviceDescriptor->iManufacturer) {
        attribute = "manufacturer";
    } else if (number == deviceDescriptor->iProduct) {
        attribute = "product";
    } else if (number == deviceDescriptor->iSerialNumber) {
        attribute = "serial";
    }
    if (attribute == nullptr) return std::nullopt;
    const auto text = Usb::TextAttribute(device, attribute);
    if (!text) return std::nullopt;
    return StringDescriptor(Utf16Units(WidePath(*text)));
}

BOOL DescriptorFromNodeConnection(const std::string& hub, LPVOID in, DWORD inSize, LPVOID out,
                                  DWORD outSize, LPDWORD returned)
{
    constexpr DWORD header = offsetof(USB_DESCRIPTOR_REQUEST, Data);
    if (in == nullptr || inSize < header) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (out == nullptr || outSize < header) return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
    USB_DESCRIPTOR_REQUEST request;
    // Only the header is copied, and Data is not touched. This local copy also lets the input and
    // output be the same buffer.
    std::memcpy(&request, in, header);
    std::string child;
    if (!ChildOnPort(hub, request.ConnectionIndex, child)) return FALSE;
    if (child.empty()) return Fail(ERROR_DEVICE_NOT_CONNECTED, FALSE);
    const auto descriptor =
        DescriptorOf(child, request.SetupPacket.wValue, request.SetupPacket.wIndex);
    if (!descriptor) return Fail(ERROR_GEN_FAILURE, FALSE);
    // The smallest of what exists, what was asked for and what fits. An 18-byte device descriptor
    // requested with wLength 8 yields 8 bytes and still succeeds. The subtraction cannot wrap, as
    // outSize was checked against header.
    const std::size_t count =
        std::min<std::size_t>({descriptor->size(), request.SetupPacket.wLength, outSize - header});
    auto* bytes = static_cast<unsigned char*>(out);
    // The request is repeated in front of the data, so the descriptor starts at the same offset as
    // Data.
    std::memcpy(bytes, &request, header);
    std::memcpy(bytes + header, descriptor->data(), count);
    if (returned != nullptr) *returned = static_cast<DWORD>(header + count);
    return TRUE;
}

// --- printer requests ---------------------------------------------------

std::optional<std::string> DeviceIdOf(const UsbPrinterObject& printer)
{
    unsigned char reply[DeviceIdSize] = {};
    if (ioctl(printer.Descriptor(), GetDeviceIdRequest, reply) >= 0) {
        // Length bytes 0x01 0x20 mean 288, of which 286 are text. The lower bound of 2 keeps
        // length - 2 from wrapping, and the upper one keeps the copy inside reply.
        std::size_t length = (static_cast<std::size_t>(reply[0]) << 8) | reply[1];
        length = std::clamp<std::size_t>(length, 2, DeviceIdSize);
        std::string id(reinterpret_cast<const char*>(reply) + 2, length - 2);
        // Cuts at the first NUL, if there is one, so padding in the reply does not become part of
        // the ID.
        return id.substr(0, id.find('\0'));
    }
    // Where the node does not answer the request, sysfs has the ID the
    // driver read when the printer came.
    auto id = Usb::TextAttribute(printer.Interface(), "ieee1284_id");
    if (id) *id = id->substr(0, id->find('\0'));
    return id;
}

BOOL QueryDeviceId(const UsbPrinterObject& printer, LPVOID out, DWORD outSize, LPDWORD returned)
{
    // A null buffer is accepted with size 0; the call then succeeds and reports 0 bytes.
    if (out == nullptr && outSize > 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto id = DeviceIdOf(printer);
    if (!id) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    // The text, and its NUL where there is room.
    const DWORD count = std::min<DWORD>(static_cast<DWORD>(id->size()), outSize);
    if (count > 0) std::memcpy(out, id->data(), count);
    DWORD total = count;
    // An ID of 100 characters in a 1024-byte buffer returns 101. In a buffer of exactly 100 it
    // returns 100 without a NUL, so callers must go by the returned count.
    if (count < outSize) static_cast<char*>(out)[total++] = '\0';
    if (returned != nullptr) *returned = total;
    return TRUE;
}

} // namespace

HANDLE OpenUsbPath(LPCWSTR path, DWORD desiredAccess, DWORD creationDisposition)
{
    // The disposition is only checked for range. It does not change how the node is opened, since
    // devices are neither created nor truncated.
    if (creationDisposition < CREATE_NEW || creationDisposition > TRUNCATE_EXISTING) {
        return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    }
    const auto parsed = Usb::ParsePath(path);
    if (!parsed) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    const auto& interfaceClass = parsed->interfaceClass;
    if (std::memcmp(&interfaceClass, &GUID_DEVINTERFACE_USB_HUB, sizeof(GUID)) == 0) {
        // The path may name an entry that is no longer there or is not a hub, so this is checked
        // before a handle is given out. desiredAccess plays no part for hubs.
        if (!Usb::IsHub(parsed->entry)) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
        SetLastError(ERROR_SUCCESS);
        return RegisterHandle(std::make_shared<UsbHubObject>(parsed->entry));
    }
    if (std::memcmp(&interfaceClass, &GUID_DEVINTERFACE_USBPRINT, sizeof(GUID)) == 0) {
        return OpenPrinterNode(parsed->entry, desiredAccess);
    }
    // A USB device opens as its printer, as the printer-class driver of a
    // device with one interface does.
    const std::string interface = Usb::PrinterInterfaceOf(parsed->entry);
    if (interface.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    return OpenPrinterNode(interface, desiredAccess);
}

// Returns the previous wait so that it can be restored. A poll already under way keeps its old
// limit.
DWORD SetDeviceReadWait(DWORD milliseconds)
{
    return deviceReadWait.exchange(milliseconds);
}

} // namespace YenoPlatform

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, LPVOID inBuffer, DWORD inBufferSize,
                     LPVOID outBuffer, DWORD outBufferSize, LPDWORD bytesReturned,
                     LPOVERLAPPED overlapped)
{
    using namespace YenoPlatform;
    // Cleared first because the handlers set the count only on success, so a failed request
    // reports 0 bytes.
    if (bytesReturned != nullptr) *bytesReturned = 0;
    // Requests are carried out synchronously, so an overlapped one is refused instead of being
    // completed at once.
    if (overlapped != nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The shared pointer keeps the object alive for the whole request, even if another thread
    // closes the handle meanwhile.
    const auto object = LookUpHandle(device);
    if (!object) return FALSE;
    if (const auto hub = std::dynamic_pointer_cast<UsbHubObject>(object)) {
        switch (ioControlCode) {
        case IOCTL_USB_GET_NODE_INFORMATION:
            return NodeInformation(hub->Entry(), outBuffer, outBufferSize, bytesReturned);
        case IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX:
            return ConnectionInformation(hub->Entry(), inBuffer, inBufferSize, outBuffer,
                                         outBufferSize, bytesReturned);
        case IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME:
            return DriverKeyName(hub->Entry(), inBuffer, inBufferSize, outBuffer, outBufferSize,
                                 bytesReturned);
        case IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION:
            return DescriptorFromNodeConnection(hub->Entry(), inBuffer, inBufferSize, outBuffer,
                                                outBufferSize, bytesReturned);
        default:
            return Fail(ERROR_INVALID_FUNCTION, FALSE);
        }
    }
    if (const auto printer = std::dynamic_pointer_cast<UsbPrinterObject>(object)) {
        if (ioControlCode == IOCTL_PAR_QUERY_DEVICE_ID) {
            return QueryDeviceId(*printer, outBuffer, outBufferSize, bytesReturned);
        }
    }
    // Reached by printers with another request code and by handles that are neither hub nor
    // printer.
    return Fail(ERROR_INVALID_FUNCTION, FALSE);
}
