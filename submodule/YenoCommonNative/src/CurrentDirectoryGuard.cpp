#include "YenoCommonNative/CurrentDirectoryGuard.h"

#include "win32/File.h"

namespace YenoCommonNative {

CurrentDirectoryGuard::CurrentDirectoryGuard()
{
    Save();
}

CurrentDirectoryGuard::CurrentDirectoryGuard(LogFolderTag)
{
    SwitchTo(L"./log");
}

CurrentDirectoryGuard::CurrentDirectoryGuard(const std::wstring& directory)
{
    SwitchTo(directory.c_str());
}

CurrentDirectoryGuard::~CurrentDirectoryGuard()
{
    if (directory_[0] != L'\0') SetCurrentDirectoryW(directory_);
}

DWORD CurrentDirectoryGuard::Save()
{
    return GetCurrentDirectoryW(static_cast<DWORD>(BufferLength()), directory_);
}

void CurrentDirectoryGuard::SwitchTo(const wchar_t* directory)
{
    const DWORD length = Save();
    if (length == 0 || length >= static_cast<DWORD>(BufferLength())) return;
    SetCurrentDirectoryW(directory);
}

std::wstring CurrentDirectoryGuard::GetCurrentDirectory()
{
    wchar_t buffer[260] = {};
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(BufferLength()), buffer);
    if (length == 0 || length >= static_cast<DWORD>(BufferLength())) return {};
    return buffer;
}

bool CurrentDirectoryGuard::SetCurrentDirectory(const std::wstring& directory)
{
    return SetCurrentDirectoryW(directory.c_str()) != FALSE;
}

} // namespace YenoCommonNative
