// The dynamic loader's own text for the last failure of LoadLibraryW or
// GetProcAddress on this thread.
#pragma once

#include "win32/Types.h"

namespace YenoPlatform {

// The text of this thread's last loader failure when it was reported under
// `code`; null otherwise.
const char* LoaderErrorText(DWORD code);

} // namespace YenoPlatform
