#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/DeviceInfo.h"
#include "YenoCommunication/USBPrinterList.h"

using TestSupport::UsbDeviceSpec;
using TestSupport::UsbFixture;
using TestSupport::UsbInterfaceSpec;
using YenoCommunication::PrinterRecord;
using YenoCommunication::USBPrinterList;

namespace {

const std::wstring DeviceClass = L"{a5dcbf10-6530-11d2-901f-00c04fb951ed}";
const std::wstring PrinterClass = L"{28d78fad-5a12-11d1-ae5b-0000f803a8c2}";

// A maker printer; its printer-class interface is the one at `printer`.
UsbDeviceSpec MakerPrinter(std::uint16_t productId, const std::string& product, int interfaces = 1,
                           int printer = 0, std::optional<int> lp = 0)
{
    UsbDeviceSpec spec;
    spec.vendorId = 0x04A1;
    spec.productId = productId;
    spec.bcdDevice = 0x0123;
    spec.manufacturer = "VORAN";
    spec.product = product;
    spec.interfaces.assign(static_cast<std::size_t>(interfaces), UsbInterfaceSpec{0xFF, {}, {}});
    spec.interfaces[static_cast<std::size_t>(printer)] = UsbInterfaceSpec{0x07, lp, {}};
    return spec;
}

std::vector<std::wstring> Paths(const std::vector<PrinterRecord>& records)
{
    std::vector<std::wstring> paths;
    for (const auto& record : records) paths.push_back(record.devicePath);
    return paths;
}

TEST(USBPrinterListTest, NoHubsGiveAnEmptyList)
{
    UsbFixture fixture;
    EXPECT_TRUE(USBPrinterList().Printers().empty());
}

TEST(USBPrinterListTest, WalksHubsBehindHubsAndListsDevicesWithTheirStrings)
{
    UsbFixture fixture;
    const auto root = fixture.AddRootHub(1, 3);
    const auto hub = fixture.AddHub(root, 1, 4);
    const auto inner = fixture.AddHub(hub, 4, 2);
    fixture.AddDevice(hub, 2, MakerPrinter(0x0101, "Model A"));
    fixture.AddDevice(inner, 1, MakerPrinter(0x0102, "Model B", 3, 1, 1));
    UsbDeviceSpec keyboard;
    keyboard.manufacturer = "Other";
    keyboard.product = "Keyboard";
    keyboard.bcdDevice = 0x0200;
    keyboard.interfaces = {UsbInterfaceSpec{0x03, {}, {}}, UsbInterfaceSpec{0x03, {}, {}}};
    fixture.AddDevice(root, 2, keyboard);
    UsbDeviceSpec nameless = MakerPrinter(0x0103, "Model C");
    nameless.manufacturer.reset();
    fixture.AddDevice(root, 3, nameless);

    const auto records = USBPrinterList().Printers();
    ASSERT_EQ(records.size(), 3u);
    // The root hub's ports first, then the hubs behind it.
    EXPECT_EQ(records[0].devicePath, L"\\\\?\\usb#vid_1234&pid_0001#1-2#" + DeviceClass);
    EXPECT_EQ(records[0].productName, L"Keyboard");
    EXPECT_EQ(records[0].manufacturer, L"Other");
    EXPECT_EQ(records[0].interfaceCount, 2); // another maker's composite device keeps its path
    EXPECT_EQ(records[0].bcdDevice, 0x0200);
    EXPECT_EQ(records[1].devicePath, L"\\\\?\\usb#vid_04a1&pid_0101#1-1.2#" + DeviceClass);
    EXPECT_EQ(records[1].productName, L"Model A");
    EXPECT_EQ(records[1].manufacturer, L"VORAN");
    EXPECT_EQ(records[1].interfaceCount, 1);
    EXPECT_EQ(records[1].bcdDevice, 0x0123);
    // A composite maker printer is listed with its printer interface.
    EXPECT_EQ(records[2].devicePath,
              L"\\\\?\\usb#vid_04a1&pid_0102&mi_01#1-1.4.1:1.1#" + PrinterClass);
    EXPECT_EQ(records[2].interfaceCount, 3);
}

// Two composite printers of one model: each gets its own printer interface,
// not the first of the machine; one whose printer interface is not there is
// not listed at all (an empty path would make it the simulated printer).
TEST(USBPrinterListTest, CompositePrinterTakesThePrinterInterfaceOfItsOwnDevice)
{
    UsbFixture fixture;
    const auto root = fixture.AddRootHub(1, 3);
    fixture.AddDevice(root, 1, MakerPrinter(0x0102, "Model B", 2, 1, 0));
    fixture.AddDevice(root, 2, MakerPrinter(0x0102, "Model B", 2, 1, 1));
    fixture.AddDevice(root, 3, MakerPrinter(0x0102, "Model B", 2, 1, std::nullopt));

    EXPECT_EQ(Paths(USBPrinterList().Printers()),
              (std::vector<std::wstring>{
                  L"\\\\?\\usb#vid_04a1&pid_0102&mi_01#1-1:1.1#" + PrinterClass,
                  L"\\\\?\\usb#vid_04a1&pid_0102&mi_01#1-2:1.1#" + PrinterClass,
              }));
}

// The maker is told by the manufacturer string exactly.
TEST(USBPrinterListTest, OnlyTheExactMakerNameLooksForThePrinterInterface)
{
    UsbFixture fixture;
    const auto root = fixture.AddRootHub(1, 2);
    auto lookalike = MakerPrinter(0x0102, "Model B", 2, 1, 0);
    lookalike.manufacturer = "VORAN ";
    fixture.AddDevice(root, 1, lookalike);
    EXPECT_EQ(Paths(USBPrinterList().Printers()),
              (std::vector<std::wstring>{L"\\\\?\\usb#vid_04a1&pid_0102#1-1#" + DeviceClass}));
}

// Attribute text that a broken device could leave drops its port and
// nothing else.
TEST(USBPrinterListTest, BadAttributesDropOnlyThatPort)
{
    struct Case
    {
        const char* attribute;
        std::optional<std::string> bytes;
    };
    const Case cases[] = {
        {"descriptors", std::nullopt},   {"descriptors", ""},
        {"descriptors", "\x12\x01\x00"}, {"descriptors", std::string(18, '\xFF')},
        {"manufacturer", std::nullopt},  {"manufacturer", "\n"},
        {"product", std::nullopt},       {"product", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + " " + (c.bytes ? *c.bytes : "(missing)"));
        UsbFixture fixture;
        const auto root = fixture.AddRootHub(1, 2);
        const auto broken = fixture.AddDevice(root, 1, MakerPrinter(0x0101, "Model A"));
        fixture.AddDevice(root, 2, MakerPrinter(0x0102, "Model B"));
        fixture.SetAttribute(broken, c.attribute, c.bytes);
        const auto records = USBPrinterList().Printers();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].productName, L"Model B");
    }
}

TEST(USBPrinterListTest, AHubWithABadPortCountHasNoPorts)
{
    for (const char* ports : {"", "four\n", "300\n"}) {
        UsbFixture fixture;
        const auto root = fixture.AddRootHub(1, 2);
        const auto hub = fixture.AddHub(root, 1, 2);
        fixture.AddDevice(hub, 1, MakerPrinter(0x0101, "Model A"));
        fixture.AddDevice(root, 2, MakerPrinter(0x0102, "Model B"));
        fixture.SetAttribute(hub, "maxchild", std::string(ports));
        const auto records = USBPrinterList().Printers();
        ASSERT_EQ(records.size(), 1u) << ports;
        EXPECT_EQ(records[0].productName, L"Model B");
    }
}

TEST(DeviceInfoTest, RecordsCarryDescriptionDriverKeyAndPath)
{
    UsbFixture fixture;
    const auto root = fixture.AddRootHub(2, 1);
    fixture.AddDevice(root, 1, MakerPrinter(0x0101, "Model A"));
    const auto records = YenoCommunication::DeviceInfo(GUID_DEVINTERFACE_USBPRINT).Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].driverKey, L"2-1:1.0");
    EXPECT_FALSE(records[0].description.empty());
    EXPECT_EQ(records[0].devicePath, L"\\\\?\\usb#vid_04a1&pid_0101#2-1:1.0#" + PrinterClass);
}

} // namespace
