#include "PrinterClock.h"

#include "win32/Time.h"

namespace YenoCommunication {

ULONGLONG ClockTicks()
{
    FILETIME time{};
    GetSystemTimeAsFileTime(&time);
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

ULONGLONG ElapsedMilliseconds(ULONGLONG since)
{
    const ULONGLONG now = ClockTicks();
    return now > since ? (now - since) / 10000 : 0;
}

} // namespace YenoCommunication
