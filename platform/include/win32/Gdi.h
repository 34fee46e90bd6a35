// Colours as the graphics interface packs them.
#pragma once

#include "win32/Types.h"

// Red in bits 0-7, green in bits 8-15, blue in bits 16-23, bits 24-31 zero.
using COLORREF = DWORD;
