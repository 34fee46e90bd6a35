// The objects behind HANDLE values. A HANDLE is a key into a table of live
// objects, so that a stale or made-up handle fails with ERROR_INVALID_HANDLE
// instead of touching freed memory, and an object that one thread is
// waiting on stays alive while another thread closes its handle.
#pragma once

#include <memory>

#include "win32/Error.h"
#include "win32/Types.h"

namespace YenoPlatform {

class KernelObject
{
public:
    virtual ~KernelObject() = default;
    // Called when the last handle to the object is closed.
    virtual void OnLastClose() {}
};

// Registers the object and returns its new handle (never null and never
// INVALID_HANDLE_VALUE).
HANDLE RegisterHandle(std::shared_ptr<KernelObject> object);

// The live object behind a handle, or null (and ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> LookUpHandle(HANDLE handle);

// The object as the wanted type, or null (and ERROR_INVALID_HANDLE).
template <typename T> std::shared_ptr<T> LookUpHandleAs(HANDLE handle)
{
    auto object = std::dynamic_pointer_cast<T>(LookUpHandle(handle));
    if (!object) SetLastError(ERROR_INVALID_HANDLE);
    return object;
}

} // namespace YenoPlatform
