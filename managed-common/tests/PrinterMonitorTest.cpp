#include <gtest/gtest.h>

#include <vector>

#include "System/Windows/Application.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/UsbFixture.h"
#include "YenoCommonCLI/USBManagerCLI.h"
#include "YenoCommonCLI/USBMonitorCLI.h"
#include "YenoCommunication/USBManager.h"
#include "win32/Window.h"

using System::String;
using namespace YenoCommonCLI;

namespace {

class PrinterMonitorTest : public ::testing::Test
{
protected:
    PrinterMonitorTest() : directory_(folder_.Path().string())
    {
        folder_.Write("settings.ini", "[ACCESS]\nPRINTER_ACCESS=1\n");
        hub_ = usb_.AddRootHub(1, 4);
    }

    void AttachPrinter(int port, const std::string& product)
    {
        TestSupport::UsbDeviceSpec spec;
        spec.manufacturer = "VORAN";
        spec.product = product;
        spec.interfaces[0].lpNumber = port;
        usb_.AddDevice(hub_, port, spec);
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory directory_;
    TestSupport::UsbFixture usb_;
    std::string hub_;
};

TEST_F(PrinterMonitorTest, SelectsOnLoadAndReselectsOnCountedDeviceChangesOnly)
{
    AttachPrinter(1, "PX-T7 Printer");
    auto application = System::gcnew<System::Windows::Application>();
    auto window = System::gcnew<System::Windows::Window>();
    application->MainWindow = window;
    auto manager =
        System::gcnew<USBManagerCLI>(System::gcnew<System::Collections::Generic::List<String>>(
            std::initializer_list<String>{String(u"PX-T7")}));
    auto monitor = System::gcnew<USBMonitorCLI>(manager);
    EXPECT_TRUE(monitor->USBDeviceName().IsNull());

    std::vector<std::string> changes;
    monitor->PropertyChanged += System::gcnew<System::ComponentModel::PropertyChangedEventHandler>(
        [&](System::Ref<System::Object> sender,
            System::Ref<System::ComponentModel::PropertyChangedEventArgs> e) {
            EXPECT_EQ(sender, monitor);
            changes.push_back(e->PropertyName().ToUtf8() + "=" + monitor->USBDeviceName().ToUtf8());
        });

    auto hwnd = static_cast<HWND>(window->Handle().ToPointer());
    auto dispatcher = window->Dispatcher();
    // Each step runs after the messages posted before it.
    auto then = [&](std::function<void()> step) { dispatcher->BeginInvoke(std::move(step)); };
    std::vector<std::string> names;
    auto note = [&] { names.push_back(monitor->USBDeviceName().ToUtf8()); };

    window->Loaded += System::gcnew<System::Windows::RoutedEventHandler>([&](auto, auto) {
        note(); // selected at load, without a change event
        PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0); // same printer: no event
        then([&] {
            note();
            usb_.Remove("1-1");
            PostMessageW(hwnd, WM_DEVICECHANGE, 3, 0); // not a counted change
            then([&] {
                note();
                PostMessageW(hwnd, 0x0010, DBT_DEVICEREMOVECOMPLETE, 0); // not a device change
                PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
                then([&] {
                    note();
                    AttachPrinter(2, "PX-T7 Printer");
                    PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVNODES_CHANGED, 0);
                    then([&] {
                        note();
                        application->Shutdown();
                    });
                });
            });
        });
    });
    application->Run(window);

    EXPECT_EQ(names, (std::vector<std::string>{"PX-T7 Printer", "PX-T7 Printer", "PX-T7 Printer",
                                               "", "PX-T7 Printer"}));
    EXPECT_EQ(changes, (std::vector<std::string>{"USBDeviceName=", "USBDeviceName=PX-T7 Printer"}));

    monitor->Dispose();
    PostMessageW(hwnd, WM_DEVICECHANGE, DBT_DEVICEREMOVECOMPLETE, 0);
    usb_.Remove("1-2");
    then([&] { application->Shutdown(); });
    application->Run(window);
    EXPECT_EQ(changes.size(), 2u); // the hook is gone

    EXPECT_FALSE(manager->Get() == System::IntPtr::Zero);
    manager->Dispose();
    EXPECT_TRUE(manager->Get() == System::IntPtr::Zero);
}

TEST_F(PrinterMonitorTest, AnEmptyFragmentListSelectsNothing)
{
    AttachPrinter(1, "PX-T7 Printer");
    USBManagerCLI manager(System::gcnew<System::Collections::Generic::List<String>>());
    auto* native = static_cast<YenoCommunication::USBManager*>(manager.Get().ToPointer());
    EXPECT_EQ(native->Update(), L"");
}

} // namespace
