#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PrinterTestSupport.h"
#include "TestSupport/PtyPrinter.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommunication/USBManager.h"
#include "YenoPlatform/PlatformControl.h"

namespace {

using namespace PrinterTests;
using TestSupport::UsbDeviceSpec;
using TestSupport::UsbFixture;
using YenoCommunication::USBManager;

const std::string TimeStamp = "2025-07-03-14-05-09_";

class USBManagerTest : public OfflinePrinterTest
{
protected:
    // USB devices with these product names, one per port of a root hub.
    void Attach(const std::vector<std::string>& products)
    {
        const auto root = usb_.AddRootHub(1, static_cast<int>(products.size()));
        for (std::size_t i = 0; i < products.size(); ++i) {
            UsbDeviceSpec spec;
            spec.manufacturer = "Other";
            spec.product = products[i];
            usb_.AddDevice(root, static_cast<int>(i + 1), spec);
        }
    }
    void Settings(const std::string& text) { folder_.Write("settings.ini", text); }
    static std::string Online() { return "[ACCESS]\nPRINTER_ACCESS=1\n"; }
    static std::string Offline(const std::string& name)
    {
        return "[ACCESS]\nPRINTER_ACCESS=0\n[OFFLINE]\nPRODUCT_NAME=" + name + "\n";
    }

    UsbFixture usb_;
};

struct SelectionCase
{
    const char* title;
    std::vector<std::wstring> fragments;
    std::vector<std::string> products;
    std::optional<std::string> simulated; // PRINTER_ACCESS 0 with this name
    std::wstring selected;
    bool selectsDevice; // a USB device (not the simulated printer)
};

TEST_F(USBManagerTest, SelectsByFragmentOrderThenRecordOrder)
{
    const SelectionCase cases[] = {
        {"fragment order wins", {L"B", L"A"}, {"XA", "XB"}, {}, L"XB", true},
        {"first record of a fragment", {L"A"}, {"A1", "A2"}, {}, L"A1", true},
        {"no fragments", {}, {"A1"}, {}, L"", false},
        {"case counts", {L"model"}, {"Model"}, {}, L"", false},
        {"simulated in front", {L"Model"}, {"Model Z"}, "Model Z", L"Model Z", false},
        {"simulated unmatched", {L"Model"}, {"Model Z"}, "Other", L"Model Z", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        UsbFixture usb;
        const auto root = usb.AddRootHub(1, static_cast<int>(c.products.size()));
        for (std::size_t i = 0; i < c.products.size(); ++i) {
            UsbDeviceSpec spec;
            spec.manufacturer = "Other";
            spec.product = c.products[i];
            usb.AddDevice(root, static_cast<int>(i + 1), spec);
        }
        Settings(c.simulated ? Offline(*c.simulated) : Online());
        USBManager manager(c.fragments);
        EXPECT_EQ(manager.Update(), c.selected);
        if (c.selected.empty()) continue;
        // The simulated printer has no path and gives an offline channel; a
        // USB device is opened, and these have no printer node.
        if (c.selectsDevice) {
            EXPECT_THROW(manager.CreatePrinter(false), YenoCommonNative::YenoRuntimeException);
        } else {
            EXPECT_FALSE(manager.CreatePrinter(false)->IsOnline());
        }
    }
}

TEST_F(USBManagerTest, SimulatedPrinterCaptureIsNamedAfterTheConfiguredName)
{
    Attach({"Model Z"});
    Settings(Offline("Model Z"));
    USBManager manager({L"Model"});
    ASSERT_EQ(manager.Update(), L"Model Z");
    manager.CreatePrinter(false);
    EXPECT_EQ(Capture(TimeStamp + "Model Z_ReceiveCommand.bin"), ResetAndInitialize());
}

TEST_F(USBManagerTest, NothingSelectedGivesAnOfflinePrinterWithoutName)
{
    Settings(Online());
    USBManager manager({L"Model"});
    EXPECT_EQ(manager.Update(), L"");
    EXPECT_FALSE(manager.CreatePrinter(false)->IsOnline());
    EXPECT_EQ(Capture(TimeStamp + "_ReceiveCommand.bin"), ResetAndInitialize());
}

TEST_F(USBManagerTest, FailuresKeepOrClearTheSelectionAsTheyHappen)
{
    Attach({"Model Z"});
    Settings(Offline("Model Y"));
    USBManager manager({L"Model"});
    ASSERT_EQ(manager.Update(), L"Model Y");
    const auto captureOf = [&](const std::string& name) {
        return folder_ / (TimeStamp + name + "_ReceiveCommand.bin");
    };

    // Without settings.ini the old selection stays: the next printer is the
    // simulated one selected before, not the device, nor none.
    std::filesystem::remove(folder_ / "settings.ini");
    EXPECT_THROW(manager.Update(), YenoCommonNative::Exception);
    EXPECT_FALSE(manager.CreatePrinter(false)->IsOnline());
    EXPECT_EQ(Capture(TimeStamp + "Model Y_ReceiveCommand.bin"), ResetAndInitialize());
    std::filesystem::remove(captureOf("Model Y"));

    // A PRINTER_ACCESS that is no whole number throws after the selection was cleared.
    Settings("[ACCESS]\nPRINTER_ACCESS=x\n");
    EXPECT_THROW(manager.Update(), YenoCommonNative::Exception);
    manager.CreatePrinter(false);
    EXPECT_TRUE(std::filesystem::exists(captureOf("")));
    EXPECT_FALSE(std::filesystem::exists(captureOf("Model Y")));
}

// The whole road: the printer is found on the bus, selected by its product
// name, opened through its printer interface and waited on until ready.
TEST_F(USBManagerTest, CreatePrinterOpensTheSelectedUsbPrinter)
{
    const auto root = usb_.AddRootHub(1, 2);
    UsbDeviceSpec spec;
    spec.vendorId = 0x04A1;
    spec.manufacturer = "VORAN";
    spec.product = "Model-X";
    spec.interfaces = {TestSupport::UsbInterfaceSpec{0xFF, {}, {}},
                       TestSupport::UsbInterfaceSpec{0x07, 3, "MFG:VORAN;MDL:Model-X;"}};
    usb_.AddDevice(root, 2, spec);
    TestSupport::PtyPrinter pty(usb_.LpNode(3));
    // Reads wait for the stand-in's reply as the driver does; it always comes.
    struct ReadWait
    {
        DWORD previous = YenoPlatform::SetDeviceReadWait(5000);
        ~ReadWait() { YenoPlatform::SetDeviceReadWait(previous); }
    } readWait;
    Settings(Online());

    USBManager manager({L"Model"});
    ASSERT_EQ(manager.Update(), L"Model-X");
    const auto printer = manager.CreatePrinter(false);
    EXPECT_TRUE(printer->IsOnline());
    ASSERT_TRUE(pty.WaitForReceived(ResetAndInitialize().size()));
    EXPECT_EQ(TextOf(pty.Received()), ResetAndInitialize());
}

} // namespace
