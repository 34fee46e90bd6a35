// Settings of the platform layer that have no Win32 counterpart: what the
// operating system's control panel or the test harness decides on Windows.
#pragma once

#include <functional>
#include <string>

#include "win32/Types.h"

namespace YenoPlatform {

// Sets the ANSI code page (CP_ACP) for the whole process, by number (932,
// 65001, 1252, ...). Returns FALSE, leaving it unchanged, for a code page
// iconv cannot serve. Without a call, CP_ACP follows the user's locale.
BOOL SetAnsiCodePage(UINT codePage);

// The iconv name of a code page (0 for CP_ACP); empty for one we do not know.
std::string CodesetOfCodePage(UINT codePage);

// Replaces what Sleep does (tests record the pauses instead of waiting).
// An empty function restores the real pause. Returns the previous one.
using SleepFunction = std::function<void(DWORD milliseconds)>;
SleepFunction SetSleepFunction(SleepFunction function);

// Replaces the clock behind GetSystemTimeAsFileTime, GetSystemTime and
// GetLocalTime (tests fix the time instead of reading the machine's clock).
// The function gives FILETIME ticks; an empty one restores the real clock.
// Returns the previous one.
using ClockFunction = std::function<ULONGLONG()>;
ClockFunction SetClockFunction(ClockFunction function);

// Replaces the monotonic count behind GetTickCount64 (tests move it with the
// pauses they record). The function gives milliseconds; an empty one
// restores the real count. Returns the previous one.
using TickCountFunction = std::function<ULONGLONG()>;
TickCountFunction SetTickCountFunction(TickCountFunction function);

} // namespace YenoPlatform

namespace YenoPlatform {

// How long ReadFile on a printer waits for the printer to say something
// before it returns with no bytes, as the printer-class driver does (1000 ms
// unless set). Tests set 0 so that a silent stand-in answers at once.
// Returns the previous value.
DWORD SetDeviceReadWait(DWORD milliseconds);

} // namespace YenoPlatform
