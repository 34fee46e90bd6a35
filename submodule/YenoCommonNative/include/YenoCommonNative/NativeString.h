#pragma once

#include <string>

namespace YenoCommonNative {

// Conversions between wide text, the system ANSI code page (the "SJIS" of the
// names: whatever CP_ACP is, not a fixed code page) and UTF-8. Null and empty
// inputs give empty results; characters the target lacks are substituted.
class NativeString
{
public:
    static std::wstring SJISToWSTRING(const char* text);
    static std::wstring SJISToWSTRING(const std::string& text);
    static std::string WSTRINGToSJIS(const wchar_t* text);
    static std::string WSTRINGToSJIS(const std::wstring& text);
    static std::string WSTRINGToUTF8(const wchar_t* text);
    static std::string WSTRINGToUTF8(const std::wstring& text);
    static std::wstring UTF8ToWSTRING(const char* text);
    static std::wstring UTF8ToWSTRING(const std::string& text);
    static std::string UTF8ToSJIS(const char* text);
    static std::string UTF8ToSJIS(const std::string& text);
    static std::string SJISToUTF8(const char* text);
    static std::string SJISToUTF8(const std::string& text);
};

} // namespace YenoCommonNative
