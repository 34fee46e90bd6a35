#pragma once

#include <exception>
#include <string>

#include "YenoCommonNative/YenoErrorCode.h"

namespace YenoCommonNative {

// Root of the system's native exceptions. It takes the calling thread's
// last Win32 error before it does anything else, so the text describes the
// failure that led to the throw and not something the constructor did.
class Exception : public std::exception
{
public:
    // All texts are NUL-terminated 8-bit strings in the system ANSI code page.
    Exception(const char* message, YENO_ERROR_CODE code, const char* file, const char* function,
              int line);
    Exception(const Exception&) = default;
    Exception& operator=(const Exception&) = default;
    ~Exception() override;

    const char* what() const noexcept override;

    const std::string& File() const { return file_; }
    const std::string& Function() const { return function_; }
    int Line() const { return line_; }
    YENO_ERROR_CODE Code() const { return code_; }
    // The system text of the last error at construction, as the system gave it.
    const std::string& SystemMessage() const { return systemMessage_; }

protected:
    // Extends the message by the system text, a blank, the function and the
    // line in parentheses.
    void AppendWin32Place();

private:
    std::string systemMessage_;
    std::string file_;
    std::string function_;
    int line_;
    YENO_ERROR_CODE code_;
    std::string message_;
};

// The system text of the calling thread's last error; empty when the system
// has none.
std::string LastErrorMessage();

} // namespace YenoCommonNative
