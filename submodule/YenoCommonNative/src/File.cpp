#include "YenoCommonNative/File.h"

#include "PathRules.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

DateTime TimeOf(const std::wstring& path, PathRules::FileTimeKind kind)
{
    return PathRules::TimeOfHandle(File::Open(path), kind);
}

} // namespace

bool File::Exists(const std::wstring& path)
{
    return PathFileExistsW(path.c_str()) && !PathIsDirectoryW(path.c_str());
}

HANDLE File::Open(const std::wstring& path)
{
    if (!Exists(path)) return INVALID_HANDLE_VALUE;
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

DateTime File::GetCreationTime(const std::wstring& path)
{
    return TimeOf(path, PathRules::FileTimeKind::Creation);
}

DateTime File::GetLastAccessTime(const std::wstring& path)
{
    return TimeOf(path, PathRules::FileTimeKind::LastAccess);
}

DateTime File::GetLastWriteTime(const std::wstring& path)
{
    return TimeOf(path, PathRules::FileTimeKind::LastWrite);
}

BOOL File::Delete(const std::wstring& path)
{
    if (!PathFileExistsW(path.c_str())) return FALSE;
    if (PathIsDirectoryW(path.c_str())) return TRUE;
    return DeleteFileW(path.c_str());
}

std::wstring File::Move(const std::wstring& source, const std::wstring& destination)
{
    const std::wstring sourceFull = PathRules::FullPath(source);
    const std::wstring destinationFull = PathRules::FullPath(destination);
    if (sourceFull.empty() || destinationFull.empty()) return {};
    const bool destinationIsDirectory = PathIsDirectoryW(destinationFull.c_str()) != FALSE;
    if (!Exists(sourceFull) ||
        (PathFileExistsW(destinationFull.c_str()) && !destinationIsDirectory)) {
        return destination;
    }
    std::wstring target = destinationFull;
    if (destinationIsDirectory) {
        PathRules::Buffer combined = {};
        if (PathCombineW(combined, destinationFull.c_str(),
                         PathFindFileNameW(sourceFull.c_str())) == nullptr) {
            return sourceFull;
        }
        target = combined;
    }
    return MoveFileW(sourceFull.c_str(), target.c_str()) ? target : sourceFull;
}

} // namespace YenoCommonNative
