#include "YenoCommonNative/Exception.h"

#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

namespace YenoCommonNative {
namespace {

std::string SystemTextOf(DWORD code)
{
    return SystemErrorText(code).Text();
}

} // namespace

// systemMessage_ is the first field, so the last error is read before any
// other member is built.
Exception::Exception(const char* message, YENO_ERROR_CODE code, const char* file,
                     const char* function, int line)
    : systemMessage_(SystemTextOf(GetLastError())), file_(file != nullptr ? file : ""),
      function_(function != nullptr ? function : ""), line_(line), code_(code),
      message_(message != nullptr ? message : "")
{
}

void Exception::AppendWin32Place()
{
    message_ += systemMessage_;
    message_ += " ";
    message_ += function_;
    message_ += "(";
    message_ += std::to_string(line_);
    message_ += ")";
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    return message_.c_str();
}

std::string LastErrorMessage()
{
    return SystemTextOf(GetLastError());
}

YenoRuntimeException::YenoRuntimeException(const char* message, YENO_ERROR_CODE code,
                                           const char* file, const char* function, int line)
    : Exception(message, code, file, function, line)
{
    // Only this exception shows the system text and the place of a Win32
    // failure; the calibration exception keeps its message as given.
    if (code == YENO_ERROR_WIN32) AppendWin32Place();
}

YenoRuntimeException::~YenoRuntimeException() = default;

void ThrowYenoError(const char* message, YENO_ERROR_CODE code, const char* file,
                    const char* function, int line)
{
    throw YenoRuntimeException(message, code, file, function, line);
}

void ThrowWin32Error(const char* message, const char* file, const char* function, int line)
{
    ThrowYenoError(message, YENO_ERROR_WIN32, file, function, line);
}

void ThrowComError(HRESULT result, const char* file, const char* function, int line)
{
    const SystemErrorText text(static_cast<DWORD>(result));
    ThrowYenoError(text.Text(), YENO_ERROR_COM, file, function, line);
}

} // namespace YenoCommonNative
