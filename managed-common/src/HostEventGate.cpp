/*
 * Counts the deliveries under way by thread, under one mutex, and lets a releasing thread wait for
 * the others while its dispatcher keeps running. Close and Suspend first bar new deliveries, then
 * share one wait, which pushes a dispatcher frame whenever another thread is still delivering. An
 * admitted Delivery that ends takes the waiting frames and ends them, so each waiter looks again.
 * A Suspend needs its Resume, while nothing here reopens a closed gate.
 */
#include "HostEventGate.h"

#include <algorithm>

#include "System/Windows/Threading/Dispatcher.h"

using System::Windows::Threading::Dispatcher;
using System::Windows::Threading::DispatcherFrame;
using YenoCommonCLI::HostEventGate;

HostEventGate::Delivery::Delivery(HostEventGate& gate) : gate_(gate), admitted_(false)
{
    std::lock_guard lock(gate_.mutex_);
    if (gate_.closed_ || gate_.suspended_ > 0) return;
    // A count rather than a flag: a delivery nested in another on the same thread makes it 2, and
    // the entry goes only when both have ended.
    ++gate_.running_[std::this_thread::get_id()];
    admitted_ = true;
}

HostEventGate::Delivery::~Delivery()
{
    if (!admitted_) return;
    std::vector<System::Ref<DispatcherFrame>> frames;
    {
        std::lock_guard lock(gate_.mutex_);
        const auto self = std::this_thread::get_id();
        if (--gate_.running_[self] == 0) gate_.running_.erase(self);
        frames.swap(gate_.frames_);
    }
    // Outside the lock: ending a frame takes its dispatcher's.
    for (auto& frame : frames) frame->Continue(false);
}

std::exception_ptr HostEventGate::Close()
{
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    return WaitForOtherThreads();
}

std::exception_ptr HostEventGate::Suspend()
{
    {
        std::lock_guard lock(mutex_);
        ++suspended_;
    }
    return WaitForOtherThreads();
}

void HostEventGate::Resume()
{
    std::lock_guard lock(mutex_);
    --suspended_;
}

bool HostEventGate::IsClosed() const
{
    std::lock_guard lock(mutex_);
    return closed_ || suspended_ > 0;
}

bool HostEventGate::OthersRunning(std::thread::id self) const
{
    return std::any_of(running_.begin(), running_.end(), [&](const auto& running) {
        return running.first != self && closing_.count(running.first) == 0;
    });
}

std::exception_ptr HostEventGate::WaitForOtherThreads()
{
    const auto self = std::this_thread::get_id();
    std::exception_ptr error;
    {
        std::lock_guard lock(mutex_);
        // Counted too, since work run by the frame below may close the gate again on this thread.
        ++closing_[self];
    }
    for (;;) {
        System::Ref<DispatcherFrame> frame;
        {
            std::lock_guard lock(mutex_);
            if (!OthersRunning(self)) {
                if (--closing_[self] == 0) closing_.erase(self);
                return error;
            }
            // Made and listed under the same lock as the check, so a delivery that ends before
            // PushFrame still finds it.
            frame = System::gcnew<DispatcherFrame>();
            frames_.push_back(frame);
        }
        try {
            Dispatcher::PushFrame(frame);
        } catch (...) {
            // The wait goes on; the work's failure is the caller's.
            if (!error) error = std::current_exception();
        }
    }
}
