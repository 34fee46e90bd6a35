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
// line the throw stands on in our sources. A failure that the table does not
// list passes __LINE__, unless it ends a step that the table gives a
// function and line for: then it passes those, so that every failure of the
// step shows the same place (a simulated instrument's data file whose name
// cannot be made, that cannot be opened or read, or that holds a record of
// the wrong length shows the line of a refused line of that file). So a
// fixed number at a throw site is a published one: keep it when the code
// around it moves.
//
// The file: where the table gives a source text beside a message, or for all
// the failures of a class, the throw passes it, as one named constant of the
// throwing file; every other throw passes __FILE__ (which the build makes
// relative to the repository). The calibration manager goes further: every
// throw of its methods passes the manager's source text, also the failures
// that the table does not list and those of the methods that live in files
// of their own (ApplyRegulation, WriteColorID), with the __LINE__ of the file
// they stand in, so that each of its failures names the one source that the
// system gives for the manager.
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
