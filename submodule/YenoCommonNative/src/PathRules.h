// Rules the file, directory and path operations share.
#pragma once

#include <string>

#include "YenoCommonNative/DateTime.h"
#include "win32/Types.h"

namespace YenoCommonNative::PathRules {

// The size of every work buffer (MAX_PATH).
constexpr DWORD BufferLength = 260;
using Buffer = wchar_t[BufferLength];

// Copies text into a work buffer; false when it does not fit.
bool CopyToBuffer(const std::wstring& text, Buffer& buffer);

// The result of GetFullPathNameW, empty when it fails or does not fit.
std::wstring FullPath(const std::wstring& path);

// The full path of a directory with one separator at its end; empty when
// the full path cannot be made.
std::wstring DirectoryPrefix(const std::wstring& directory);

// The folder above a prefix: everything before the separator that precedes
// the trailing one. The root stays the root, and an entry directly under
// the root has the root above it.
std::wstring ParentOfPrefix(const std::wstring& prefix);

enum class FileTimeKind { Creation, LastAccess, LastWrite };

// One time of an open handle as local time, the handle closed; the zero
// file time (1601-01-01, not converted) for an invalid handle.
DateTime TimeOfHandle(HANDLE handle, FileTimeKind kind);

// Sets one time of an open handle from a local date and closes it; false
// for an invalid handle.
bool SetTimeOfHandle(HANDLE handle, FileTimeKind kind, const DateTime& localDate);

} // namespace YenoCommonNative::PathRules
