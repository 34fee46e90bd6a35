#include "YenoCommonCLI/WindowProcCLI.h"

#include "System/Exception.h"
#include "System/Windows/Application.h"

using System::IntPtr;
using YenoCommonCLI::WindowProcCLI;

WindowProcCLI::WindowProcCLI()
{
    auto application = System::Windows::Application::Current();
    if (!application || !application->MainWindow) throw System::NullReferenceException();
    IntPtr hwnd = System::Windows::Interop::WindowInteropHelper(application->MainWindow).Handle();
    source_ = System::Windows::Interop::HwndSource::FromHwnd(hwnd);
    if (!source_) throw System::NullReferenceException();
    // The hook reaches this object's event; Dispose removes it before the
    // object can go, and the hook runs on the window's thread only.
    hook_ = System::gcnew<System::Windows::Interop::HwndSourceHook>(
        [this](IntPtr window, int msg, IntPtr wParam, IntPtr lParam, bool&) {
            WindowProc(window, msg, wParam, lParam);
            return IntPtr::Zero;
        });
    source_->AddHook(hook_);
}

void WindowProcCLI::Dispose()
{
    if (source_) source_->RemoveHook(hook_);
}

WindowProcCLI::~WindowProcCLI()
{
    Dispose();
}
