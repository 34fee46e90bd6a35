// Reading initialisation files (the private-profile functions).
//
// Every call sees the file as it is on disk at that moment. Its parsed form
// is kept per file and used again while the file shows the same identity,
// size and times and has not changed in the last seconds; a file that
// changed that recently is read again and parsed again unless its bytes are
// the same. It is UTF-16LE
// or UTF-8 when it starts with that byte-order mark, otherwise text in the
// ANSI code page (CP_ACP). Lines end at CR, LF or NUL. Blank lines, lines
// starting with ';' and lines before the first section are skipped. Section
// and key names match without regard to case; of two sections or two keys
// with one name the first wins. Names and values lose the spaces and tabs
// around them, and a value in matching single or double quotes loses them.
// A relative file name is taken relative to the current directory.
#pragma once

#include "win32/Types.h"

// One value into `returnedString` (`size` characters with the terminator).
// A value too long for the buffer is cut to size - 1 characters and the
// result is size - 1 (last error ERROR_MORE_DATA). A missing file, section
// or key gives `defaultValue` without its trailing blanks (last error
// ERROR_FILE_NOT_FOUND). With no section name it lists the section names,
// with no key name the key names of the section, as the two list functions
// below do.
DWORD GetPrivateProfileStringW(LPCWSTR appName, LPCWSTR keyName, LPCWSTR defaultValue,
                               LPWSTR returnedString, DWORD size, LPCWSTR fileName);

// The section names, each ended by a NUL, the list ended by one more NUL.
// The result counts the characters without that last NUL. A list that does
// not fit is cut and ended by two NULs, and the result is size - 2.
DWORD GetPrivateProfileSectionNamesW(LPWSTR returnBuffer, DWORD size, LPCWSTR fileName);

// The lines of one section ("key=value", as in the file without the blanks
// around them), in the same list form and with the same limits.
DWORD GetPrivateProfileSectionW(LPCWSTR appName, LPWSTR returnedString, DWORD size,
                                LPCWSTR fileName);
