#include "YenoCommonNative/Path.h"

#include "PathRules.h"
#include "YenoCommonNative/Directory.h"
#include "YenoCommonNative/NativeString.h"
#include "win32/Win32.h"

namespace YenoCommonNative {
namespace {

std::wstring Wide(const std::string& path)
{
    return NativeString::SJISToWSTRING(path);
}

// Runs a shell function that edits a path in place, on a copy in a work
// buffer; empty when the path does not fit.
template <typename F> std::wstring Edited(const std::wstring& path, F edit)
{
    PathRules::Buffer buffer = {};
    if (!PathRules::CopyToBuffer(path, buffer)) return {};
    edit(buffer);
    return buffer;
}

} // namespace

std::wstring Path::GetDirectoryName(const std::wstring& path)
{
    return Edited(path, [](wchar_t* buffer) { PathRemoveFileSpecW(buffer); });
}

std::wstring Path::GetDirectoryName(const std::string& path)
{
    return GetDirectoryName(Wide(path));
}

std::wstring Path::GetFileName(const std::wstring& path)
{
    return Edited(path, [](wchar_t* buffer) { PathStripPathW(buffer); });
}

std::wstring Path::GetFileName(const std::string& path)
{
    return GetFileName(Wide(path));
}

std::wstring Path::GetExtension(const std::wstring& path)
{
    return PathFindExtensionW(path.c_str());
}

std::wstring Path::GetExtension(const std::string& path)
{
    return GetExtension(Wide(path));
}

std::wstring Path::GetFileNameWithoutExtension(const std::wstring& path)
{
    const std::wstring name = GetFileName(path);
    const wchar_t* extension = PathFindExtensionW(name.c_str());
    return name.substr(0, static_cast<std::size_t>(extension - name.c_str()));
}

std::wstring Path::GetFileNameWithoutExtension(const std::string& path)
{
    return GetFileNameWithoutExtension(Wide(path));
}

std::wstring Path::ChangeExtension(const std::wstring& path, const std::wstring& extension)
{
    // The copy is returned as it stands, also when the renaming fails.
    return Edited(path, [&](wchar_t* buffer) { PathRenameExtensionW(buffer, extension.c_str()); });
}

std::wstring Path::ChangeExtension(const std::string& path, const std::string& extension)
{
    return ChangeExtension(Wide(path), Wide(extension));
}

std::wstring Path::ReplaceExtension(const std::wstring& path, const std::wstring& extension)
{
    if (extension.empty() || extension[0] != L'.') return {};
    const wchar_t* own = PathFindExtensionW(path.c_str());
    return path.substr(0, static_cast<std::size_t>(own - path.c_str())) + extension;
}

std::wstring Path::Combine(const std::wstring& directory, const std::wstring& name)
{
    if (directory.empty() || name.empty() || directory.back() != L'/' || name.back() == L'/') {
        return {};
    }
    PathRules::Buffer buffer = {};
    if (PathCombineW(buffer, directory.c_str(), name.c_str()) == nullptr) return {};
    return buffer;
}

std::wstring Path::GetFullPath(const std::wstring& path)
{
    if (!PathIsRelativeW(path.c_str())) return path;
    return PathRules::FullPath(path);
}

std::wstring Path::Qualify(const std::wstring& path)
{
    PathRules::Buffer buffer = {};
    if (!PathSearchAndQualifyW(path.c_str(), buffer, PathRules::BufferLength)) return {};
    return buffer;
}

std::wstring Path::Qualify(const std::string& path)
{
    return Qualify(Wide(path));
}

std::wstring Path::GetPathRoot(const std::wstring& path)
{
    return Directory::GetDirectoryRoot(path);
}

std::wstring Path::GetParentPath(const std::wstring& path)
{
    const bool absolute = !PathIsRelativeW(path.c_str());
    std::wstring parent = absolute ? path : PathRules::FullPath(path);
    if (parent.empty()) return {};
    if (parent.back() != L'/') {
        const auto slash = parent.find_last_of(L'/', parent.size() >= 2 ? parent.size() - 2 : 0);
        parent = slash == std::wstring::npos ? std::wstring() : parent.substr(0, slash);
    }
    if (PathIsRootW(parent.c_str())) return {};
    if (absolute) return parent;
    PathRules::Buffer relative = {};
    const std::wstring current = Directory::GetCurrentDirectory();
    if (!PathRelativePathToW(relative, current.c_str(), FILE_ATTRIBUTE_DIRECTORY, parent.c_str(),
                             FILE_ATTRIBUTE_DIRECTORY)) {
        return {};
    }
    return relative;
}

std::vector<std::wstring> Path::FindFiles(const std::wstring& path)
{
    // A pattern without a folder searches the current directory, and its
    // names are given bare: a leading "/" would name the root instead.
    const std::wstring folderPart = GetDirectoryName(path);
    const std::wstring directory =
        folderPart.empty() || folderPart.back() == L'/' ? folderPart : folderPart + L"/";
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW(path.c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            files.push_back(directory + entry.cFileName);
        }
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return files;
}

std::vector<std::wstring> Path::FindFiles(const std::string& path)
{
    return FindFiles(Wide(path));
}

bool Path::Exists(const std::wstring& path)
{
    return PathFileExistsW(path.c_str()) != FALSE;
}
bool Path::Exists(const std::string& path)
{
    return Exists(Wide(path));
}
bool Path::IsDirectory(const std::wstring& path)
{
    return PathIsDirectoryW(path.c_str()) != FALSE;
}
bool Path::IsDirectory(const std::string& path)
{
    return IsDirectory(Wide(path));
}

} // namespace YenoCommonNative
