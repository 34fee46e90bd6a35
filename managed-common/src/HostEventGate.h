// The instrument events under way into one host-facing object, on every
// thread, so that the object's release can refuse new ones and wait for
// those that other threads are still delivering.
#pragma once

#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "System/Object.h"
#include "System/Windows/Threading/DispatcherFrame.h"

namespace YenoCommonCLI {

class HostEventGate
{
public:
    // One event delivered to the object; refused while the gate is closed.
    class Delivery
    {
    public:
        explicit Delivery(HostEventGate& gate);
        ~Delivery();
        Delivery(const Delivery&) = delete;
        Delivery& operator=(const Delivery&) = delete;
        explicit operator bool() const { return admitted_; }

    private:
        HostEventGate& gate_;
        bool admitted_;
    };

    // Refuses deliveries from now on and waits until those under way on
    // other threads have ended. Meanwhile the calling thread's dispatcher
    // runs its queue, since a host handler may be waiting for this very
    // thread in Dispatcher::Invoke. Deliveries on the calling thread are not
    // waited for (it may be inside one), nor those of threads that are
    // closing the gate themselves (each would wait for the other). Returns
    // the first exception of the work run meanwhile.
    std::exception_ptr Close();
    // The same for a time: deliveries are admitted again after Resume,
    // unless the gate has been closed for good.
    std::exception_ptr Suspend();
    void Resume();

    bool IsClosed() const;

private:
    std::exception_ptr WaitForOtherThreads();
    bool OthersRunning(std::thread::id self) const;

    mutable std::mutex mutex_;
    bool closed_ = false;
    int suspended_ = 0;
    // Deliveries under way, and threads inside Close or Suspend, by thread.
    std::map<std::thread::id, int> running_;
    std::map<std::thread::id, int> closing_;
    // The frames that waiting threads run; each delivery that ends wakes
    // them to look again.
    std::vector<System::Ref<System::Windows::Threading::DispatcherFrame>> frames_;
};

} // namespace YenoCommonCLI
