#include <chrono>
#include <mutex>
#include <thread>

#include "YenoPlatform/PlatformControl.h"
#include "win32/Synch.h"

namespace {

// Threads that poll until the process ends (the simulated instruments')
// still pause after static destruction has begun: neither object is ever
// destroyed.
std::mutex& SleepMutex()
{
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

YenoPlatform::SleepFunction& CurrentSleep()
{
    static auto* function = new YenoPlatform::SleepFunction;
    return *function;
}

} // namespace

YenoPlatform::SleepFunction YenoPlatform::SetSleepFunction(SleepFunction function)
{
    std::lock_guard lock(SleepMutex());
    std::swap(CurrentSleep(), function);
    return function;
}

void Sleep(DWORD milliseconds)
{
    YenoPlatform::SleepFunction function;
    {
        std::lock_guard lock(SleepMutex());
        function = CurrentSleep();
    }
    if (function) {
        function(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}
