// The shell's path functions, with their Windows names and rules and '/' in
// place of '\' as separator; "/" is the one root. Buffers that a function
// writes hold MAX_PATH characters.
#pragma once

#include "win32/Types.h"

// True for files and directories alike.
BOOL PathFileExistsW(LPCWSTR path);
// FILE_ATTRIBUTE_DIRECTORY for a directory, else FALSE.
BOOL PathIsDirectoryW(LPCWSTR path);
// True for "/" only.
BOOL PathIsRootW(LPCWSTR path);
// True when the path does not begin with '/'.
BOOL PathIsRelativeW(LPCWSTR path);

// The last component: "/a/b.txt" gives "b.txt", "/a/b/" gives "b/".
LPWSTR PathFindFileNameW(LPCWSTR path);
// The last '.' of the last component, or the terminator when there is none;
// an extension cannot hold a blank.
LPWSTR PathFindExtensionW(LPCWSTR path);

// Removes the last component and its separator: "/a/b.txt" and "/a/" give
// "/a", "/a" gives "/", "b.txt" gives "". FALSE when nothing was removed.
BOOL PathRemoveFileSpecW(LPWSTR path);
// Leaves the last component as PathFindFileNameW finds it.
void PathStripPathW(LPWSTR path);
// Cuts the path to its root, "/"; a relative path becomes "" and FALSE.
BOOL PathStripToRootW(LPWSTR path);
// Appends '/' unless the path is empty or ends with one. Returns the new
// terminator, or null when the result would not fit MAX_PATH.
LPWSTR PathAddBackslashW(LPWSTR path);
// Replaces the extension or appends one; FALSE, changing nothing, when the
// result would not fit MAX_PATH.
BOOL PathRenameExtensionW(LPWSTR path, LPCWSTR extension);
// directory + '/' + file, or the file alone when it begins with '/', with
// "." and ".." resolved. Null, and an empty result, when it would not fit.
LPWSTR PathCombineW(LPWSTR result, LPCWSTR directory, LPCWSTR file);
// The full path of the name, relative to the current directory. Unlike
// Windows, the folders of PATH are not searched for a bare name: a name
// always means the same file whatever PATH holds.
BOOL PathSearchAndQualifyW(LPCWSTR path, LPWSTR buffer, UINT bufferLength);
// The relative path from `from` to `to` ("./b", "../c", ".."). A `from`
// without FILE_ATTRIBUTE_DIRECTORY is a file whose folder counts. Names are
// compared with regard to case, as the file system does. FALSE when the
// paths share no leading component or the result would not fit MAX_PATH.
BOOL PathRelativePathToW(LPWSTR path, LPCWSTR from, DWORD attributesFrom, LPCWSTR to,
                         DWORD attributesTo);
