#pragma once

#include "YenoHost/Export.h"

#include "System/Delegate.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/Windows/Interop/HwndSource.h"

namespace YenoCommonCLI {

// The hook on the main window's message procedure: every message of the
// window is raised as WindowProc and then left unhandled.
class YENO_API WindowProcCLI : public System::Object, public System::IDisposable
{
public:
    using WindowProcDelegate = System::Delegate<void(System::IntPtr hwnd, int msg,
                                                     System::IntPtr wParam, System::IntPtr lParam)>;

    // Needs the application's main window; without one it throws the
    // host's NullReferenceException.
    WindowProcCLI();

    System::Event<WindowProcDelegate> WindowProc;

    // Removes the hook: no further message is forwarded.
    void Dispose() override;
    // A hooked object stays reachable on .NET and is never finalized; here
    // its end must take the hook with it, or the window would call into
    // freed memory.
    ~WindowProcCLI() override;

private:
    System::Ref<System::Windows::Interop::HwndSource> source_;
    System::Ref<System::Windows::Interop::HwndSourceHook> hook_;
};

} // namespace YenoCommonCLI
