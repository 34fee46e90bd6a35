/*
 * Drives the SetupAPI, configuration manager, CreateFile and DeviceIoControl calls for USB against
 * a device tree built by UsbFixture. The tests list the tree through device sets, then open hubs
 * and printers by the Windows-style paths those sets report and send requests over the handles. A
 * path carries the vendor and product IDs, the sysfs name such as 1-1.2 and a class GUID, and
 * opening must fail when these don't fit the tree. UsbTest sets up the shared tree; Enumerate,
 * Connection and Descriptor pack and unpack the raw buffers. A pseudo-terminal stands in for the
 * printer so that both ends of the data can be seen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include "TestSupport/UsbFixture.h"
#include "YenoPlatform/PlatformControl.h"
#include "win32/Error.h"
#include "win32/File.h"
#include "win32/SetupApi.h"
#include "win32/Synch.h"
#include "win32/Usb.h"

using TestSupport::UsbDeviceSpec;
using TestSupport::UsbFixture;
using TestSupport::UsbInterfaceSpec;

namespace {

// The last part of a device path, after the final #. Expected paths are compared as whole strings,
// so the lower case and the braces matter.
const wchar_t HubClass[] = L"{f18a0e88-c30c-11d0-8815-00a0c906bed8}";
const wchar_t DeviceClass[] = L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const wchar_t PrinterClass[] = L"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// One device of a set, copied out so that it stays usable after the set is destroyed. The devInst
// is kept for asking about parents later.
struct Member
{
    std::wstring description;
    std::wstring driverKey;
    std::wstring path;
    DEVINST devInst;
};

// Reads a text property in the usual two calls: the first, with no buffer, must fail and give the
// size in bytes, and the second fills a buffer of exactly that size. The text ends at its NUL and
// is copied into the returned string before the buffer goes.
std::wstring Property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property)
{
    DWORD size = 0;
    EXPECT_FALSE(
        SetupDiGetDeviceRegistryPropertyW(set, &device, property, nullptr, nullptr, 0, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    std::vector<BYTE> buffer(size);
    DWORD type = 0;
    EXPECT_TRUE(SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, buffer.data(),
                                                  size, nullptr));
    EXPECT_EQ(type, REG_SZ);
    return reinterpret_cast<const wchar_t*>(buffer.data());
}

// Everything a set holds, read the way a Windows program reads it.
std::vector<Member> Enumerate(const GUID& interfaceClass)
{
    std::vector<Member> members;
    HDEVINFO set = SetupDiGetClassDevsW(&interfaceClass, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    EXPECT_NE(set, INVALID_HANDLE_VALUE);
    SP_DEVINFO_DATA device{};
    // The caller has to state the structure's size before the call; EmptyTreeAndBadArguments shows
    // the refusal when it is left at zero.
    device.cbSize = sizeof device;
    DWORD i = 0;
    for (; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        Member member;
        member.description = Property(set, device, SPDRP_DEVICEDESC);
        member.driverKey = Property(set, device, SPDRP_DRIVER);
        member.devInst = device.DevInst;
        SP_DEVICE_INTERFACE_DATA data{};
        data.cbSize = sizeof data;
        // The same index serves for the device and for the interface, which holds because the set
        // has one interface per device, in the same order. The checks after the loop confirm that
        // both lists end together.
        EXPECT_TRUE(SetupDiEnumDeviceInterfaces(set, nullptr, &interfaceClass, i, &data));
        DWORD size = 0;
        EXPECT_FALSE(SetupDiGetDeviceInterfaceDetailW(set, &data, nullptr, 0, &size, nullptr));
        EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
        // Allocated in max_align_t units so that the detail structure is properly aligned. The
        // division rounds down, and the extra unit covers the rest: with 16-byte units, 100 bytes
        // give 6 + 1 units, or 112 bytes.
        std::vector<std::max_align_t> buffer(size / sizeof(std::max_align_t) + 1);
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(buffer.data());
        // This is the size of the fixed structure, not of the whole buffer; the buffer's size goes
        // in as an argument of the call.
        detail->cbSize = sizeof *detail;
        // One byte less must be refused, which shows that the size reported is the smallest that
        // works.
        EXPECT_FALSE(
            SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size - 1, nullptr, nullptr));
        EXPECT_TRUE(SetupDiGetDeviceInterfaceDetailW(set, &data, detail, size, nullptr, nullptr));
        member.path = detail->DevicePath;
        members.push_back(member);
    }
    // Tells the normal end of the list from a failure partway, since both would end the loop.
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    SP_DEVICE_INTERFACE_DATA past{};
    past.cbSize = sizeof past;
    EXPECT_FALSE(SetupDiEnumDeviceInterfaces(set, nullptr, &interfaceClass, i, &past));
    EXPECT_TRUE(SetupDiDestroyDeviceInfoList(set));
    // Destroying the set twice must fail: the handle stops being valid with the first call.
    EXPECT_FALSE(SetupDiDestroyDeviceInfoList(set));
    return members;
}

// Makes a printer with the given number of interfaces, of which one is the printer interface and
// the rest are vendor-specific. printerInterface is an index and must be below interfaces; lp is
// the number of the printer's lp node.
UsbDeviceSpec Printer(std::uint16_t product, int interfaces, int printerInterface, int lp)
{
    UsbDeviceSpec spec;
    spec.vendorId = 0x04A1;
    spec.productId = product;
    spec.bcdDevice = 0x0105;
    spec.manufacturer = "VORAN";
    spec.product = "Model X";
    // Fills the list with class 0xFF first; the next statement replaces one entry with class 0x07,
    // which also carries the lp number and the device ID text.
    spec.interfaces.assign(static_cast<std::size_t>(interfaces), UsbInterfaceSpec{0xFF, {}, {}});
    spec.interfaces[static_cast<std::size_t>(printerInterface)] =
        UsbInterfaceSpec{0x07, lp, "MFG:VORAN;MDL:Model X;CMD:ESC;"};
    return spec;
}

// The tree shared by the tests: root hub usb1 with hub 1-1 on port 1, a printer with several
// interfaces (1-3) on port 3 and a mouse (1-4) on port 4. A one-interface printer, 1-1.2, sits on
// port 2 of the inner hub. Sysfs names follow the ports, so the order and ports used in SetUp fix
// the paths expected below.
class UsbTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root_ = fixture_.AddRootHub(1, 4);
        hub_ = fixture_.AddHub(root_, 1, 4);
        single_ = fixture_.AddDevice(hub_, 2, Printer(0x0101, 1, 0, 0));
        // Three interfaces with the printer at index 1, which is why its paths carry mi_01 and the
        // name 1-3:1.1.
        composite_ = fixture_.AddDevice(root_, 3, Printer(0x0202, 3, 1, 1));
        UsbDeviceSpec mouse;
        mouse.product = "Mouse";
        mouse.interfaces = {UsbInterfaceSpec{0x03, {}, {}}};
        mouse_ = fixture_.AddDevice(root_, 4, mouse);
    }

    // Opens a hub by its sysfs name. Both hubs in the tree have the same IDs, so the name alone
    // tells them apart. The caller closes the handle; a name that can't be opened as a hub gives
    // INVALID_HANDLE_VALUE.
    HANDLE OpenHub(const std::string& hub) const
    {
        const std::wstring path =
            L"\\\\?\\usb#vid_1d6b&pid_0002#" + TestSupport::Wide(hub) + L"#" + HubClass;
        return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                           nullptr);
    }

    UsbFixture fixture_;
    std::string root_, hub_, single_, composite_, mouse_;
};

TEST_F(UsbTest, SetsHoldHubsDevicesAndPrinterInterfacesWithWindowsPaths)
{
    const auto hubs = Enumerate(GUID_DEVINTERFACE_USB_HUB);
    ASSERT_EQ(hubs.size(), 2u);
    EXPECT_EQ(hubs[0].path, std::wstring(L"\\\\?\\usb#vid_1d6b&pid_0002#usb1#") + HubClass);
    EXPECT_EQ(hubs[0].description, L"USB Root Hub");
    EXPECT_EQ(hubs[1].path, std::wstring(L"\\\\?\\usb#vid_1d6b&pid_0002#1-1#") + HubClass);

    const auto devices = Enumerate(GUID_DEVINTERFACE_USB_DEVICE);
    std::vector<std::wstring> keys;
    for (const auto& device : devices) {
        keys.push_back(device.driverKey);
        EXPECT_FALSE(device.description.empty());
    }
    // Hubs count as devices too, and each parent comes before its children. The order matters
    // here, as the checks below pick devices by index.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"usb1", L"1-1", L"1-1.2", L"1-3", L"1-4"}));
    EXPECT_EQ(devices[2].path, std::wstring(L"\\\\?\\usb#vid_04a1&pid_0101#1-1.2#") + DeviceClass);

    const auto printers = Enumerate(GUID_DEVINTERFACE_USBPRINT);
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].path,
              std::wstring(L"\\\\?\\usb#vid_04a1&pid_0101#1-1.2:1.0#") + PrinterClass);
    // The mi_ part, with the interface number, appears for the printer with three interfaces but
    // not for the one with a single interface.
    EXPECT_EQ(printers[1].path,
              std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202&mi_01#1-3:1.1#") + PrinterClass);

    // An interface's parent is its device, a device's its hub.
    DEVINST parent = 0;
    // Handles are compared across sets: each Enumerate call made and destroyed its own set, yet
    // the same device must have the same DEVINST. The walk goes from 1-1.2 to 1-1 to usb1, and the
    // root hub has no parent.
    ASSERT_EQ(CM_Get_Parent(&parent, printers[1].devInst, 0), CR_SUCCESS);
    EXPECT_EQ(parent, devices[3].devInst);
    ASSERT_EQ(CM_Get_Parent(&parent, devices[2].devInst, 0), CR_SUCCESS);
    EXPECT_EQ(parent, devices[1].devInst);
    ASSERT_EQ(CM_Get_Parent(&parent, devices[1].devInst, 0), CR_SUCCESS);
    EXPECT_EQ(parent, devices[0].devInst);
    EXPECT_EQ(CM_Get_Parent(&parent, devices[0].devInst, 0), CR_NO_SUCH_DEVNODE);
}

TEST(UsbSetTest, EmptyTreeAndBadArguments)
{
    UsbFixture fixture;
    EXPECT_TRUE(Enumerate(GUID_DEVINTERFACE_USB_HUB).empty());
    // Asking by interface class without DIGCF_DEVICEINTERFACE is refused as a bad flag
    // combination.
    EXPECT_EQ(SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USB_HUB, nullptr, nullptr, DIGCF_PRESENT),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
    // An empty tree still gives a valid set, so the call below fails for the missing size and not
    // for the handle.
    HDEVINFO set = SetupDiGetClassDevsW(&GUID_DEVINTERFACE_USB_HUB, nullptr, nullptr,
                                        DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    SP_DEVINFO_DATA device{};
    EXPECT_FALSE(SetupDiEnumDeviceInfo(set, 0, &device)); // cbSize not set
    EXPECT_EQ(GetLastError(), ERROR_INVALID_USER_BUFFER);
    SetupDiDestroyDeviceInfoList(set);
}

// The fields the tests need from a connection reply, copied out of its packed bytes.
struct PortReply
{
    ULONG status;
    UCHAR isHub;
    USHORT bcdDevice;
};

// Sends one buffer as both input and output: the port number goes in at offset 0 and the reply
// overwrites the rest. The reply is a packed 35-byte structure with the status at offset 31, so
// the fields are copied with memcpy instead of being read through a struct pointer. The request
// succeeds for an empty port as well; the status field tells the difference.
PortReply Connection(HANDLE hub, ULONG port)
{
    std::vector<unsigned char> buffer(35, 0);
    std::memcpy(buffer.data(), &port, 4);
    DWORD returned = 0;
    EXPECT_TRUE(DeviceIoControl(hub, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, buffer.data(),
                                35, buffer.data(), 35, &returned, nullptr));
    EXPECT_EQ(returned, 35u);
    PortReply reply{};
    std::memcpy(&reply.status, buffer.data() + 31, 4);
    reply.isHub = buffer[24];
    std::memcpy(&reply.bcdDevice, buffer.data() + 16, 2);
    return reply;
}

// A descriptor request as the hub driver takes it; the data behind the
// 12-byte header, or none when the request fails.
std::optional<std::vector<unsigned char>> Descriptor(HANDLE hub, ULONG port, USHORT value,
                                                     USHORT index, USHORT length)
{
    // Header layout: port at 0, two request bytes at 4 and 5 left zero, value at 6, index at 8 and
    // length at 10. The high byte of value is the descriptor type and the low byte its number, so
    // 0x0302 asks for string 2.
    std::vector<unsigned char> buffer(12 + length, 0);
    std::memcpy(buffer.data(), &port, 4);
    std::memcpy(buffer.data() + 6, &value, 2);
    std::memcpy(buffer.data() + 8, &index, 2);
    std::memcpy(buffer.data() + 10, &length, 2);
    DWORD returned = 0;
    if (!DeviceIoControl(hub, IOCTL_USB_GET_DESCRIPTOR_FROM_NODE_CONNECTION, buffer.data(),
                         static_cast<DWORD>(buffer.size()), buffer.data(),
                         static_cast<DWORD>(buffer.size()), &returned, nullptr)) {
        return std::nullopt;
    }
    // The returned count includes the header, so the end is measured from the start of the buffer.
    // A descriptor shorter than the length asked for gives a shorter vector.
    return std::vector<unsigned char>(buffer.begin() + 12, buffer.begin() + returned);
}

TEST_F(UsbTest, HubRequestsDescribeThePorts)
{
    HANDLE root = OpenHub(root_);
    ASSERT_NE(root, INVALID_HANDLE_VALUE);
    std::vector<unsigned char> node(76, 0);
    DWORD returned = 0;
    ASSERT_TRUE(DeviceIoControl(root, IOCTL_USB_GET_NODE_INFORMATION, node.data(), 76, node.data(),
                                76, &returned, nullptr));
    // The hub descriptor starts at offset 4, and its third byte is the number of ports.
    EXPECT_EQ(node[6], 4);

    EXPECT_EQ(Connection(root, 1).status, 1u);
    EXPECT_EQ(Connection(root, 1).isHub, 1);
    EXPECT_EQ(Connection(root, 2).status, 0u); // nothing attached
    EXPECT_EQ(Connection(root, 3).status, 1u);
    EXPECT_EQ(Connection(root, 3).isHub, 0);
    EXPECT_EQ(Connection(root, 3).bcdDevice, 0x0105);
    // The hub has four ports, so port 5 must fail as a request, unlike the empty port 2, which
    // succeeds with status 0.
    ULONG port = 5;
    std::vector<unsigned char> buffer(35, 0);
    std::memcpy(buffer.data(), &port, 4);
    EXPECT_FALSE(DeviceIoControl(root, IOCTL_USB_GET_NODE_CONNECTION_INFORMATION_EX, buffer.data(),
                                 35, buffer.data(), 35, &returned, nullptr));

    // The driver key is asked for twice: first for its length.
    std::vector<unsigned char> key(10, 0);
    // Ten bytes hold the port, the length and a single 16-bit character, so this call succeeds
    // with the name cut off and the full length filled in.
    port = 3;
    std::memcpy(key.data(), &port, 4);
    ASSERT_TRUE(DeviceIoControl(root, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, key.data(), 10,
                                key.data(), 10, &returned, nullptr));
    ULONG actual = 0;
    std::memcpy(&actual, key.data() + 4, 4);
    // Eight bytes of header, then the three characters of 1-3 and a NUL at two bytes each: 16 in
    // all.
    EXPECT_EQ(actual, 8u + 4u * 2u);
    // Resizing also clears the buffer, so the port has to be written again before the second call.
    key.assign(actual, 0);
    std::memcpy(key.data(), &port, 4);
    ASSERT_TRUE(DeviceIoControl(root, IOCTL_USB_GET_NODE_CONNECTION_DRIVERKEY_NAME, key.data(),
                                actual, key.data(), actual, &returned, nullptr));
    // Names in the reply are 16-bit text, while wchar_t on Linux is 32 bits wide, hence char16_t
    // here.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(key.data() + 8)), u"1-3");

    // One language for a device with strings, none for one without.
    EXPECT_EQ(Descriptor(root, 3, 0x0300, 0, 4), (std::vector<unsigned char>{4, 3, 0x09, 0x04}));
    EXPECT_EQ(Descriptor(root, 1, 0x0300, 0, 4), (std::vector<unsigned char>{2, 3}));
    // Seven characters at two bytes each plus the two-byte descriptor header make 16. The 255 is
    // just an upper limit.
    EXPECT_EQ(Descriptor(root, 3, 0x0302, 0x0409, 255),
              (std::vector<unsigned char>{16, 3, 'M', 0, 'o', 0, 'd', 0, 'e', 0, 'l', 0, ' ', 0,
                                          'X', 0}));
    EXPECT_FALSE(Descriptor(root, 3, 0x0302, 0x0407, 255)); // another language
    EXPECT_FALSE(Descriptor(root, 3, 0x0303, 0x0409, 255)); // no serial
    // Nine bytes cover the configuration header alone. Its total length still counts the whole
    // descriptor, 9 + 3 * 9 = 36, which is how a caller learns how much to ask for next.
    const auto configuration = Descriptor(root, 3, 0x0200, 0, 9);
    ASSERT_TRUE(configuration);
    ASSERT_EQ(configuration->size(), 9u);
    EXPECT_EQ((*configuration)[2], 9 + 3 * 9);
    EXPECT_EQ((*configuration)[4], 3);
    // Asking for more than there is gives the 36 bytes that exist.
    EXPECT_EQ(Descriptor(root, 3, 0x0200, 0, 100)->size(), 9u + 3 * 9);
    CloseHandle(root);
}

TEST_F(UsbTest, StringsAreUtf16FromTheAttributeText)
{
    // Sysfs attributes end in a newline, which must not reach the descriptor.
    fixture_.SetAttribute(composite_, "product", "Modèle 😀\n");
    HANDLE root = OpenHub(root_);
    const auto text = Descriptor(root, 3, 0x0302, 0x0409, 255);
    ASSERT_TRUE(text);
    // Nine UTF-16 units and the header make 20 bytes. The emoji lies above U+FFFF, so it takes two
    // units, D83D and DE00, stored low byte first.
    const std::vector<unsigned char> expected{20,  3, 'M', 0, 'o', 0, 'd',  0,    0xE8, 0,
                                              'l', 0, 'e', 0, ' ', 0, 0x3D, 0xD8, 0x00, 0xDE};
    EXPECT_EQ(*text, expected);
    CloseHandle(root);
}

// Attribute text that a broken or hostile device could leave: the port or
// the field goes, nothing else.
TEST_F(UsbTest, BadAttributesDropThePortOrTheField)
{
    // The good bytes, kept for cutting up in the cases and for putting back after each one.
    const std::string device = fixture_.Attribute(composite_, "descriptors");
    struct Case
    {
        const char* attribute;
        std::optional<std::string> bytes;
        ULONG status;         // connection status of port 3
        bool configurationOk; // configuration descriptor served
    };
    // A device descriptor is 18 bytes and the configuration follows it. With 17 bytes the device
    // itself is unreadable and the port reports status 2; with 30 the device is whole but its
    // configuration stops after 12 of 36 bytes, so just that request fails. The 0xFF bytes put
    // impossible lengths in the configuration header. An empty manufacturer costs neither.
    const Case cases[] = {
        {"descriptors", std::nullopt, 2, false},
        {"descriptors", "", 2, false},
        {"descriptors", device.substr(0, 17), 2, false},
        {"descriptors", device.substr(0, 30), 1, false},
        {"descriptors", device.substr(0, 18) + std::string(9, '\xFF'), 1, false},
        {"manufacturer", "", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " +
                     std::to_string(c.bytes ? c.bytes->size() : 0));
        fixture_.SetAttribute(composite_, c.attribute, c.bytes);
        // Opened again for each case, after the attribute has changed.
        HANDLE root = OpenHub(root_);
        ASSERT_NE(root, INVALID_HANDLE_VALUE);
        EXPECT_EQ(Connection(root, 3).status, c.status);
        EXPECT_EQ(Descriptor(root, 3, 0x0200, 0, 255).has_value(), c.configurationOk);
        CloseHandle(root);
        // Puts the descriptors back so that one case doesn't carry over into the next.
        fixture_.SetAttribute(composite_, "descriptors", device);
    }
    // A port count that is empty, not a number, negative or too large makes the hub path fail to
    // open.
    for (const char* ports : {"", "x\n", "-1\n", "999\n"}) {
        fixture_.SetAttribute(hub_, "maxchild", std::string(ports));
        EXPECT_EQ(OpenHub(hub_), INVALID_HANDLE_VALUE) << ports; // no longer a hub
    }
}

// A pseudo-terminal in raw mode standing in for the printer's node.
class Terminal
{
public:
    Terminal()
    {
        // The order is fixed: the slave can be opened only after grantpt and unlockpt. ptsname
        // returns a buffer that a later call may overwrite, so the name is copied into a string.
        master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(master_);
        unlockpt(master_);
        name_ = ptsname(master_);
        // Raw mode, kept while no other side has the slave open.
        const int slave = open(name_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios mode{};
        tcgetattr(slave, &mode);
        // Without raw mode the terminal would echo, change line ends and hold input back until a
        // newline, and the byte-for-byte comparisons would fail.
        cfmakeraw(&mode);
        tcsetattr(slave, TCSANOW, &mode);
        // Held open for the object's lifetime: if the last slave descriptor closed, the mode could
        // be lost and reads on the master would fail.
        slave_ = slave;
    }
    ~Terminal()
    {
        close(slave_);
        close(master_);
    }
    const std::string& Name() const { return name_; }
    // The printer's side of the line: what the program writes is read here, and what is written
    // here the program reads. The Terminal still owns the descriptor.
    int Master() const { return master_; }

private:
    int master_ = -1;
    int slave_ = -1;
    std::string name_;
};

TEST_F(UsbTest, PrinterPathsOpenTheLpNode)
{
    Terminal terminal;
    // Number 1 is the lp number SetUp gave the printer at 1-3.
    fixture_.LinkLpNode(1, terminal.Name());
    const std::wstring path =
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202&mi_01#1-3:1.1#") + PrinterClass;
    HANDLE printer = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(printer, INVALID_HANDLE_VALUE);

    DWORD count = 0;
    ASSERT_TRUE(WriteFile(printer, "\x1b@", 2, &count, nullptr));
    EXPECT_EQ(count, 2u);
    char received[8] = {};
    EXPECT_EQ(read(terminal.Master(), received, sizeof received), 2);
    EXPECT_EQ(std::string(received, 2), "\x1b@");

    ASSERT_EQ(write(terminal.Master(), "@BDC ST2\r\n", 10), 10);
    char reply[64] = {};
    // The read returns with the ten bytes that are there and doesn't wait to fill all 64.
    ASSERT_TRUE(ReadFile(printer, reply, sizeof reply, &count, nullptr));
    EXPECT_EQ(std::string(reply, count), "@BDC ST2\r\n");
    // A silent printer gives a read with nothing once the wait is over.
    const DWORD wait = YenoPlatform::SetDeviceReadWait(0);
    // With a wait of zero the read comes back at once. It counts as success with no bytes, so a
    // caller must look at the count and not just at the result.
    EXPECT_TRUE(ReadFile(printer, reply, sizeof reply, &count, nullptr));
    EXPECT_EQ(count, 0u);
    // Puts back the earlier wait, which the first call returned, so that later reads aren't
    // affected.
    YenoPlatform::SetDeviceReadWait(wait);

    // The terminal has no device-ID request, so the ID comes from sysfs.
    char id[1024];
    // The fill makes it visible which bytes the call wrote, including whether it wrote a NUL.
    std::memset(id, 'x', sizeof id);
    ASSERT_TRUE(DeviceIoControl(printer, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, id, sizeof id,
                                &count, nullptr));
    EXPECT_STREQ(id, "MFG:VORAN;MDL:Model X;CMD:ESC;");
    // The count includes the closing NUL when the whole ID fits.
    EXPECT_EQ(count, std::strlen(id) + 1);
    // A short buffer gets what fits, without a NUL.
    std::memset(id, 'x', sizeof id);
    ASSERT_TRUE(
        DeviceIoControl(printer, IOCTL_PAR_QUERY_DEVICE_ID, nullptr, 0, id, 4, &count, nullptr));
    EXPECT_EQ(count, 4u);
    // Five characters are compared though four were asked for: the fifth is still the fill, so
    // nothing was written past the given size.
    EXPECT_EQ(std::string(id, 5), "MFG:x");
    EXPECT_TRUE(CloseHandle(printer));

    // The USB device of a one-interface printer opens as that printer.
    fixture_.LinkLpNode(0, terminal.Name());
    const std::wstring device = std::wstring(L"\\\\?\\usb#vid_04a1&pid_0101#1-1.2#") + DeviceClass;
    // This device has one interface and its printer uses lp number 0, so the path of the device
    // itself is enough to find the node.
    printer = CreateFileW(device.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_ALWAYS, 0, nullptr);
    ASSERT_NE(printer, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(printer));
}

TEST_F(UsbTest, OpensRefuseWhatIsNoPrinterNode)
{
    const std::wstring printer =
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202&mi_01#1-3:1.1#") + PrinterClass;
    // OPEN_ALWAYS would create a missing ordinary file, so it is the mode that would show a device
    // path being treated as a file name.
    auto open = [](const std::wstring& path) {
        return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                           OPEN_ALWAYS, 0, nullptr);
    };
    // No node: refused, and nothing is made in its place.
    EXPECT_EQ(open(printer), INVALID_HANDLE_VALUE);
    // Checked because a file left here would later be taken for the node.
    EXPECT_FALSE(std::filesystem::exists(fixture_.LpNode(1)));
    // A regular file where the node should be.
    std::filesystem::create_directories(fixture_.DevRoot() + "/usb");
    {
        std::ofstream(fixture_.LpNode(1)) << "x";
    }
    // The path is right this time and something exists at the node's place, but it is not a
    // device, so access is denied.
    EXPECT_EQ(open(printer), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // Each path has one thing wrong with it, such as a product ID that doesn't match, a name that
    // climbs out of its directory, or no class at the end. The parts of a path must be checked
    // against the tree and not simply joined into a file name.
    const std::wstring refused[] = {
        // Not the device's identity any more, or a made-up name.
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_9999&mi_01#1-3:1.1#") + PrinterClass,
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202&mi_01#..#") + PrinterClass,
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202&mi_01#1-3:1.1/../../x#") + PrinterClass,
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202#1-3#") + PrinterClass,
        // The mouse has no printer interface.
        std::wstring(L"\\\\?\\usb#vid_1234&pid_0001#1-4#") + DeviceClass,
        // A hub path for what is no hub.
        std::wstring(L"\\\\?\\usb#vid_04a1&pid_0202#1-3#") + HubClass,
        L"\\\\?\\usb#vid_04a1&pid_0202#1-3",
    };
    for (const auto& path : refused) {
        // The narrow copy for the message works character by character, which is enough as these
        // paths are plain ASCII.
        EXPECT_EQ(open(path), INVALID_HANDLE_VALUE) << std::string(path.begin(), path.end());
    }
}

} // namespace
