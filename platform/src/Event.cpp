#include <chrono>

#include "EventObject.h"
#include "LastError.h"
#include "win32/Synch.h"

using YenoPlatform::EventObject;

EventObject::EventObject(bool manualReset, bool signalled)
    : manualReset_(manualReset), signalled_(signalled)
{
}

void EventObject::Set()
{
    std::lock_guard lock(mutex_);
    if (manualReset_) {
        signalled_ = true;
        ++generation_;
        waiting_ = 0;
        changed_.notify_all();
    } else if (waiting_ > 0) {
        // The signal goes to one of the threads already waiting; whichever
        // wakes first takes it, and every waiter wakes for one release.
        --waiting_;
        ++released_;
        changed_.notify_one();
    } else {
        signalled_ = true;
    }
}

void EventObject::Reset()
{
    std::lock_guard lock(mutex_);
    signalled_ = false;
}

DWORD EventObject::Wait(DWORD milliseconds)
{
    std::unique_lock lock(mutex_);
    if (signalled_) {
        if (!manualReset_) signalled_ = false;
        return WAIT_OBJECT_0;
    }
    if (milliseconds == 0) return WAIT_TIMEOUT;

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    auto waitUntil = [&](auto released) {
        if (milliseconds == INFINITE) {
            changed_.wait(lock, released);
            return true;
        }
        return changed_.wait_until(lock, deadline, released);
    };

    ++waiting_;
    if (manualReset_) {
        const std::uint64_t generation = generation_;
        if (waitUntil([&] { return generation_ != generation; })) return WAIT_OBJECT_0;
    } else if (waitUntil([&] { return released_ > 0; })) {
        --released_;
        return WAIT_OBJECT_0;
    }
    // Timed out unreleased, so this thread still counts among the waiters.
    --waiting_;
    return WAIT_TIMEOUT;
}

std::size_t EventObject::WaitingThreads()
{
    std::lock_guard lock(mutex_);
    return waiting_;
}

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name)
{
    // Named events are shared between processes on Windows; the system never
    // needs one, so the layer does not pretend to have them.
    if (name != nullptr && name[0] != L'\0') {
        return YenoPlatform::Fail(ERROR_NOT_SUPPORTED, static_cast<HANDLE>(nullptr));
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
