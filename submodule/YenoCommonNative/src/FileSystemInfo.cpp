#include "YenoCommonNative/FileSystemInfo.h"
#include "YenoCommonNative/DirectoryInfo.h"

#include "PathRules.h"
#include "YenoCommonNative/Directory.h"
#include "YenoCommonNative/FileOperation.h"
#include "win32/Win32.h"

namespace YenoCommonNative {

std::wstring FileSystemInfo::Extension() const
{
    return PathFindExtensionW(fullPath_.c_str());
}

std::wstring FileSystemInfo::Name() const
{
    std::wstring path = fullPath_;
    if (path.size() > 1 && path.back() == L'/') path.pop_back();
    return PathFindFileNameW(path.c_str());
}

void FileSystemInfo::SetPath(const std::wstring& path)
{
    fullPath_ = PathRules::FullPath(path);
}

DirectoryInfo::DirectoryInfo(const std::wstring& path)
{
    fullPath_ = PathRules::FullPath(path);
    if (!fullPath_.empty() && fullPath_.back() != L'/') fullPath_ += L'/';
}

DateTime DirectoryInfo::CreationTime()
{
    return Directory::GetCreationTime(fullPath_);
}
DateTime DirectoryInfo::LastAccessTime()
{
    return Directory::GetLastAccessTime(fullPath_);
}
DateTime DirectoryInfo::LastWriteTime()
{
    return Directory::GetLastWriteTime(fullPath_);
}

bool DirectoryInfo::Exists()
{
    return PathIsDirectoryW(fullPath_.c_str()) != FALSE;
}

void DirectoryInfo::Delete()
{
    if (Exists()) FileOperation().DeleteItem(fullPath_);
}

void DirectoryInfo::SetAttributes(std::uint32_t) {}

} // namespace YenoCommonNative
