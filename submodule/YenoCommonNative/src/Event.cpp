#include "YenoCommonNative/Event.h"

#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Synch.h"

namespace YenoCommonNative {

Event::Event()
{
    HANDLE handle = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (handle == nullptr) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::Event::Event", __LINE__);
    }
    handle_ = std::shared_ptr<void>(handle, [](HANDLE h) { CloseHandle(h); });
}

void Event::SetEvent()
{
    if (!::SetEvent(handle_.get())) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::Event::SetEvent", __LINE__);
    }
}

void Event::ResetEvent()
{
    if (!::ResetEvent(handle_.get())) {
        ThrowWin32Error("", __FILE__, "YenoCommonNative::Event::ResetEvent", __LINE__);
    }
}

int Event::Wait()
{
    const DWORD result = WaitForSingleObject(handle_.get(), INFINITE);
    return (result == WAIT_OBJECT_0 || result == WAIT_ABANDONED) ? 0 : 2;
}

} // namespace YenoCommonNative
