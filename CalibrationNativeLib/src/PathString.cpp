#include "CalibrationNativeLib/PathString.h"

#include <vector>

#include "win32/Text.h"

namespace CalibrationNativeLib {
namespace {

// Both conversions run on NUL-terminated input and keep the result up to its
// first NUL. A refused conversion gives an empty text.
std::wstring Widen(UINT codePage, const std::string& text)
{
    const int count = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
    if (count <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<std::size_t>(count) + 1, L'\0');
    if (MultiByteToWideChar(codePage, 0, text.c_str(), -1, buffer.data(), count) == 0) return {};
    return std::wstring(buffer.data());
}

std::string Narrow(UINT codePage, const std::wstring& text)
{
    const int count =
        WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (count <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(count) + 1, '\0');
    if (WideCharToMultiByte(codePage, 0, text.c_str(), -1, buffer.data(), count, nullptr,
                            nullptr) == 0) {
        return {};
    }
    return std::string(buffer.data());
}

} // namespace

PathString::PathString(const std::string& path) : ansi_(path) {}

PathString::PathString(const char* path) : ansi_(path != nullptr ? path : "") {}

PathString::PathString(const std::wstring& path) : wide_(path) {}

PathString::PathString(const wchar_t* path) : wide_(path != nullptr ? path : L"") {}

std::wstring PathString::ToWide()
{
    if (wide_.empty()) wide_ = Widen(CP_ACP, ansi_);
    return wide_;
}

std::string PathString::ToAnsi()
{
    if (ansi_.empty()) ansi_ = Narrow(CP_ACP, wide_);
    return ansi_;
}

// The UTF-8 form is always made from the wide one, never the other way.
std::string PathString::ToUtf8()
{
    if (utf8_.empty()) utf8_ = Narrow(CP_UTF8, ToWide());
    return utf8_;
}

} // namespace CalibrationNativeLib
