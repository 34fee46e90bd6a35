// The running process and the system it runs on.
#pragma once

#include "win32/Types.h"

// The path of the process's executable for a null module. The layer loads
// no modules of its own here, so any other module fails with
// ERROR_INVALID_HANDLE. A path that does not fit is cut to the buffer,
// terminated, and reported with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
