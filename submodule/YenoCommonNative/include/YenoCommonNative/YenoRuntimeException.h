#pragma once

#include "YenoCommonNative/Exception.h"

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

} // namespace YenoCommonNative
