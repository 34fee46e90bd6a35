// The running process and the system it runs on.
#pragma once

#include "win32/Types.h"

// The path of the process's executable for a null module. The layer loads
// no modules of its own here, so any other module fails with
// ERROR_INVALID_HANDLE. A path that does not fit is cut to the buffer,
// terminated, and reported with ERROR_INSUFFICIENT_BUFFER.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

// The process's own pseudo handle, as on Windows.
HANDLE GetCurrentProcess();

// The name of the effective user, from the password database; *size is the
// buffer's length in, the characters written with the terminator out (or
// the size needed, with ERROR_INSUFFICIENT_BUFFER).
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);

// Names match with regard to case, as Linux keeps them. Returns the length
// without terminator, or the size needed with it when the buffer is short,
// or 0 and ERROR_ENVVAR_NOT_FOUND.
DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);

// The arguments the process was started with (/proc/self/cmdline), joined by
// the Windows quoting rules so that CommandLineToArgvW gives them back.
LPWSTR GetCommandLineW();

// True only for a 32-bit build on a 64-bit kernel.
BOOL IsWow64Process(HANDLE process, PBOOL wow64Process);

// Gives the heap's free pages back to the system (malloc_trim); Linux has
// no way to take a process's pages out of memory on request.
BOOL K32EmptyWorkingSet(HANDLE process);

struct OSVERSIONINFOEXW
{
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};
using LPOSVERSIONINFOEXW = OSVERSIONINFOEXW*;

#define VER_MINORVERSION 0x0000001u
#define VER_MAJORVERSION 0x0000002u
#define VER_BUILDNUMBER 0x0000004u
#define VER_PLATFORMID 0x0000008u
#define VER_SERVICEPACKMINOR 0x0000010u
#define VER_SERVICEPACKMAJOR 0x0000020u
#define VER_SUITENAME 0x0000040u
#define VER_PRODUCT_TYPE 0x0000080u

#define VER_EQUAL 1
#define VER_GREATER 2
#define VER_GREATER_EQUAL 3
#define VER_LESS 4
#define VER_LESS_EQUAL 5
#define VER_AND 6
#define VER_OR 7

#define VER_PLATFORM_WIN32_NT 2u
#define VER_NT_WORKSTATION 1u

// The layer answers as the Windows version whose interface it provides:
// Windows 7 with Service Pack 1 (6.1, build 7601), a workstation.
BOOL VerifyVersionInfoW(LPOSVERSIONINFOEXW versionInformation, DWORD typeMask,
                        DWORDLONG conditionMask);
DWORDLONG VerSetConditionMask(DWORDLONG conditionMask, DWORD typeMask, BYTE condition);
