#pragma once

#include <memory>

#include "win32/Types.h"

namespace YenoCommonNative {

// A Win32 handle under shared ownership: the last owner closes it, unless it
// is the invalid handle value.
using SharedHandle = std::shared_ptr<void>;

SharedHandle MakeSharedHandle(HANDLE handle);

} // namespace YenoCommonNative
