#pragma once

#include <string>

#include "YenoCommonNative/DateTime.h"
#include "win32/Types.h"

namespace YenoCommonNative {

// Operations on files by name. None throws except the date conversions.
class File
{
public:
    // An existing entry that is not a directory.
    static bool Exists(const std::wstring& path);
    // Read and write access, sharing read and write. INVALID_HANDLE_VALUE
    // for a missing file or a directory; the caller closes the handle.
    static HANDLE Open(const std::wstring& path);
    // Local times; 1601-01-01 00:00:00.000 when the path is missing, is a
    // directory or cannot be opened.
    static DateTime GetCreationTime(const std::wstring& path);
    static DateTime GetLastAccessTime(const std::wstring& path);
    static DateTime GetLastWriteTime(const std::wstring& path);
    // FALSE for a missing path; TRUE, deleting nothing, for a directory.
    static BOOL Delete(const std::wstring& path);
    // Moves a file to another name or into a directory. Returns the new
    // path; the destination as given when the move is refused; the
    // source's full path when the move fails; "" when a full path cannot
    // be made.
    static std::wstring Move(const std::wstring& source, const std::wstring& destination);
};

} // namespace YenoCommonNative
