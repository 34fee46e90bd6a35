#include "YenoCommonNative/SystemErrorText.h"

#include "win32/Error.h"

namespace YenoCommonNative {

SystemErrorText::SystemErrorText(DWORD code)
{
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
    if (FormatMessageA(flags, nullptr, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<LPSTR>(&text_), 0, nullptr) == 0) {
        text_ = nullptr;
    }
}

SystemErrorText::~SystemErrorText()
{
    if (text_ != nullptr) {
        LocalFree(text_);
        text_ = nullptr;
    }
}

const char* SystemErrorText::Text() const
{
    return text_ != nullptr ? text_ : "";
}

} // namespace YenoCommonNative
