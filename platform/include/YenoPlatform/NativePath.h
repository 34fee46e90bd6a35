// Names handed to the kernel. Wide paths become UTF-8 here, never through
// std::filesystem::path(std::wstring), which throws on text the C library's
// locale cannot encode.
#pragma once

#include <string>

namespace YenoPlatform {

// The UTF-8 bytes of a wide path; characters without a UTF-8 form (lone
// surrogates) become U+FFFD.
std::string NativePath(const std::wstring& path);
std::string NativePath(const wchar_t* path);

// The wide form of a name the kernel gave (UTF-8, ill-formed bytes as U+FFFD).
std::wstring WidePath(const std::string& nativePath);

} // namespace YenoPlatform
