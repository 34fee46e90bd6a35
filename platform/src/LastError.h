// Helpers of the layer for reporting failures the Win32 way.
#pragma once

#include "win32/Error.h"

namespace YenoPlatform {

// The Win32 error code that stands for a C library errno value.
DWORD Win32ErrorFromErrno(int error);

// Sets the last error from errno and returns the given failure value, so a
// layer function can end with `return FailFromErrno(FALSE);`.
template <typename T> T FailFromErrno(T failureValue);

// Sets the last error to `error` and returns `failureValue`.
template <typename T> T Fail(DWORD error, T failureValue)
{
    SetLastError(error);
    return failureValue;
}

} // namespace YenoPlatform

#include <cerrno>

template <typename T> T YenoPlatform::FailFromErrno(T failureValue)
{
    SetLastError(Win32ErrorFromErrno(errno));
    return failureValue;
}
