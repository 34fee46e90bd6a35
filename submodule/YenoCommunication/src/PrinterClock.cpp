#include "PrinterClock.h"

#include "win32/Time.h"

namespace YenoCommunication {

ULONGLONG ClockMilliseconds()
{
    return GetTickCount64();
}

ULONGLONG ElapsedMilliseconds(ULONGLONG since)
{
    const ULONGLONG now = ClockMilliseconds();
    // The count does not go back; a replaced one that did counts as no time.
    return now > since ? now - since : 0;
}

} // namespace YenoCommunication
