#include <chrono>
#include <mutex>

#include "YenoPlatform/PlatformControl.h"
#include "win32/Time.h"

namespace {

// Like the pause, the count may be read by threads that run on while the
// process ends, so neither object is ever destroyed.
std::mutex& TickCountMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

YenoPlatform::TickCountFunction& CurrentTickCount()
{
    static auto* function = new YenoPlatform::TickCountFunction;
    return *function;
}

} // namespace

YenoPlatform::TickCountFunction YenoPlatform::SetTickCountFunction(TickCountFunction function)
{
    std::lock_guard lock(TickCountMutex());
    std::swap(CurrentTickCount(), function);
    return function;
}

ULONGLONG GetTickCount64()
{
    YenoPlatform::TickCountFunction function;
    {
        std::lock_guard lock(TickCountMutex());
        function = CurrentTickCount();
    }
    if (function) return function();
    // The steady clock is the kernel's monotonic one: setting the system
    // clock does not move it.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<ULONGLONG>(
        std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count());
}
