#pragma once

#include "YenoHost/Export.h"

#include <memory>

#include "System/ComponentModel/INotifyPropertyChanged.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/String.h"
#include "YenoCommonCLI/USBManagerCLI.h"
#include "YenoCommonCLI/WindowProcCLI.h"

namespace YenoCommonCLI {

// Keeps the selected printer's name up to date: selects once when the main
// window has loaded, then again on every device arrival, removal or
// device-tree change. Everything runs on the user-interface thread.
class YENO_API USBMonitorCLI : public System::Object,
                               public System::ComponentModel::INotifyPropertyChanged,
                               public System::IDisposable
{
public:
    // Needs the application's main window (the host's NullReferenceException
    // otherwise); subscribes to its Loaded event.
    explicit USBMonitorCLI(System::Ref<USBManagerCLI> usbManager);

    // Null until the main window has loaded; then the name, or "" when no
    // printer matches.
    const System::String& USBDeviceName() const { return usbDeviceName_; }
    void USBDeviceName(const System::String& value);

    void Dispose() override;
    // The finalizer does nothing of its own; the window's handlers that
    // reach this object are cut off with it.
    ~USBMonitorCLI() override;

private:
    // The native list; a disposed one is refused rather than reached.
    YenoCommunication::USBManager* Manager() const;
    void OnLoaded();
    void WndProc(System::IntPtr hwnd, int msg, System::IntPtr wParam, System::IntPtr lParam);

    System::Ref<WindowProcCLI> winProc_;
    System::Ref<USBManagerCLI> usbManager_;
    System::String usbDeviceName_;
    System::Ref<WindowProcCLI::WindowProcDelegate> wndProcHandler_;
    // Cleared when the object goes; the window's Loaded handler checks it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace YenoCommonCLI
