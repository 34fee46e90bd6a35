// System.Windows: the application with its main window, as far as the
// host-facing classes use them.
#pragma once

#include "YenoHost/Export.h"

#include "System/Delegate.h"
#include "System/IntPtr.h"
#include "System/Object.h"
#include "System/Windows/Threading/Dispatcher.h"

namespace System::Windows {

namespace Interop {
class HwndSource;
}

// RoutedEventArgs and RoutedEventHandler(sender, e).
class YENO_API RoutedEventArgs : public Object
{
};
using RoutedEventHandler = Delegate<void(Ref<Object> sender, Ref<RoutedEventArgs> e)>;

// Window: a top-level window with its message hook. It belongs to the
// thread that made it; messages posted to it (PostMessageW, the system's
// device-change broadcast) are run on that thread's dispatcher.
class YENO_API Window : public Object
{
public:
    Window();
    ~Window() override;

    // Raised on the window's thread once the window has been shown.
    Event<RoutedEventHandler> Loaded;

    // Shows the window: Loaded is raised from the dispatcher loop.
    void Show();
    // The window handle (what WindowInteropHelper gives).
    IntPtr Handle() const { return handle_; }
    const Ref<Threading::Dispatcher>& Dispatcher() const { return dispatcher_; }

private:
    IntPtr handle_;
    Ref<Threading::Dispatcher> dispatcher_;
    Ref<Interop::HwndSource> source_;
};

// Application: one per process. Run shows the main window and runs the
// dispatcher loop of the calling thread (the user-interface thread) until
// Shutdown; while it runs, the kernel's device changes reach the windows.
class YENO_API Application : public Object
{
public:
    Application();
    ~Application() override;

    // The application of the process; null when there is none.
    static Ref<Application> Current();

    Ref<Window> MainWindow;

    int Run(Ref<Window> window);
    void Shutdown();
    const Ref<Threading::Dispatcher>& Dispatcher() const { return dispatcher_; }

private:
    Ref<Threading::Dispatcher> dispatcher_;
};

} // namespace System::Windows
