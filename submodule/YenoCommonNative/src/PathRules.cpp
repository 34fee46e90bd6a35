#include "PathRules.h"

#include <cwchar>

#include "win32/Win32.h"

namespace YenoCommonNative::PathRules {

bool CopyToBuffer(const std::wstring& text, Buffer& buffer)
{
    if (text.size() + 1 > BufferLength) return false;
    std::wmemcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

std::wstring FullPath(const std::wstring& path)
{
    Buffer buffer = {};
    const DWORD length = GetFullPathNameW(path.c_str(), BufferLength, buffer, nullptr);
    if (length == 0 || length >= BufferLength) return {};
    return buffer;
}

std::wstring DirectoryPrefix(const std::wstring& directory)
{
    Buffer buffer = {};
    if (!CopyToBuffer(FullPath(directory), buffer) || buffer[0] == L'\0') return {};
    if (PathAddBackslashW(buffer) == nullptr) return {};
    return buffer;
}

std::wstring ParentOfPrefix(const std::wstring& prefix)
{
    if (PathIsRootW(prefix.c_str())) return prefix;
    const auto slash = prefix.find_last_of(L'/', prefix.size() >= 2 ? prefix.size() - 2 : 0);
    if (slash == std::wstring::npos || slash == 0) return L"/";
    return prefix.substr(0, slash);
}

DateTime TimeOfHandle(HANDLE handle, FileTimeKind kind)
{
    const FILETIME zero = {0, 0};
    if (handle == INVALID_HANDLE_VALUE) return DateTime(zero, false);
    FILETIME times[3] = {};
    const BOOL read = GetFileTime(handle, &times[0], &times[1], &times[2]);
    CloseHandle(handle);
    if (!read) return DateTime(zero, false);
    return DateTime(times[static_cast<int>(kind)], true);
}

bool SetTimeOfHandle(HANDLE handle, FileTimeKind kind, const DateTime& localDate)
{
    if (handle == INVALID_HANDLE_VALUE) return false;
    // The two conversions are not tested: a DateTime always holds a valid
    // record.
    const SYSTEMTIME& record = localDate;
    FILETIME local = {};
    FILETIME utc = {};
    SystemTimeToFileTime(&record, &local);
    LocalFileTimeToFileTime(&local, &utc);
    const FILETIME* times[3] = {nullptr, nullptr, nullptr};
    times[static_cast<int>(kind)] = &utc;
    const BOOL result = SetFileTime(handle, times[0], times[1], times[2]);
    CloseHandle(handle);
    return result != FALSE;
}

} // namespace YenoCommonNative::PathRules
