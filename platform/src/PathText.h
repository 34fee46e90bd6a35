// Path text helpers shared by the file and shell functions.
#pragma once

#include <string>
#include <vector>

namespace YenoPlatform {

// "." and ".." components and repeated separators resolved in the text,
// without looking at the file system. A trailing separator stays; ".." at
// the root stays at the root, and leading ".." of a relative path stay.
std::wstring CanonicalPath(const std::wstring& path);

// The components of a path, without empty ones.
std::vector<std::wstring> PathComponents(const std::wstring& path);

// The current directory as wide text; empty (with the last error) on failure.
std::wstring CurrentDirectory();

// The absolute, canonical form of a path; empty when the current directory
// cannot be read.
std::wstring FullPathOf(const std::wstring& path);

} // namespace YenoPlatform
