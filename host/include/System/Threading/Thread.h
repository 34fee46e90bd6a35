// System.Threading.Thread: only the pause.
#pragma once

#include "YenoHost/Export.h"

namespace System::Threading {

class YENO_API Thread
{
public:
    // Pauses the calling thread (through the platform's Sleep, so tests can
    // record the pause instead of waiting).
    static void Sleep(int milliseconds);
};

} // namespace System::Threading
