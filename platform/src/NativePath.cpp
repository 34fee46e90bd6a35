#include "YenoPlatform/NativePath.h"

#include "win32/Text.h"

std::string YenoPlatform::NativePath(const wchar_t* path)
{
    if (path == nullptr || path[0] == L'\0') return {};
    const int count = WideCharToMultiByte(CP_UTF8, 0, path, -1, nullptr, 0, nullptr, nullptr);
    if (count <= 1) return {};
    std::string result(static_cast<std::size_t>(count), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path, -1, result.data(), count, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(count - 1));
    return result;
}

std::string YenoPlatform::NativePath(const std::wstring& path)
{
    return NativePath(path.c_str());
}

std::wstring YenoPlatform::WidePath(const std::string& nativePath)
{
    if (nativePath.empty()) return {};
    const int count = MultiByteToWideChar(CP_UTF8, 0, nativePath.c_str(), -1, nullptr, 0);
    if (count <= 1) return {};
    std::wstring result(static_cast<std::size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, nativePath.c_str(), -1, result.data(), count);
    result.resize(static_cast<std::size_t>(count - 1));
    return result;
}
