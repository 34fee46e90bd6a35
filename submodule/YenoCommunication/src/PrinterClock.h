#pragma once

#include "win32/Types.h"

namespace YenoCommunication {

// The bounded waits of the channel are measured on the monotonic tick count
// (milliseconds), which tests replace: a system clock set forward or back
// while the printer is waited on must neither end the wait early nor keep
// it going for ever.
ULONGLONG ClockMilliseconds();
// Milliseconds since `since`, a reading of ClockMilliseconds.
ULONGLONG ElapsedMilliseconds(ULONGLONG since);

} // namespace YenoCommunication
