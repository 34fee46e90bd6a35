#include "YenoCommunication/USBPrinterList.h"

#include <cstring>
#include <vector>

#include "win32/File.h"
#include "win32/SetupApi.h"
#include "win32/Synch.h"
#include "win32/Usb.h"

namespace YenoCommunication {
namespace {

using Buffer = std::vector<unsigned char>;

constexpr DWORD NodeInformationSize = 76;
constexpr DWORD ConnectionInformationSize = 35;
constexpr DWORD DriverKeyNameSize = 10;
constexpr DWORD DescriptorRequestSize = 12; // ConnectionIndex and the setup packet
// No hub reply is larger; a bigger length is a broken reply, not a request
// for that much memory.
constexpr DWORD ReplyLimit = 0x10000;

const wchar_t MakerName[] = L"VORAN";

template <typename T> T ValueAt(const Buffer& buffer, std::size_t offset)
{
    T value{};
    if (offset + sizeof value <= buffer.size())
        std::memcpy(&value, buffer.data() + offset, sizeof value);
    return value;
}

template <typename T> void PutAt(Buffer& buffer, std::size_t offset, T value)
{
    std::memcpy(buffer.data() + offset, &value, sizeof value);
}

bool Request(HANDLE hub, DWORD code, Buffer& buffer, DWORD* returned = nullptr)
{
    DWORD count = 0;
    const BOOL ok =
        DeviceIoControl(hub, code, buffer.data(), static_cast<DWORD>(buffer.size()), buffer.data(),
                        static_cast<DWORD>(buffer.size()), &count, nullptr);
    if (returned != nullptr) *returned = count;
    return ok != FALSE;
}

// UTF-16 text from an offset up to its first NUL or the end of the buffer.
std::wstring Utf16At(const Buffer& buffer, std::size_t offset)
{
    std::wstring text;
    for (std::size_t i = offset; i + 1 < buffer.size(); i += 2) {
        const char32_t unit = buffer[i] | (buffer[i + 1] << 8);
        if (unit == 0) break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < buffer.size()) {
            const char32_t low = buffer[i + 2] | (buffer[i + 3] << 8);
            if (low >= 0xDC00 && low < 0xE000) {
                text.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        text.push_back(unit >= 0xD800 && unit < 0xE000 ? L'\uFFFD' : static_cast<wchar_t>(unit));
    }
    return text;
}

Buffer DescriptorRequest(unsigned long port, USHORT value, USHORT index, USHORT length)
{
    Buffer buffer(DescriptorRequestSize + length, 0);
    PutAt<ULONG>(buffer, 0, static_cast<ULONG>(port));
    PutAt<USHORT>(buffer, 6, value);
    PutAt<USHORT>(buffer, 8, index);
    PutAt<USHORT>(buffer, 10, length);
    return buffer;
}

std::wstring StringDescriptor(HANDLE hub, unsigned long port, UCHAR index, USHORT language)
{
    const USHORT value = static_cast<USHORT>(0x0300 | index);
    Buffer first = DescriptorRequest(port, value, language, 4);
    if (!Request(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, first)) return {};
    const UCHAR length = first[DescriptorRequestSize];
    // Two bytes more than the descriptor, so the text always ends in a NUL.
    Buffer second = DescriptorRequest(port, value, language, static_cast<USHORT>(length + 2));
    if (!Request(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, second)) return {};
    return Utf16At(second, DescriptorRequestSize + 2);
}

int InterfaceCount(HANDLE hub, unsigned long port)
{
    constexpr USHORT configuration = 0x0200;
    Buffer first = DescriptorRequest(port, configuration, 0, 9);
    if (!Request(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, first)) return 0;
    const auto totalLength = ValueAt<USHORT>(first, DescriptorRequestSize + 2);
    if (totalLength < 9) return 0;
    Buffer whole = DescriptorRequest(port, configuration, 0, totalLength);
    if (!Request(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, whole)) return 0;
    return whole[DescriptorRequestSize + 4];
}

std::wstring DriverKey(HANDLE hub, unsigned long port)
{
    Buffer first(DriverKeyNameSize, 0);
    PutAt<ULONG>(first, 0, static_cast<ULONG>(port));
    if (!Request(hub, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, first)) return {};
    const auto actualLength = ValueAt<ULONG>(first, 4);
    if (actualLength < DriverKeyNameSize || actualLength > ReplyLimit) return {};
    Buffer whole(actualLength, 0);
    PutAt<ULONG>(whole, 0, static_cast<ULONG>(port));
    if (!Request(hub, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, whole)) return {};
    return Utf16At(whole, 8);
}

// The device path D and an interface path P belong to one vendor and
// product when they agree up to the second '#' of D (or to its end).
bool SameVendorAndProduct(const std::wstring& device, const std::wstring& interface)
{
    int hashes = 0;
    for (std::size_t i = 0; i < device.size(); ++i) {
        if (device[i] == L'#' && ++hashes == 2) return true;
        if (i >= interface.size() || device[i] != interface[i]) return false;
    }
    return true;
}

// The printer-class interface of a composite maker device. It is looked
// for among the interfaces of this very device: the first printer interface
// of the machine may belong to another printer of the same model. Any
// failure gives an empty path.
std::wstring PrinterInterfacePath(const DeviceInterfaceRecord& device)
{
    try {
        for (const auto& printer : DeviceInfo(GUID_DEVINTERFACE_USBPRINT)) {
            DEVINST parent = 0;
            if (CM_Get_Parent(&parent, printer.deviceInfoData.DevInst, 0) != CR_SUCCESS ||
                parent != device.deviceInfoData.DevInst) {
                continue;
            }
            if (SameVendorAndProduct(device.devicePath, printer.devicePath))
                return printer.devicePath;
        }
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

USBPrinterList::USBPrinterList()
{
    for (const auto& hub : DeviceInfo(GUID_DEVINTERFACE_USB_HUB))
        hubPaths_.push_back(hub.devicePath);
    const DeviceInfo devices(GUID_DEVINTERFACE_USB_DEVICE);

    for (const auto& path : hubPaths_) {
        HANDLE hub = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
        // A hub that cannot be opened ends the walk; what was found stays.
        if (hub == INVALID_HANDLE_VALUE) break;
        Buffer information(NodeInformationSize, 0);
        const unsigned long ports =
            Request(hub, IOCTL_USB_GET_NODE_INFORMATION, information) ? information[6] : 0;
        for (unsigned long port = 1; port <= ports; ++port) ReadPort(hub, port, devices);
        CloseHandle(hub);
    }
}

void USBPrinterList::ReadPort(HANDLE hub, unsigned long port, const DeviceInfo& devices)
{
    Buffer probe(ConnectionInformationSize, 0);
    PutAt<ULONG>(probe, 0, static_cast<ULONG>(port));
    DWORD size = 0;
    if (!Request(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, probe, &size)) return;
    // The fields below must lie inside the reply.
    if (size < ConnectionInformationSize || size > ReplyLimit) return;
    Buffer connection(size, 0);
    PutAt<ULONG>(connection, 0, static_cast<ULONG>(port));
    if (!Request(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, connection)) return;
    if (ValueAt<ULONG>(connection, 31) != DeviceConnected || connection[24] != 0) return;

    const std::wstring driverKey = DriverKey(hub, port);

    std::wstring manufacturer;
    std::wstring product;
    const std::wstring languages = StringDescriptor(hub, port, 0, 0);
    if (languages.size() == 1) {
        const auto language = static_cast<USHORT>(languages[0]);
        const UCHAR manufacturerIndex = connection[4 + 14];
        const UCHAR productIndex = connection[4 + 15];
        if (manufacturerIndex != 0)
            manufacturer = StringDescriptor(hub, port, manufacturerIndex, language);
        if (productIndex != 0) product = StringDescriptor(hub, port, productIndex, language);
    }

    const int interfaceCount = InterfaceCount(hub, port);
    const auto bcdDevice = ValueAt<USHORT>(connection, 16);

    if (driverKey.empty() || manufacturer.empty() || product.empty() || interfaceCount == 0) return;
    for (const auto& device : devices) {
        if (device.driverKey != driverKey) continue;
        std::wstring path = device.devicePath;
        if (manufacturer == MakerName && interfaceCount != 1) {
            path = PrinterInterfacePath(device);
            // Listed with an empty path, it would be taken for the simulated
            // printer.
            if (path.empty()) return;
        }
        printers_.push_back(PrinterRecord{path, product, manufacturer, interfaceCount, bcdDevice});
        return;
    }
}

} // namespace YenoCommunication
