// Window messages: the little of the window manager that the system uses,
// posting a message to a window and the device-change notification.
#pragma once

#include <cstdint>

#include "win32/Types.h"

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

#define WM_DEVICECHANGE 0x0219u
// wParam values of WM_DEVICECHANGE.
#define DBT_DEVNODES_CHANGED 0x0007u
#define DBT_DEVICEARRIVAL 0x8000u
#define DBT_DEVICEREMOVECOMPLETE 0x8004u

// Puts a message in the queue of the thread that owns the window and
// returns at once. Fails with ERROR_INVALID_WINDOW_HANDLE for a window that
// does not exist (any more).
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
