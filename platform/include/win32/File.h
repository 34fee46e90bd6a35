// Files, directories, find handles, full paths, the current directory and
// temporary file names. Paths use '/' as separator and "/" as the one root.
#pragma once

#include "win32/Types.h"

// Access rights.
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define DELETE 0x00010000u
#define FILE_READ_DATA 0x0001u
#define FILE_WRITE_DATA 0x0002u
#define FILE_APPEND_DATA 0x0004u

// Share modes.
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u

// Creation dispositions.
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u

// Attributes and flags.
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_DEVICE 0x00000040u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100u
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_OVERLAPPED 0x40000000u
#define FILE_FLAG_NO_BUFFERING 0x20000000u
#define FILE_FLAG_RANDOM_ACCESS 0x10000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000u
#define FILE_FLAG_DELETE_ON_CLOSE 0x04000000u
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

// Move methods of SetFilePointerEx.
#define FILE_BEGIN 0u
#define FILE_CURRENT 1u
#define FILE_END 2u

// Asynchronous requests are not served by the file functions here; a non-null
// OVERLAPPED fails with ERROR_INVALID_PARAMETER.
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

// Share modes hold across processes and between opens in one process: each
// open takes locks on bytes far beyond any data, so an open whose access
// another open does not share (or whose sharing does not allow another's
// access) fails with ERROR_SHARING_VIOLATION. The read-only attribute is a
// file without any write permission bit, tested by the layer itself, so it
// holds for root too. FILE_FLAG_DELETE_ON_CLOSE removes the name when the
// last handle of the process to the file is closed. FILE_FLAG_BACKUP_SEMANTICS
// is needed to open a directory. A path under "/dev/" is never created.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode,
                   LPSECURITY_ATTRIBUTES securityAttributes, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead,
              LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten,
               LPOVERLAPPED overlapped);
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distanceToMove, PLARGE_INTEGER newFilePointer,
                      DWORD moveMethod);
BOOL SetEndOfFile(HANDLE file);
DWORD GetFileSize(HANDLE file, LPDWORD fileSizeHigh);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER fileSize);
// The creation time is the file's birth time where the file system keeps
// one, else its last write time.
BOOL GetFileTime(HANDLE file, LPFILETIME creationTime, LPFILETIME lastAccessTime,
                 LPFILETIME lastWriteTime);
// Linux cannot set a birth time: a creation time other than null or zero
// fails with ERROR_NOT_SUPPORTED and changes nothing.
BOOL SetFileTime(HANDLE file, const FILETIME* creationTime, const FILETIME* lastAccessTime,
                 const FILETIME* lastWriteTime);

BOOL DeleteFileW(LPCWSTR fileName);
// Files and directories; an existing target is an error. A file moves to
// another file system by copy and delete, a directory does not.
BOOL MoveFileW(LPCWSTR existingFileName, LPCWSTR newFileName);

DWORD GetFileAttributesW(LPCWSTR fileName);
// Only FILE_ATTRIBUTE_READONLY has an effect: it clears every write bit;
// without it the owner's write bit is set again.
BOOL SetFileAttributesW(LPCWSTR fileName, DWORD fileAttributes);
BOOL CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES securityAttributes);

struct WIN32_FIND_DATAW
{
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    WCHAR cFileName[MAX_PATH];
    WCHAR cAlternateFileName[14];
};
using LPWIN32_FIND_DATAW = WIN32_FIND_DATAW*;

// The last component is a pattern of '*' and '?' matched without regard to
// case; "*.*" matches every name. "." and ".." come first where they match,
// then the folder's entries in the order the file system gives them.
HANDLE FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findFileData);
BOOL FindNextFileW(HANDLE findFile, LPWIN32_FIND_DATAW findFileData);
BOOL FindClose(HANDLE findFile);

// Relative names resolve against the current directory; "." and ".."
// components and repeated separators are resolved in the text, without
// looking at the file system. A trailing separator is kept.
DWORD GetFullPathNameW(LPCWSTR fileName, DWORD bufferLength, LPWSTR buffer, LPWSTR* filePart);
DWORD GetCurrentDirectoryW(DWORD bufferLength, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR pathName);
// $TMPDIR when set, else /tmp, as a full path with a trailing separator.
DWORD GetTempPathW(DWORD bufferLength, LPWSTR buffer);
// path + '/' + up to three characters of the prefix + the unique number in
// upper-case hexadecimal + ".TMP". With unique 0 the layer picks a number
// and creates the empty file; otherwise it only builds the name. The buffer
// holds MAX_PATH characters.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefixString, UINT unique, LPWSTR tempFileName);
