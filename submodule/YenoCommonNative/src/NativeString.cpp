#include "YenoCommonNative/NativeString.h"

#include "YenoCommonNative/ConversionBuffer.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Text.h"

namespace YenoCommonNative {
namespace {

std::wstring ToWide(UINT codePage, const char* text, const char* function)
{
    if (text == nullptr || text[0] == '\0') return {};
    const int count = MultiByteToWideChar(codePage, 0, text, -1, nullptr, 0);
    ConversionBuffer<wchar_t> buffer(count);
    if (MultiByteToWideChar(codePage, 0, text, -1, buffer.Data(), buffer.Count()) == 0) {
        ThrowWin32Error("", __FILE__, function, __LINE__);
    }
    return std::wstring(buffer.Data());
}

std::string FromWide(UINT codePage, const wchar_t* text, const char* function)
{
    if (text == nullptr || text[0] == L'\0') return {};
    const int count = WideCharToMultiByte(codePage, 0, text, -1, nullptr, 0, nullptr, nullptr);
    ConversionBuffer<char> buffer(count);
    if (WideCharToMultiByte(codePage, 0, text, -1, buffer.Data(), buffer.Count(), nullptr,
                            nullptr) == 0) {
        ThrowWin32Error("", __FILE__, function, __LINE__);
    }
    return std::string(buffer.Data());
}

} // namespace

std::wstring NativeString::SJISToWSTRING(const char* text)
{
    return ToWide(CP_ACP, text, "YenoCommonNative::NativeString::SJISToWSTRING");
}

std::wstring NativeString::SJISToWSTRING(const std::string& text)
{
    return SJISToWSTRING(text.c_str());
}

std::string NativeString::WSTRINGToSJIS(const wchar_t* text)
{
    return FromWide(CP_ACP, text, "YenoCommonNative::NativeString::WSTRINGToSJIS");
}

std::string NativeString::WSTRINGToSJIS(const std::wstring& text)
{
    return WSTRINGToSJIS(text.c_str());
}

std::string NativeString::WSTRINGToUTF8(const wchar_t* text)
{
    return FromWide(CP_UTF8, text, "YenoCommonNative::NativeString::WSTRINGToUTF8");
}

std::string NativeString::WSTRINGToUTF8(const std::wstring& text)
{
    return WSTRINGToUTF8(text.c_str());
}

std::wstring NativeString::UTF8ToWSTRING(const char* text)
{
    return ToWide(CP_UTF8, text, "YenoCommonNative::NativeString::UTF8ToWSTRING");
}

std::wstring NativeString::UTF8ToWSTRING(const std::string& text)
{
    return UTF8ToWSTRING(text.c_str());
}

std::string NativeString::UTF8ToSJIS(const char* text)
{
    return WSTRINGToSJIS(UTF8ToWSTRING(text));
}

std::string NativeString::UTF8ToSJIS(const std::string& text)
{
    return UTF8ToSJIS(text.c_str());
}

std::string NativeString::SJISToUTF8(const char* text)
{
    return WSTRINGToUTF8(SJISToWSTRING(text));
}

std::string NativeString::SJISToUTF8(const std::string& text)
{
    return SJISToUTF8(text.c_str());
}

} // namespace YenoCommonNative
