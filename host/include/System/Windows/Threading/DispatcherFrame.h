// System.Windows.Threading.DispatcherFrame: one nested run of a dispatcher's
// loop, for a thread that must go on running the work queued for it while it
// waits for something else (Dispatcher::PushFrame).
#pragma once

#include "YenoHost/Export.h"

#include <atomic>

#include "System/Object.h"

namespace System::Windows::Threading {

class Dispatcher;

class YENO_API DispatcherFrame : public Object
{
public:
    // A frame of the calling thread's dispatcher.
    DispatcherFrame();

    bool Continue() const { return continue_.load(); }
    // False ends the frame once the work item under way has returned. Any
    // thread may set it.
    void Continue(bool value);

private:
    friend class Dispatcher;
    Ref<Dispatcher> dispatcher_;
    std::atomic<bool> continue_{true};
};

} // namespace System::Windows::Threading
