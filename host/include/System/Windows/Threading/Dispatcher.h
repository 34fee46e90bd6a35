// System.Windows.Threading.Dispatcher: the work queue of a user-interface
// thread. Other threads post work; the owning thread runs it in its loop.
#pragma once

#include "YenoHost/Export.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "System/Object.h"
#include "System/Windows/Threading/DispatcherFrame.h"

namespace System::Windows::Threading {

class YENO_API Dispatcher : public Object
{
public:
    // The dispatcher of the calling thread, made on first use.
    static Ref<Dispatcher> CurrentDispatcher();

    // True on the thread that owns the dispatcher.
    bool CheckAccess() const { return std::this_thread::get_id() == owner_; }

    // Queues the work and returns at once; it runs on the owning thread.
    // Work posted while a shutdown is under way is dropped.
    void BeginInvoke(std::function<void()> work);
    // Runs the work on the owning thread and waits for it; on the owning
    // thread itself it runs at once. An exception of the work is rethrown
    // to the caller.
    void Invoke(const std::function<void()>& work);

    // Runs queued work until InvokeShutdown, then drops what is still
    // queued. An exception of a work item ends the loop and leaves it to
    // the caller, as an unhandled exception in a WPF dispatcher does.
    void Run();
    // Runs queued work, as Run does, until the frame's Continue is false:
    // the calling thread (the frame's) may wait for another thread that
    // waits for it in Invoke. Once a shutdown has started, queued work is
    // dropped instead. An exception of a work item leaves it to the caller.
    static void PushFrame(const Ref<DispatcherFrame>& frame);
    void InvokeShutdown();
    bool HasShutdownStarted() const;

    // Not for use: made through CurrentDispatcher.
    explicit Dispatcher(std::thread::id owner) : owner_(owner) {}

private:
    friend class DispatcherFrame;
    // Lets a frame's loop look at its Continue again.
    void Wake();

    std::thread::id owner_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> queue_;
    bool shutdown_ = false;
};

} // namespace System::Windows::Threading
