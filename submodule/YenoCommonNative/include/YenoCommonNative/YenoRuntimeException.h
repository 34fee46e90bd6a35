#pragma once

#include "YenoCommonNative/Exception.h"
#include "win32/Types.h"

namespace YenoCommonNative {

// The exception that native code throws. Code 12 (YENO_ERROR_WIN32) appends
// the system text of the last error and the place of the throw to the message.
class YenoRuntimeException : public Exception
{
public:
    YenoRuntimeException(const char* message, YENO_ERROR_CODE code, const char* file,
                         const char* function, int line);
    YenoRuntimeException(const YenoRuntimeException&) = default;
    YenoRuntimeException& operator=(const YenoRuntimeException&) = default;
    ~YenoRuntimeException() override;
};

// The two throws that most places share. file, function and line are those
// of the caller's throw site.
// A Win32 call failed (code 12): the text gains the system text of the
// thread's last error, taken here, and the place of the throw.
[[noreturn]] void ThrowWin32Error(const char* message, const char* file, const char* function,
                                  int line);
// A COM call failed with `result` (code 13): the message is the system text
// of the HRESULT.
[[noreturn]] void ThrowComError(HRESULT result, const char* file, const char* function, int line);

} // namespace YenoCommonNative
