#include "YenoCommonNative/Exception.h"

#include "YenoCommonNative/SystemErrorText.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Error.h"

namespace YenoCommonNative {
namespace {

std::string SystemTextOf(DWORD code) { return SystemErrorText(code).Text(); }

std::string Compose(const char* message, YENO_ERROR_CODE code, const std::string& systemMessage,
                    const std::string& function, int line)
{
    std::string text = message != nullptr ? message : "";
    if (code == YENO_ERROR_WIN32) {
        text += systemMessage;
        text += " ";
        text += function;
        text += "(";
        text += std::to_string(line);
        text += ")";
    }
    return text;
}

} // namespace

// systemMessage_ is the first field, so the last error is read before any
// other member is built.
Exception::Exception(const char* message, YENO_ERROR_CODE code, const char* file,
                     const char* function, int line)
    : systemMessage_(SystemTextOf(GetLastError())), file_(file != nullptr ? file : ""),
      function_(function != nullptr ? function : ""), line_(line),
      code_(code), message_(Compose(message, code, systemMessage_, function_, line))
{
}

Exception::~Exception() = default;

const char* Exception::what() const noexcept { return message_.c_str(); }

std::string LastErrorMessage() { return SystemTextOf(GetLastError()); }

YenoRuntimeException::YenoRuntimeException(const char* message, YENO_ERROR_CODE code,
                                           const char* file, const char* function, int line)
    : Exception(message, code, file, function, line)
{
}

YenoRuntimeException::~YenoRuntimeException() = default;

} // namespace YenoCommonNative
