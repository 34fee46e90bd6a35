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

// Every YenoRuntimeException is thrown through ThrowYenoError or one of the
// two throws built on it; file, function and line are those of the caller's
// throw site.
//
// The line: where the system's published error table gives a line beside a
// message, the throw passes that number as a fixed constant, since a code-12
// text shows it and those who read the texts match on it; it need not be the
// line the throw stands on in our sources. Every other throw passes __LINE__.
// So a fixed number at a throw site is a published one: keep it when the code
// around it moves. The file goes the same way: the source text the table
// gives, as one named constant of the throwing file, else __FILE__ (which the
// build makes relative to the repository).
[[noreturn]] void ThrowYenoError(const char* message, YENO_ERROR_CODE code, const char* file,
                                 const char* function, int line);
// A Win32 call failed (code 12): the text gains the system text of the
// thread's last error, taken here, and the place of the throw.
[[noreturn]] void ThrowWin32Error(const char* message, const char* file, const char* function,
                                  int line);
// A COM call failed with `result` (code 13): the message is the system text
// of the HRESULT.
[[noreturn]] void ThrowComError(HRESULT result, const char* file, const char* function, int line);

} // namespace YenoCommonNative
