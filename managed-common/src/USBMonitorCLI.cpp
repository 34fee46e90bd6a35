/*
 * Ties three things together: the window's Loaded event, a message hook and the native printer
 * list. Loading creates the hook, takes the first name from the list and only then subscribes to
 * messages; later device messages ask the list again and pass the answer through the USBDeviceName
 * setter, which notifies the host. Release undoes the subscription and the hook.
 */
#include "YenoCommonCLI/USBMonitorCLI.h"

#include "System/Exception.h"
#include "System/Windows/Application.h"
#include "YenoCommunication/USBManager.h"
#include "win32/Window.h"

using System::IntPtr;
using System::String;
using YenoCommonCLI::USBMonitorCLI;

USBMonitorCLI::USBMonitorCLI(System::Ref<USBManagerCLI> usbManager)
    : usbManager_(std::move(usbManager))
{
    auto application = System::Windows::Application::Current();
    if (!application || !application->MainWindow) throw System::NullReferenceException();
    // The Loaded handler is never unsubscribed and holds a bare this, so it carries a weak
    // reference to the flag: once the destructor has dropped it, lock() gives null and the object
    // is not touched.
    std::weak_ptr<bool> alive = alive_;
    application->MainWindow->Loaded += System::gcnew<System::Windows::RoutedEventHandler>(
        [this, alive](System::Ref<System::Object>, System::Ref<System::Windows::RoutedEventArgs>) {
            if (alive.lock()) OnLoaded();
        });
}

void USBMonitorCLI::USBDeviceName(const String& value)
{
    // One plugged device can bring several messages; those that leave the name the same raise
    // nothing.
    if (value == usbDeviceName_) return;
    usbDeviceName_ = value;
    PropertyChanged(
        weak_from_this().lock(),
        System::gcnew<System::ComponentModel::PropertyChangedEventArgs>(String(u"USBDeviceName")));
}

YenoCommunication::USBManager* USBMonitorCLI::Manager() const
{
    if (!usbManager_) throw System::NullReferenceException();
    YenoCommunication::USBManager* manager = *usbManager_;
    if (manager == nullptr) throw System::ObjectDisposedException(String(u"USBManagerCLI"));
    return manager;
}

void USBMonitorCLI::OnLoaded()
{
    winProc_ = System::gcnew<WindowProcCLI>();
    YenoCommunication::USBManager* manager = Manager();
    // The first name is stored directly: no PropertyChanged for it.
    usbDeviceName_ = String::FromWide(manager->Update());
    wndProcHandler_ = System::gcnew<WindowProcCLI::WindowProcDelegate>(
        [this](IntPtr hwnd, int msg, IntPtr wParam, IntPtr lParam) {
            WndProc(hwnd, msg, wParam, lParam);
        });
    // Subscribed last, so that a device message finds the first name already stored.
    winProc_->WindowProc += wndProcHandler_;
}

void USBMonitorCLI::WndProc(IntPtr, int msg, IntPtr wParam, IntPtr)
{
    if (static_cast<unsigned>(msg) != WM_DEVICECHANGE) return;
    const auto change = static_cast<std::uint32_t>(wParam.ToInt32());
    if (change != DBT_DEVICEARRIVAL && change != DBT_DEVICEREMOVECOMPLETE &&
        change != DBT_DEVNODES_CHANGED) {
        return;
    }
    USBDeviceName(String::FromWide(Manager()->Update()));
}

void USBMonitorCLI::Dispose()
{
    // Null when the window never loaded, and then there is nothing to undo.
    if (winProc_) {
        winProc_->WindowProc -= wndProcHandler_;
        winProc_->Dispose();
    }
}

USBMonitorCLI::~USBMonitorCLI()
{
    alive_.reset();
    // Without Dispose the hook would outlive the object it calls.
    Dispose();
}
