#include "System/Windows/Threading/Dispatcher.h"

#include <future>

#include "System/Exception.h"

using System::Windows::Threading::Dispatcher;
using System::Windows::Threading::DispatcherFrame;

System::Ref<Dispatcher> Dispatcher::CurrentDispatcher()
{
    thread_local Ref<Dispatcher> current = std::make_shared<Dispatcher>(std::this_thread::get_id());
    return current;
}

void Dispatcher::BeginInvoke(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        if (shutdown_) return; // a dispatcher that has shut down drops new work
        queue_.push_back(std::move(work));
    }
    changed_.notify_all();
}

void Dispatcher::Invoke(const std::function<void()>& work)
{
    if (CheckAccess()) {
        work();
        return;
    }
    auto task = std::make_shared<std::packaged_task<void()>>(work);
    std::future<void> done = task->get_future();
    // Only the queue holds the task, so dropped work breaks the promise.
    BeginInvoke([task = std::move(task)] { (*task)(); });
    try {
        done.get();
    } catch (const std::future_error&) {
        // The work was dropped: the loop shut down before it ran.
        throw InvalidOperationException(String(u"The dispatcher has shut down."));
    }
}

void Dispatcher::Run()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return shutdown_ || !queue_.empty(); });
            if (shutdown_) break;
            work = std::move(queue_.front());
            queue_.pop_front();
        }
        work();
    }
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(queue_);
        // The thread may run a loop again later (a new application on the
        // same thread); work posted from now on waits for it.
        shutdown_ = false;
    }
    // Dropped outside the lock: a waiting Invoke learns of it here.
}

void Dispatcher::PushFrame(const Ref<DispatcherFrame>& frame)
{
    if (!frame) throw ArgumentException(String(u"Value cannot be null."));
    Dispatcher& dispatcher = *frame->dispatcher_;
    if (!dispatcher.CheckAccess()) {
        throw InvalidOperationException(String(u"The frame belongs to another thread."));
    }
    for (;;) {
        std::function<void()> work;
        std::deque<std::function<void()>> dropped;
        {
            std::unique_lock lock(dispatcher.mutex_);
            dispatcher.changed_.wait(
                lock, [&] { return !frame->Continue() || !dispatcher.queue_.empty(); });
            if (!frame->Continue()) return;
            if (dispatcher.shutdown_) {
                dropped.swap(dispatcher.queue_);
            } else {
                work = std::move(dispatcher.queue_.front());
                dispatcher.queue_.pop_front();
            }
        }
        // Dropped work is let go outside the lock: a waiting Invoke learns of
        // it then.
        if (work) work();
    }
}

void Dispatcher::Wake()
{
    // Taking the lock orders the change of Continue before the waiter's test.
    {
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}

DispatcherFrame::DispatcherFrame() : dispatcher_(Dispatcher::CurrentDispatcher()) {}

void DispatcherFrame::Continue(bool value)
{
    continue_ = value;
    dispatcher_->Wake();
}

void Dispatcher::InvokeShutdown()
{
    {
        std::lock_guard lock(mutex_);
        shutdown_ = true;
    }
    changed_.notify_all();
}

bool Dispatcher::HasShutdownStarted() const
{
    std::lock_guard lock(mutex_);
    return shutdown_;
}
