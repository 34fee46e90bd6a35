// System.Windows.Interop: the window handle of a WPF window and the hook on
// its message procedure.
#pragma once

#include "YenoHost/Export.h"

#include <mutex>
#include <vector>

#include "System/Delegate.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/Windows/Application.h"

namespace System::Windows::Interop {

// HwndSourceHook(hwnd, msg, wParam, lParam, handled) returning the result.
using HwndSourceHook =
    Delegate<IntPtr(IntPtr hwnd, int msg, IntPtr wParam, IntPtr lParam, bool& handled)>;

// WindowInteropHelper: the handle of a window.
class YENO_API WindowInteropHelper
{
public:
    explicit WindowInteropHelper(const Ref<Window>& window);
    IntPtr Handle() const { return handle_; }

private:
    IntPtr handle_;
};

// HwndSource: the message procedure of one window. Hooks see every message
// on the window's thread, the one added last first, until one sets handled.
class YENO_API HwndSource : public Object
{
public:
    // The source of a window handle; null for a handle that is no window.
    static Ref<HwndSource> FromHwnd(IntPtr hwnd);

    void AddHook(const Ref<HwndSourceHook>& hook);
    void RemoveHook(const Ref<HwndSourceHook>& hook);

    // Runs one message through the hooks (the window's thread calls it).
    void Dispatch(IntPtr hwnd, int message, IntPtr wParam, IntPtr lParam);

private:
    std::mutex mutex_;
    std::vector<Ref<HwndSourceHook>> hooks_;
};

} // namespace System::Windows::Interop
