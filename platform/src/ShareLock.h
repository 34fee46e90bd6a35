// Share modes of Win32 file opens, emulated with locks. Every open of a
// file, and every name operation that needs a right over it (deleting,
// moving, copying), asks here whether the other opens allow it.
#pragma once

#include <string>

#include "win32/Types.h"

namespace YenoPlatform {

// Read, write and delete, as access asked for or as sharing allowed.
struct FileRights
{
    bool read = false;
    bool write = false;
    bool remove = false;
};

// Checks an open with `access`, sharing `share`, against every other open
// of the file behind `descriptor` and, when they agree, takes the locks
// that stand for it; they last as long as the open file description.
// ERROR_SUCCESS or ERROR_SHARING_VIOLATION. A file system without locks
// gets no emulation of sharing: ERROR_SUCCESS. The descriptor must be open
// for reading.
DWORD AcquireShare(int descriptor, FileRights access, FileRights share);

// Whether the opens of the regular file at `nativePath` allow a short use
// with `access` that shares everything, as a name operation makes:
// ERROR_SUCCESS or ERROR_SHARING_VIOLATION. A missing name, a name that is
// not a regular file and a file that cannot be opened give ERROR_SUCCESS,
// so the operation itself reports them.
DWORD CheckSharing(const std::string& nativePath, FileRights access);

// The delete access that DeleteFileW and MoveFileW need.
inline DWORD CheckDeleteSharing(const std::string& nativePath)
{
    return CheckSharing(nativePath, FileRights{false, false, true});
}

} // namespace YenoPlatform
