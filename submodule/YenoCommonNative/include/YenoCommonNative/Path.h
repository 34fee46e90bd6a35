#pragma once

#include <string>
#include <vector>

namespace YenoCommonNative {

// Path text rules over the shell's path functions, with '/' as separator.
// 8-bit paths are in the system code page. A path or result that does not
// fit 260 characters gives the empty result.
class Path
{
public:
    // "/a/b.txt" and "/a/" give "/a"; "b.txt" gives "".
    static std::wstring GetDirectoryName(const std::wstring& path);
    static std::wstring GetDirectoryName(const std::string& path);
    static std::wstring GetFileName(const std::wstring& path);
    static std::wstring GetFileName(const std::string& path);
    // With the dot, or empty.
    static std::wstring GetExtension(const std::wstring& path);
    static std::wstring GetExtension(const std::string& path);
    // Empty for a name that is all extension (".txt").
    static std::wstring GetFileNameWithoutExtension(const std::wstring& path);
    static std::wstring GetFileNameWithoutExtension(const std::string& path);
    // Replaces the extension, or appends one.
    static std::wstring ChangeExtension(const std::wstring& path, const std::wstring& extension);
    static std::wstring ChangeExtension(const std::string& path, const std::string& extension);
    // Only for an extension beginning with "."; otherwise empty.
    static std::wstring ReplaceExtension(const std::wstring& path, const std::wstring& extension);
    // Only for a directory ending with "/" and a name that does not.
    static std::wstring Combine(const std::wstring& directory, const std::wstring& name);
    // An absolute path as it is, a relative one completed.
    static std::wstring GetFullPath(const std::wstring& path);
    static std::wstring Qualify(const std::wstring& path);
    static std::wstring Qualify(const std::string& path);
    static std::wstring GetPathRoot(const std::wstring& path);
    // The folder above; "" when that is the root. A relative path gives a
    // path relative to the current directory.
    static std::wstring GetParentPath(const std::wstring& path);
    // The files (not directories) matching a path with a wildcard pattern,
    // as the pattern's directory + "/" + name; bare names for a pattern
    // without a directory.
    static std::vector<std::wstring> FindFiles(const std::wstring& path);
    static std::vector<std::wstring> FindFiles(const std::string& path);
    static bool Exists(const std::wstring& path);
    static bool Exists(const std::string& path);
    static bool IsDirectory(const std::wstring& path);
    static bool IsDirectory(const std::string& path);
};

} // namespace YenoCommonNative
