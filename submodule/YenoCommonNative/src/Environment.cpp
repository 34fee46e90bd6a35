#include "YenoCommonNative/Environment.h"

#include <cwchar>

#include "YenoCommonNative/ConversionBuffer.h"
#include "YenoCommonNative/NativeString.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

constexpr DWORD PathLength = 260;

bool IsVersionOrLater(DWORD major, DWORD minor)
{
    OSVERSIONINFOEXW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    DWORDLONG conditions = VerSetConditionMask(0, VER_MAJORVERSION, VER_GREATER_EQUAL);
    conditions = VerSetConditionMask(conditions, VER_MINORVERSION, VER_GREATER_EQUAL);
    return VerifyVersionInfoW(&info, VER_MAJORVERSION | VER_MINORVERSION, conditions) != FALSE;
}

} // namespace

bool Environment::IsWindowsXPOrLater()
{
    return IsVersionOrLater(5, 1);
}
bool Environment::IsWindowsVistaOrLater()
{
    return IsVersionOrLater(6, 0);
}
bool Environment::IsWindows7OrLater()
{
    return IsVersionOrLater(6, 1);
}

std::wstring Environment::GetExecutablePath()
{
    wchar_t path[PathLength] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, PathLength);
    // A path cut to the buffer would name another file.
    if (length == 0 || length >= PathLength) return {};
    return path;
}

std::vector<std::wstring> Environment::GetCommandLineArgs()
{
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) return {};
    std::vector<std::wstring> result(arguments, arguments + count);
    LocalFree(arguments);
    return result;
}

std::vector<std::wstring> Environment::GetEnvironmentVariableList(const std::wstring& name)
{
    const DWORD length = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
    if (length == 0) return {};
    ConversionBuffer<wchar_t> buffer(static_cast<int>(length));
    GetEnvironmentVariableW(name.c_str(), buffer.Data(), length);
    std::vector<std::wstring> parts;
    wchar_t* state = nullptr;
    for (wchar_t* part = std::wcstok(buffer.Data(), L";", &state); part != nullptr;
         part = std::wcstok(nullptr, L";", &state)) {
        parts.emplace_back(part);
    }
    return parts;
}

std::vector<std::wstring> Environment::GetEnvironmentVariableList(const std::string& name)
{
    return GetEnvironmentVariableList(NativeString::SJISToWSTRING(name));
}

} // namespace YenoCommonNative
