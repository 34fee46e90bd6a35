#pragma once

#include <string>

namespace YenoCommonNative {

// Small questions and actions about the system and the running process.
// 8-bit text is in the system code page.
class Win32Native
{
public:
    // The logged-on user's name; throws code 12 when the system cannot tell.
    static std::wstring UserName();

    // True when every character is a decimal digit; an empty text, or a
    // length below 1, gives true. For 8-bit text only the bytes "0" to "9"
    // are digits.
    static bool IsNumber(const wchar_t* text);
    static bool IsNumber(const char* text);
    static bool IsNumber(const wchar_t* text, int length);
    static bool IsNumber(const char* text, int length);

    // A new empty file in the temporary folder (prefix "QMV", extension
    // TMP) and its full path; empty when it cannot be made.
    static std::wstring TemporaryFileName();
    // A new empty folder in the temporary folder, named like a temporary
    // file; empty when it cannot be made.
    static std::wstring TemporaryDirectory();

    // Deletes a file, or a folder with its content, through the shell.
    static bool Delete(const std::wstring& path);
    static bool Delete(const std::string& path);

    static bool IsWow64();
    static bool EmptyWorkingSet();
};

} // namespace YenoCommonNative
