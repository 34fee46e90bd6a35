// Keyboard and mouse state.
#pragma once

#include "win32/Types.h"

// The virtual keys the system asks about.
#define VK_RBUTTON 0x02
#define VK_DOWN 0x28

// The high bit (the value is negative) while the key or mouse button is
// down. Read from the X11 display when one can be opened, together with the
// process-local state of YenoPlatform/KeyState.h.
SHORT GetKeyState(int virtualKey);
