/*
 * Ties windows, their message hooks and the one application of the process to a thread's
 * dispatcher. A posted message arrives on the posting thread, is queued on the window's
 * dispatcher, and from there goes through the hooks of the window's HwndSource. Two process-wide
 * records, each under its own mutex, map handles to sources and hold the current application;
 * neither owns what it points to. An Application runs the dispatcher of the thread that made it,
 * so Run belongs on that thread.
 */
#include "System/Windows/Application.h"

#include <algorithm>
#include <map>

#include "System/Exception.h"
#include "System/Windows/Interop/HwndSource.h"
#include "YenoPlatform/DeviceChange.h"
#include "YenoPlatform/WindowQueue.h"

using System::Windows::Application;
using System::Windows::Window;
using System::Windows::Interop::HwndSource;

namespace {

struct SourceTable
{
    std::mutex mutex;
    std::map<HWND, std::weak_ptr<HwndSource>> sources;
};

SourceTable& Sources()
{
    static SourceTable table;
    return table;
}

struct CurrentApplication
{
    std::mutex mutex;
    Application* application = nullptr;
};

CurrentApplication& Current()
{
    static CurrentApplication current;
    return current;
}

} // namespace

Window::Window()
    : dispatcher_(Threading::Dispatcher::CurrentDispatcher()),
      source_(std::make_shared<HwndSource>())
{
    // The platform's callback holds weak references, so it keeps neither the window's source nor
    // the dispatcher alive; a message that comes too late for either is dropped.
    std::weak_ptr<HwndSource> source = source_;
    std::weak_ptr<Threading::Dispatcher> dispatcher = dispatcher_;
    // The platform calls this on the posting thread; the message runs on
    // the window's own thread.
    HWND hwnd = YenoPlatform::RegisterWindow(
        [source, dispatcher](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            auto loop = dispatcher.lock();
            if (!loop) return;
            loop->BeginInvoke([source, window, message, wParam, lParam] {
                if (auto target = source.lock()) {
                    target->Dispatch(IntPtr(window), static_cast<int>(message),
                                     IntPtr(static_cast<std::intptr_t>(wParam)), IntPtr(lParam));
                }
            });
        });
    handle_ = IntPtr(hwnd);
    auto& table = Sources();
    std::lock_guard lock(table.mutex);
    table.sources[hwnd] = source_;
}

Window::~Window()
{
    auto hwnd = static_cast<HWND>(handle_.ToPointer());
    YenoPlatform::UnregisterWindow(hwnd);
    auto& table = Sources();
    std::lock_guard lock(table.mutex);
    table.sources.erase(hwnd);
}

void Window::Show()
{
    // The queued work uses this, so it first takes a strong reference: a window gone before the
    // loop gets here raises nothing, and a handler cannot lose the window while it runs.
    std::weak_ptr<Object> self = weak_from_this();
    dispatcher_->BeginInvoke([this, self] {
        auto keep = self.lock();
        if (!keep) return;
        Loaded(keep, std::make_shared<RoutedEventArgs>());
    });
}

Application::Application() : dispatcher_(Threading::Dispatcher::CurrentDispatcher())
{
    auto& current = ::Current();
    std::lock_guard lock(current.mutex);
    if (current.application != nullptr)
        throw InvalidOperationException(
            String(u"Cannot create more than one Application instance in the same AppDomain."));
    current.application = this;
}

Application::~Application()
{
    auto& current = ::Current();
    std::lock_guard lock(current.mutex);
    if (current.application == this) current.application = nullptr;
}

System::Ref<Application> Application::Current()
{
    // The leading :: picks the file's own function; a plain Current() would call this method
    // again.
    auto& current = ::Current();
    std::lock_guard lock(current.mutex);
    if (current.application == nullptr) return nullptr;
    // The destructor clears the pointer under the same mutex, so it is valid here. Once the last
    // Ref has gone, lock() gives null even if the destructor has not cleared it yet.
    return std::static_pointer_cast<Application>(current.application->weak_from_this().lock());
}

int Application::Run(Ref<Window> window)
{
    // Set before the loop starts, because Loaded handlers may look up MainWindow through
    // Current().
    MainWindow = std::move(window);
    // Device changes reach the windows only while the loop runs.
    YenoPlatform::DeviceChangeMonitor deviceChanges;
    if (MainWindow) MainWindow->Show();
    dispatcher_->Run();
    return 0;
}

void Application::Shutdown()
{
    dispatcher_->InvokeShutdown();
}

System::Windows::Interop::WindowInteropHelper::WindowInteropHelper(const Ref<Window>& window)
{
    if (!window) throw ArgumentException(String(u"Value cannot be null."));
    handle_ = window->Handle();
}

System::Ref<HwndSource> HwndSource::FromHwnd(IntPtr hwnd)
{
    auto& table = Sources();
    std::lock_guard lock(table.mutex);
    auto found = table.sources.find(static_cast<HWND>(hwnd.ToPointer()));
    return found == table.sources.end() ? nullptr : found->second.lock();
}

void HwndSource::AddHook(const Ref<HwndSourceHook>& hook)
{
    if (!hook) return;
    std::lock_guard lock(mutex_);
    hooks_.push_back(hook);
}

void HwndSource::RemoveHook(const Ref<HwndSourceHook>& hook)
{
    std::lock_guard lock(mutex_);
    for (auto it = hooks_.rbegin(); it != hooks_.rend(); ++it) {
        if (*it == hook) {
            // base() of a reverse iterator points one past its element, hence the step with next.
            // With hooks a, b, a, removing a erases index 2 and leaves a, b.
            hooks_.erase(std::next(it).base());
            break;
        }
    }
}

void HwndSource::Dispatch(IntPtr hwnd, int message, IntPtr wParam, IntPtr lParam)
{
    // Hooks run from a copy with the mutex released, so they can call AddHook or RemoveHook
    // without deadlock. A hook added during a message first sees the next one.
    std::vector<Ref<HwndSourceHook>> hooks;
    {
        std::lock_guard lock(mutex_);
        hooks = hooks_;
    }
    bool handled = false;
    for (auto it = hooks.rbegin(); it != hooks.rend() && !handled; ++it) {
        // A hook that an earlier one removed during this message is not
        // called: whoever owned it may be gone.
        {
            std::lock_guard lock(mutex_);
            if (std::find(hooks_.begin(), hooks_.end(), *it) == hooks_.end()) continue;
        }
        (*it)->Invoke(hwnd, message, wParam, lParam, handled);
    }
}
