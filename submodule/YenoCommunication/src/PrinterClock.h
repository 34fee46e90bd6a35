#pragma once

#include "win32/Types.h"

namespace YenoCommunication {

// The bounded waits of the channel are measured on the system clock (100 ns
// ticks), which tests replace.
ULONGLONG ClockTicks();
// Milliseconds since `since`; a clock set back counts as no time passed.
ULONGLONG ElapsedMilliseconds(ULONGLONG since);

} // namespace YenoCommunication
