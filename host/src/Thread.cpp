/*
 * Hands the pause to the platform's Sleep, with every negative duration as INFINITE.
 */
#include "System/Threading/Thread.h"

#include "win32/Synch.h"

void System::Threading::Thread::Sleep(int milliseconds)
{
    ::Sleep(milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
}
