#include "YenoCommonNative/Win32Native.h"

#include <cstring>
#include <cwchar>
#include <cwctype>
#include <random>

#include "YenoCommonNative/FileOperation.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

constexpr const char* Source = "YenoCommonNative/src/Win32Native";
constexpr DWORD PathLength = 260;

// The temporary folder with its trailing separator; empty when it does not fit.
bool TemporaryFolder(wchar_t (&folder)[PathLength])
{
    const DWORD length = GetTempPathW(PathLength, folder);
    return length != 0 && length < PathLength;
}

} // namespace

std::wstring Win32Native::UserName()
{
    wchar_t buffer[257] = {};
    DWORD size = 256;
    if (!GetUserNameW(buffer, &size)) {
        // The message is converted first, so the exception still sees the
        // error of GetUserNameW.
        const DWORD error = GetLastError();
        const std::string message =
            NativeString::UTF8ToSJIS("ログオンしている人の名前を取得できません");
        SetLastError(error);
        ThrowWin32Error(message.c_str(), Source, "YenoCommonNative::Win32Native::UserName", 570);
    }
    return buffer;
}

bool Win32Native::IsNumber(const wchar_t* text)
{
    return text == nullptr || IsNumber(text, static_cast<int>(std::wcslen(text)));
}

bool Win32Native::IsNumber(const char* text)
{
    return text == nullptr || IsNumber(text, static_cast<int>(std::strlen(text)));
}

bool Win32Native::IsNumber(const wchar_t* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (!std::iswdigit(static_cast<wint_t>(text[i]))) return false;
    }
    return true;
}

bool Win32Native::IsNumber(const char* text, int length)
{
    for (int i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

std::wstring Win32Native::TemporaryFileName()
{
    wchar_t folder[PathLength] = {};
    wchar_t name[PathLength] = {};
    if (!TemporaryFolder(folder) || GetTempFileNameW(folder, L"QMV", 0, name) == 0) return {};
    return name;
}

std::wstring Win32Native::TemporaryDirectory()
{
    // The folder is made under a free name in one step. Making a temporary
    // file, deleting it and making a folder of that name would leave a
    // moment in which another process could take the name.
    wchar_t folder[PathLength] = {};
    if (!TemporaryFolder(folder)) return {};
    const unsigned start = std::random_device{}();
    for (unsigned attempt = 0; attempt < 0xFFFFu; ++attempt) {
        const UINT unique = (start + attempt) % 0xFFFFu + 1;
        wchar_t name[PathLength] = {};
        if (GetTempFileNameW(folder, L"QMV", unique, name) == 0) return {};
        if (CreateDirectoryW(name, nullptr)) return name;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
    }
    return {};
}

bool Win32Native::Delete(const std::wstring& path)
{
    return FileOperation().DeleteItem(path);
}

bool Win32Native::Delete(const std::string& path)
{
    return Delete(NativeString::SJISToWSTRING(path));
}

bool Win32Native::IsWow64()
{
    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    return wow64 != FALSE;
}

bool Win32Native::EmptyWorkingSet()
{
    return K32EmptyWorkingSet(GetCurrentProcess()) != FALSE;
}

} // namespace YenoCommonNative
