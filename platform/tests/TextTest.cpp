#include <gtest/gtest.h>

#include <string>

#include "CodePage.h"
#include "TestSupport/PlatformScopes.h"
#include "win32/Error.h"
#include "win32/Text.h"

namespace {

std::wstring Widen(UINT codePage, const std::string& bytes)
{
    const int count =
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(count), L'\0');
    if (count > 0) {
        MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                            result.data(), count);
    }
    return result;
}

std::string Narrow(UINT codePage, const std::wstring& text, BOOL* usedDefault = nullptr)
{
    const int count = WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()),
                                          nullptr, 0, nullptr, usedDefault);
    std::string result(static_cast<std::size_t>(count), '\0');
    if (count > 0) {
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(),
                            count, nullptr, usedDefault);
    }
    return result;
}

TEST(CodePageConversion, Cp932KeepsBackslashAndRoundTripsJapanese)
{
    TestSupport::ScopedAnsiCodePage sjis(932);
    ASSERT_TRUE(sjis.Ok());
    EXPECT_EQ(GetACP(), 932u);
    const std::string bytes = "C:\\\x83\x65\x83\x58\x83\x67"; // backslash, "テスト"
    const std::wstring wide = Widen(CP_ACP, bytes);
    EXPECT_EQ(wide, L"C:\\\u30C6\u30B9\u30C8");
    EXPECT_EQ(Narrow(CP_ACP, wide), bytes);
}

TEST(CodePageConversion, CountsIncludeTerminatorWithMinusOne)
{
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, nullptr, 0), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
}

TEST(CodePageConversion, UnmappableCharactersAreSubstituted)
{
    TestSupport::ScopedAnsiCodePage sjis(932);
    BOOL usedDefault = FALSE;
    EXPECT_EQ(Narrow(CP_ACP, L"a\u00E9\U0001F600b", &usedDefault), "a??b");
    EXPECT_TRUE(usedDefault);
    // A lone surrogate has no UTF-8 form.
    EXPECT_EQ(Narrow(CP_UTF8, std::wstring(L"x") + wchar_t(0xD800) + L"y"), "x\xEF\xBF\xBDy");
}

TEST(CodePageConversion, IllFormedInputIsReplacedNotRefused)
{
    struct Case
    {
        UINT codePage;
        std::string bytes;
        std::wstring expected;
    };
    const Case cases[] = {
        {CP_UTF8,
         "a\xFF"
         "b",
         L"a\uFFFDb"},
        {CP_UTF8, "a\xE3\x81", L"a\uFFFD\uFFFD"}, // cut at the end of the input
        {932, "a\x83", L"a\uFFFD"},               // lead byte without trail
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Widen(c.codePage, c.bytes), c.expected);
    }
}

TEST(CodePageConversion, StrictFlagsRefuse)
{
    wchar_t out[8];
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xFF", 1, out, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
}

TEST(CodePageConversion, TooSmallBufferAndBadArguments)
{
    wchar_t out[2];
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "abc", -1, out, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, -1, out, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(12345, 0, "a", -1, out, 2), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePageConversion, LocaleCodesetsMapToIconvNames)
{
    for (const char* name : {"SHIFT_JIS", "sjis", "Shift-JIS", "WINDOWS-31J", "CP932"}) {
        EXPECT_EQ(YenoPlatform::NormaliseCodeset(name), "CP932") << name;
    }
    EXPECT_EQ(YenoPlatform::NormaliseCodeset("ANSI_X3.4-1968"), "UTF-8");
    EXPECT_EQ(YenoPlatform::NormaliseCodeset("utf8"), "UTF-8");
    EXPECT_EQ(YenoPlatform::NormaliseCodeset("ISO-8859-15"), "ISO-8859-15");
    EXPECT_FALSE(YenoPlatform::SetAnsiCodePage(4242));
}

} // namespace
