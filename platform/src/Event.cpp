#include <chrono>
#include <condition_variable>
#include <mutex>

#include "KernelObject.h"
#include "win32/Error.h"
#include "win32/Synch.h"

namespace {

class EventObject : public YenoPlatform::KernelObject
{
public:
    EventObject(bool manualReset, bool signalled) : manualReset_(manualReset), signalled_(signalled)
    {
    }

    void Set()
    {
        {
            std::lock_guard lock(mutex_);
            signalled_ = true;
        }
        if (manualReset_) {
            changed_.notify_all();
        } else {
            changed_.notify_one();
        }
    }

    void Reset()
    {
        std::lock_guard lock(mutex_);
        signalled_ = false;
    }

    DWORD Wait(DWORD milliseconds)
    {
        std::unique_lock lock(mutex_);
        auto isSignalled = [this] { return signalled_; };
        if (milliseconds == INFINITE) {
            changed_.wait(lock, isSignalled);
        } else if (!changed_.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                      isSignalled)) {
            return WAIT_TIMEOUT;
        }
        // An auto-reset event releases one waiter per signal.
        if (!manualReset_) signalled_ = false;
        return WAIT_OBJECT_0;
    }

private:
    const bool manualReset_;
    bool signalled_;
    std::mutex mutex_;
    std::condition_variable changed_;
};

} // namespace

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    if (name != nullptr && name[0] != L'\0') {
        // Named events are shared between processes on Windows; the system
        // never needs one, so the layer does not pretend to have them.
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return YenoPlatform::RegisterHandle(
        std::make_shared<EventObject>(manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    auto object = YenoPlatform::LookUpHandleAs<EventObject>(event);
    if (!object) return FALSE;
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    auto object = YenoPlatform::LookUpHandleAs<EventObject>(event);
    if (!object) return FALSE;
    object->Reset();
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds)
{
    auto object = YenoPlatform::LookUpHandleAs<EventObject>(handle);
    if (!object) return WAIT_FAILED;
    return object->Wait(milliseconds);
}
