#pragma once

#include <string>
#include <vector>

#include "YenoCommonNative/DateTime.h"
#include "YenoCommonNative/DirectoryInfo.h"
#include "win32/Types.h"

namespace YenoCommonNative {

// Operations on directories by name. 8-bit paths are in the system code
// page. Failures give empty results or false; only the shell operations
// (code 13) and the date conversions throw.
class Directory
{
public:
    // Creates the missing parents too; true when the directory is there.
    static bool CreateDirectory(const std::wstring& path);
    static bool CreateDirectory(const std::string& path);
    // Deletes a directory with everything in it.
    static void Delete(const std::wstring& path);
    static bool Move(const std::wstring& source, const std::wstring& destination);

    // Entries of the directory matching a pattern such as "*.prn", as
    // directory + "/" + name in the order the system lists them.
    // GetFiles keeps names beginning with "."; GetDirectories (each ending
    // with "/") and GetFileSystemEntries leave them out.
    static std::vector<std::wstring> GetFiles(const std::wstring& directory,
                                              const std::wstring& pattern);
    static std::vector<std::wstring> GetDirectories(const std::wstring& directory,
                                                    const std::wstring& pattern);
    static std::vector<std::wstring> GetFileSystemEntries(const std::wstring& directory,
                                                          const std::wstring& pattern);

    static bool Exists(const std::wstring& path);
    static bool Exists(const std::string& path);
    // Read and write access, sharing read and write; INVALID_HANDLE_VALUE
    // when the path is not a directory. The caller closes the handle.
    static HANDLE Open(const std::wstring& path);
    static std::wstring GetCurrentDirectory();
    static bool SetCurrentDirectory(const std::wstring& path);
    // "/" for any path whose full path can be made.
    static std::wstring GetDirectoryRoot(const std::wstring& path);

    static DateTime GetCreationTime(const std::wstring& path);
    static DateTime GetLastAccessTime(const std::wstring& path);
    static DateTime GetLastWriteTime(const std::wstring& path);
    // The date is local time. Linux keeps no settable creation time, so
    // SetCreationTime gives false.
    static bool SetCreationTime(const std::wstring& path, const DateTime& date);
    static bool SetLastAccessTime(const std::wstring& path, const DateTime& date);
    static bool SetLastWriteTime(const std::wstring& path, const DateTime& date);

    static std::vector<std::wstring> GetLogicalDrives();
    // The directory above, ending with "/"; the root for the root itself.
    static DirectoryInfo GetParent(const std::wstring& path);
};

} // namespace YenoCommonNative
