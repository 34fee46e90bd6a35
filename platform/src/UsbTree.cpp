/*
 * Answers questions about the USB tree by reading sysfs afresh on each call: entry names are
 * listed and sorted, attributes are read as bytes and then taken as text, numbers or descriptors.
 * Device-interface paths are built from those answers, and ParsePath accepts a path only after
 * building it again and comparing the two. Failure shows as an empty optional, string or list, or
 * as a count of 0. The one state kept between calls is the locked table that numbers entries for
 * DevInstOf and EntryOfDevInst.
 */
#include "UsbTree.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "YenoPlatform/NativePath.h"
#include "win32/SetupApi.h"

namespace YenoPlatform::Usb {
namespace {

// Bounds what Attribute keeps of one file, so an endless one cannot fill the memory.
constexpr std::size_t AttributeLimit = 65536;

// An unset variable and an empty one both give the fallback. Trailing slashes go because callers
// append "/..." themselves, but a lone "/" stays.
std::string RootFrom(const char* variable, const char* fallback)
{
    const char* value = std::getenv(variable);
    std::string root = (value != nullptr && value[0] != '\0') ? value : fallback;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root;
}

// Devices and their interfaces lie side by side in this one flat folder; only their names tell
// what sits under what.
std::string DevicesFolder()
{
    return SysfsRoot() + "/bus/usb/devices";
}

// A folder that cannot be opened reads as an empty one. readdir promises no order, so callers that
// need one sort the result.
std::vector<std::string> EntriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = readdir(directory)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(directory);
    return names;
}

// Names compared with their runs of digits as numbers, so "1-2" comes
// before "1-10" and the walk goes in bus and port order.
bool NaturalLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const bool digitA = a[i] >= '0' && a[i] <= '9';
        const bool digitB = b[j] >= '0' && b[j] <= '9';
        if (digitA && digitB) {
            std::size_t endA = i;
            std::size_t endB = j;
            while (endA < a.size() && a[endA] >= '0' && a[endA] <= '9') ++endA;
            while (endB < b.size() && b[endB] >= '0' && b[endB] <= '9') ++endB;
            std::string numberA = a.substr(i, endA - i);
            std::string numberB = b.substr(j, endB - j);
            // Without leading zeros the longer run is the larger number, and no conversion can
            // overflow. For a run of zeros alone find_first_not_of gives npos, which min turns
            // into the whole length, so 0 becomes an empty string.
            numberA.erase(0, std::min(numberA.find_first_not_of('0'), numberA.size()));
            numberB.erase(0, std::min(numberB.find_first_not_of('0'), numberB.size()));
            // For "1-2" and "1-10" the runs are "2" and "10": length 1 is below 2, so "1-2" comes
            // first.
            if (numberA.size() != numberB.size()) return numberA.size() < numberB.size();
            if (numberA != numberB) return numberA < numberB;
            i = endA;
            j = endB;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name has run out, and the one with less left comes first: "1-1" before "1-1.2".
    return a.size() - i < b.size() - j;
}

// Root hub "usbB" sorts as "B-", so it comes before the devices of its bus.
std::string SortKey(const std::string& name)
{
    // "usb1" becomes "1-", which is a prefix of "1-1" and so sorts before it; "usb2" becomes "2-"
    // and follows the devices of bus 1.
    return name.rfind("usb", 0) == 0 ? name.substr(3) + "-" : name;
}

void SortNaturally(std::vector<std::string>& names)
{
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return NaturalLess(SortKey(a), SortKey(b));
    });
}

bool ClassIs(const GUID& a, const GUID& b)
{
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

std::wstring GuidText(const GUID& guid)
{
    // The text takes 38 characters and a terminator. Its digits are lower case, so whatever is
    // compared with it must be lowered first, as ParsePath does.
    wchar_t text[40];
    std::swprintf(text, 40, L"{%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

// Only A to Z change, so the result does not depend on the locale.
std::wstring Lower(std::wstring text)
{
    for (auto& c : text) {
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
    }
    return text;
}

// The device that holds an entry: itself, or the device of an interface.
std::string DeviceOf(const std::string& entry)
{
    // Without a colon find gives npos and the whole name comes back; "1-2:1.0" gives "1-2".
    return entry.substr(0, entry.find(':'));
}

// Both containers change together under the mutex and nothing is ever taken out, so a number keeps
// its entry even after the device has gone.
struct DevInstTable
{
    std::mutex mutex;
    std::map<std::string, DWORD> byName;
    std::vector<std::string> names; // DevInst n is names[n - 1]
};

DevInstTable& DevInsts()
{
    static DevInstTable* table = new DevInstTable; // outlives static destructors
    return *table;
}

} // namespace

std::string SysfsRoot()
{
    return RootFrom("YENO_SYSFS_ROOT", "/sys");
}
std::string DeviceRoot()
{
    return RootFrom("YENO_DEV_ROOT", "/dev");
}

// Names pass this test before Attribute and EntryExists put them into a path: with no slash and no
// "..", they stay inside the devices folder.
bool IsEntryName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               c == '-' || c == '.' || c == ':' || c == '_';
    });
}

bool EntryExists(const std::string& name)
{
    if (!IsEntryName(name)) return false;
    struct stat status;
    return stat((DevicesFolder() + "/" + name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::optional<std::string> Attribute(const std::string& entry, const std::string& attribute)
{
    if (!IsEntryName(entry)) return std::nullopt;
    const std::string path = DevicesFolder() + "/" + entry + "/" + attribute;
    // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOCTTY keeps a terminal from
    // becoming the controlling one. The type is then checked on the descriptor, so the file
    // checked is the file read.
    const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (descriptor < 0) return std::nullopt;
    struct stat status;
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(descriptor);
        return std::nullopt;
    }
    std::string bytes;
    char buffer[4096];
    // Reads to the end rather than by st_size, which for a sysfs attribute is not the length of
    // its content. After short reads the last append can pass the limit by up to 4095 bytes, hence
    // the cut below.
    while (bytes.size() < AttributeLimit) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            close(descriptor);
            return std::nullopt;
        }
        if (count == 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    close(descriptor);
    if (bytes.size() > AttributeLimit) bytes.resize(AttributeLimit);
    return bytes;
}

std::optional<std::string> TextAttribute(const std::string& entry, const std::string& attribute)
{
    auto text = Attribute(entry, attribute);
    if (text && !text->empty() && text->back() == '\n') text->pop_back();
    return text;
}

std::optional<unsigned long> NumberAttribute(const std::string& entry, const std::string& attribute,
                                             int base, unsigned long limit)
{
    const auto text = TextAttribute(entry, attribute);
    // An attribute holding only a line feed is empty by now and gives none, not 0.
    if (!text || text->empty() || text->size() > 16) return std::nullopt;
    unsigned long value = 0;
    for (const char c : *text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
        // Checked after each digit, so value is within the limit whenever it is multiplied. With
        // base 16 and limit 0xFF, "ff" gives 15 * 16 + 15 = 255 and passes, while "100" reaches
        // 256 and gives none.
        if (value > limit) return std::nullopt;
    }
    return value;
}

std::vector<std::string> Devices()
{
    std::vector<std::string> devices;
    for (auto& name : EntriesOf(DevicesFolder())) {
        if (IsEntryName(name) && name.find(':') == std::string::npos) devices.push_back(name);
    }
    SortNaturally(devices);
    return devices;
}

std::vector<std::string> InterfacesOf(const std::string& device)
{
    std::vector<std::string> interfaces;
    // The colon keeps "1-1" from also taking the interfaces of "1-10" or "1-1.2".
    const std::string prefix = device + ":";
    for (auto& name : EntriesOf(DevicesFolder())) {
        if (IsEntryName(name) && name.rfind(prefix, 0) == 0) interfaces.push_back(name);
    }
    SortNaturally(interfaces);
    return interfaces;
}

std::optional<USB_DEVICE_DESCRIPTOR> DeviceDescriptorOf(const std::string& device)
{
    const auto bytes = Attribute(device, "descriptors");
    if (!bytes || bytes->size() < sizeof(USB_DEVICE_DESCRIPTOR)) return std::nullopt;
    // Copied out rather than cast, as the string's bytes need not be aligned for the structure.
    USB_DEVICE_DESCRIPTOR descriptor;
    std::memcpy(&descriptor, bytes->data(), sizeof descriptor);
    if (descriptor.bLength < sizeof descriptor ||
        descriptor.bDescriptorType != USB_DEVICE_DESCRIPTOR_TYPE) {
        return std::nullopt;
    }
    return descriptor;
}

std::optional<std::string> ConfigurationOf(const std::string& device)
{
    const auto bytes = Attribute(device, "descriptors");
    if (!bytes) return std::nullopt;
    const std::size_t start = sizeof(USB_DEVICE_DESCRIPTOR);
    if (bytes->size() < start + sizeof(USB_CONFIGURATION_DESCRIPTOR)) return std::nullopt;
    USB_CONFIGURATION_DESCRIPTOR configuration;
    std::memcpy(&configuration, bytes->data() + start, sizeof configuration);
    // The configuration follows straight after the 18-byte device descriptor, so with wTotalLength
    // 32 the attribute must hold at least 18 + 32 = 50 bytes.
    if (configuration.bDescriptorType != USB_CONFIGURATION_DESCRIPTOR_TYPE ||
        configuration.wTotalLength < sizeof configuration ||
        bytes->size() - start < configuration.wTotalLength) {
        return std::nullopt;
    }
    return bytes->substr(start, configuration.wTotalLength);
}

int InterfaceCountOf(const std::string& device)
{
    const auto configuration = ConfigurationOf(device);
    if (!configuration) return 0;
    // Byte 4 is bNumInterfaces, and it is in range because ConfigurationOf gives at least the
    // fixed part of the descriptor. The cast keeps a count above 127 from turning negative.
    return static_cast<unsigned char>((*configuration)[4]);
}

bool IsHub(const std::string& device)
{
    const auto descriptor = DeviceDescriptorOf(device);
    // A maxchild of 0 is a value too, so it is the class that keeps other devices out.
    return descriptor && descriptor->bDeviceClass == 0x09 && PortCountOf(device).has_value();
}

std::optional<unsigned long> PortCountOf(const std::string& hub)
{
    return NumberAttribute(hub, "maxchild", 10, 255);
}

std::string ChildName(const std::string& hub, unsigned long port)
{
    // "usb1" and port 2 give "1-2"; "1-2" and port 3 give "1-2.3". ParentName undoes both.
    if (hub.rfind("usb", 0) == 0) return hub.substr(3) + "-" + std::to_string(port);
    return hub + "." + std::to_string(port);
}

std::string ParentName(const std::string& entry)
{
    // The colon is tested first because an interface name has a dot of its own: "1-2.3:1.0" must
    // give "1-2.3", not "1-2.3:1". Further down "1-2.3" gives "1-2", and "1-2" gives "usb1".
    if (entry.find(':') != std::string::npos) return DeviceOf(entry);
    const auto dot = entry.rfind('.');
    if (dot != std::string::npos) return entry.substr(0, dot);
    const auto dash = entry.find('-');
    if (dash != std::string::npos) return "usb" + entry.substr(0, dash);
    return {};
}

std::optional<std::string> PrinterNodeOf(const std::string& interface)
{
    const auto interfaceClass = NumberAttribute(interface, "bInterfaceClass", 16, 0xFF);
    if (!interfaceClass || *interfaceClass != 0x07) return std::nullopt;
    // Reading the class above also checked the interface's name, which EntriesOf does not do.
    // Without a usbmisc folder the list is empty and the answer is none.
    auto nodes = EntriesOf(DevicesFolder() + "/" + interface + "/usbmisc");
    SortNaturally(nodes);
    for (const auto& node : nodes) {
        // Takes "lp" with one to six digits; as the list is sorted, the lowest number wins.
        if (node.size() > 2 && node.size() <= 8 && node.rfind("lp", 0) == 0 &&
            std::all_of(node.begin() + 2, node.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            return node;
        }
    }
    return std::nullopt;
}

std::string PrinterInterfaceOf(const std::string& device)
{
    for (const auto& interface : InterfacesOf(device)) {
        if (PrinterNodeOf(interface)) return interface;
    }
    return {};
}

std::wstring InterfacePath(const GUID& interfaceClass, const std::string& entry)
{
    const auto descriptor = DeviceDescriptorOf(DeviceOf(entry));
    if (!descriptor) return {};
    wchar_t ids[32];
    std::swprintf(ids, 32, L"vid_%04x&pid_%04x", descriptor->idVendor, descriptor->idProduct);
    std::wstring path = L"\\\\?\\usb#";
    path += ids;
    if (entry.find(':') != std::string::npos && InterfaceCountOf(DeviceOf(entry)) > 1) {
        const auto number = NumberAttribute(entry, "bInterfaceNumber", 16, 0xFF);
        if (!number) return {};
        wchar_t interfaceNumber[8];
        std::swprintf(interfaceNumber, 8, L"&mi_%02lx", *number);
        path += interfaceNumber;
    }
    path += L"#" + WidePath(entry) + L"#" + GuidText(interfaceClass);
    return path;
}

bool IsUsbPath(const wchar_t* path)
{
    if (path == nullptr) return false;
    const wchar_t prefix[] = L"\\\\?\\usb#";
    for (std::size_t i = 0; prefix[i] != L'\0'; ++i) {
        wchar_t c = path[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != prefix[i]) return false; // also stops at the end of a short path
    }
    return true;
}

std::optional<ParsedPath> ParsePath(const wchar_t* path)
{
    if (!IsUsbPath(path)) return std::nullopt;
    const std::wstring text = path;
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    while (true) {
        const auto hash = text.find(L'#', start);
        // A path from InterfacePath has four parts: the prefix, the ids, the entry and the class.
        // The last has no '#' after it, so npos serves as its length.
        parts.push_back(text.substr(start, hash == std::wstring::npos ? hash : hash - start));
        if (hash == std::wstring::npos) break;
        start = hash + 1;
    }
    if (parts.size() != 4) return std::nullopt;
    const std::string entry = NativePath(parts[2]);
    if (!IsEntryName(entry) || !EntryExists(entry)) return std::nullopt;
    const GUID classes[] = {GUID_DEVINTERFACE_USB_HUB, GUID_DEVINTERFACE_USB_DEVICE,
                            GUID_DEVINTERFACE_USBPRINT};
    for (const auto& interfaceClass : classes) {
        if (Lower(parts[3]) != GuidText(interfaceClass)) continue;
        // The path must still be the one the device gives: another device on
        // the same port makes an old path fail instead of opening it.
        if (Lower(text) != Lower(InterfacePath(interfaceClass, entry))) return std::nullopt;
        const bool isInterface = entry.find(':') != std::string::npos;
        // InterfacePath builds a path for any pairing, so the comparison above does not catch a
        // wrong one: the printer class needs an interface, the other two a whole device.
        if (ClassIs(interfaceClass, GUID_DEVINTERFACE_USBPRINT) != isInterface) return std::nullopt;
        return ParsedPath{interfaceClass, entry};
    }
    return std::nullopt;
}

DWORD DevInstOf(const std::string& entry)
{
    auto& table = DevInsts();
    std::lock_guard lock(table.mutex);
    const auto found = table.byName.find(entry);
    if (found != table.byName.end()) return found->second;
    table.names.push_back(entry);
    // The size after the push is the number, so the first entry gets 1 and 0 never stands for one.
    const auto devInst = static_cast<DWORD>(table.names.size());
    table.byName.emplace(entry, devInst);
    return devInst;
}

std::optional<std::string> EntryOfDevInst(DWORD devInst)
{
    auto& table = DevInsts();
    std::lock_guard lock(table.mutex);
    if (devInst == 0 || devInst > table.names.size()) return std::nullopt;
    // Returns a copy, usable after the lock is gone. Whether the entry is still in sysfs is not
    // checked.
    return table.names[devInst - 1];
}

} // namespace YenoPlatform::Usb
