#include "YenoCommonNative/Directory.h"

#include <cwchar>

#include "PathRules.h"
#include "YenoCommonNative/FileOperation.h"
#include "YenoCommonNative/NativeString.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

using PathRules::FileTimeKind;

enum class Listing { Files, Directories, Entries };

bool IsDirectory(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::vector<std::wstring> List(const std::wstring& directory, const std::wstring& pattern,
                               Listing listing)
{
    std::vector<std::wstring> result;
    const std::wstring prefix = PathRules::DirectoryPrefix(directory);
    if (prefix.empty()) return result;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((prefix + pattern).c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return result;
    do {
        const std::wstring name = entry.cFileName;
        const bool hidden = name[0] == L'.';
        switch (listing) {
        case Listing::Files:
            if (!IsDirectory(entry)) result.push_back(prefix + name);
            break;
        case Listing::Directories:
            if (IsDirectory(entry) && !hidden) result.push_back(prefix + name + L"/");
            break;
        case Listing::Entries:
            if (!hidden) result.push_back(prefix + name);
            break;
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return result;
}

DateTime TimeOf(const std::wstring& path, FileTimeKind kind)
{
    return PathRules::TimeOfHandle(Directory::Open(path), kind);
}

bool SetTimeOf(const std::wstring& path, FileTimeKind kind, const DateTime& date)
{
    return PathRules::SetTimeOfHandle(Directory::Open(path), kind, date);
}

} // namespace

bool Directory::CreateDirectory(const std::wstring& path)
{
    if (PathIsDirectoryW(path.c_str())) return true;
    return SHCreateDirectoryExW(nullptr, PathRules::FullPath(path).c_str(), nullptr) == 0;
}

bool Directory::CreateDirectory(const std::string& path)
{
    return CreateDirectory(NativeString::SJISToWSTRING(path));
}

void Directory::Delete(const std::wstring& path)
{
    if (PathIsDirectoryW(path.c_str())) FileOperation().DeleteItem(path);
}

bool Directory::Move(const std::wstring& source, const std::wstring& destination)
{
    if (!PathIsDirectoryW(source.c_str())) return false;
    const bool destinationIsDirectory = PathIsDirectoryW(destination.c_str()) != FALSE;
    if (PathFileExistsW(destination.c_str()) && !destinationIsDirectory) return false;
    if (source == destination) return true;
    if (destinationIsDirectory) return FileOperation().MoveItem(source, destination, L"");
    const std::wstring newName = PathFindFileNameW(destination.c_str());
    const std::wstring prefix = PathRules::DirectoryPrefix(destination);
    if (prefix.empty()) return false;
    const DirectoryInfo parent(PathRules::ParentOfPrefix(prefix));
    return FileOperation().MoveItem(source, parent.FullName(), newName);
}

std::vector<std::wstring> Directory::GetFiles(const std::wstring& directory,
                                              const std::wstring& pattern)
{
    return List(directory, pattern, Listing::Files);
}

std::vector<std::wstring> Directory::GetDirectories(const std::wstring& directory,
                                                    const std::wstring& pattern)
{
    return List(directory, pattern, Listing::Directories);
}

std::vector<std::wstring> Directory::GetFileSystemEntries(const std::wstring& directory,
                                                          const std::wstring& pattern)
{
    return List(directory, pattern, Listing::Entries);
}

bool Directory::Exists(const std::wstring& path)
{
    return PathIsDirectoryW(path.c_str()) != FALSE;
}

bool Directory::Exists(const std::string& path)
{
    return Exists(NativeString::SJISToWSTRING(path));
}

HANDLE Directory::Open(const std::wstring& path)
{
    if (!Exists(path)) return INVALID_HANDLE_VALUE;
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

std::wstring Directory::GetCurrentDirectory()
{
    PathRules::Buffer buffer = {};
    const DWORD length = GetCurrentDirectoryW(PathRules::BufferLength, buffer);
    if (length == 0 || length >= PathRules::BufferLength) return {};
    return buffer;
}

bool Directory::SetCurrentDirectory(const std::wstring& path)
{
    return SetCurrentDirectoryW(path.c_str()) != FALSE;
}

std::wstring Directory::GetDirectoryRoot(const std::wstring& path)
{
    PathRules::Buffer buffer = {};
    const std::wstring full = PathRules::FullPath(path);
    if (full.empty() || !PathRules::CopyToBuffer(full, buffer) || !PathStripToRootW(buffer)) {
        return {};
    }
    return buffer;
}

DateTime Directory::GetCreationTime(const std::wstring& path)
{
    return TimeOf(path, FileTimeKind::Creation);
}

DateTime Directory::GetLastAccessTime(const std::wstring& path)
{
    return TimeOf(path, FileTimeKind::LastAccess);
}

DateTime Directory::GetLastWriteTime(const std::wstring& path)
{
    return TimeOf(path, FileTimeKind::LastWrite);
}

bool Directory::SetCreationTime(const std::wstring& path, const DateTime& date)
{
    return SetTimeOf(path, FileTimeKind::Creation, date);
}

bool Directory::SetLastAccessTime(const std::wstring& path, const DateTime& date)
{
    return SetTimeOf(path, FileTimeKind::LastAccess, date);
}

bool Directory::SetLastWriteTime(const std::wstring& path, const DateTime& date)
{
    return SetTimeOf(path, FileTimeKind::LastWrite, date);
}

std::vector<std::wstring> Directory::GetLogicalDrives()
{
    constexpr DWORD ListLength = 230;
    wchar_t buffer[ListLength] = {};
    const DWORD length = GetLogicalDriveStringsW(ListLength, buffer);
    std::vector<std::wstring> drives;
    if (length == 0 || length > ListLength) return drives;
    for (const wchar_t* drive = buffer; *drive != L'\0'; drive += std::wcslen(drive) + 1) {
        drives.emplace_back(drive);
    }
    return drives;
}

DirectoryInfo Directory::GetParent(const std::wstring& path)
{
    const std::wstring prefix = PathRules::DirectoryPrefix(path);
    if (prefix.empty()) return DirectoryInfo(L"");
    return DirectoryInfo(PathRules::ParentOfPrefix(prefix));
}

} // namespace YenoCommonNative
