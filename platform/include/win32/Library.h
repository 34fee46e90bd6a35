// Run-time libraries loaded by name.
#pragma once

#include "win32/Types.h"

// A function of any type; cast to the type it has before calling it.
using FARPROC = void (*)();

// Loads a shared library and returns its handle, or null with the last error
// ERROR_MOD_NOT_FOUND (the loader's own text is kept for FormatMessageA). A
// relative name is taken from the current directory; a name ending in ".dll"
// (any case) is looked up with ".so" in its place. Loading the same library
// again gives the same handle and needs one more FreeLibrary.
HMODULE LoadLibraryW(LPCWSTR fileName);

// The exported function of that name, or null with ERROR_PROC_NOT_FOUND. As
// on Windows only the library's own exports count, never those of the
// libraries it depends on.
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);

// Gives up one load of the library; it is unloaded with the last. A handle
// that LoadLibraryW did not return, or whose loads are all given up, fails
// with ERROR_INVALID_HANDLE and is left alone.
BOOL FreeLibrary(HMODULE module);
