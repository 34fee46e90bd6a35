/*
 * Checks the conversions between wide text, UTF-8 and the ANSI code page, and the ConversionBuffer
 * limit between stack and heap. The functions with SJIS in their names follow the code page that
 * is active, so those tests set one for a scope first. Bad bytes and unmappable characters are
 * expected to give substitutes, not errors.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestSupport/PlatformScopes.h"
#include "YenoCommonNative/ConversionBuffer.h"
#include "YenoCommonNative/NativeString.h"

using YenoCommonNative::ConversionBuffer;
using YenoCommonNative::NativeString;

namespace {

// Seven characters in 13 bytes: two for each Japanese character and one for the backslash.
const std::string japaneseCp932 =
    "\x93\xfa\x96\x7b\x8c\xea\x5c\x83\x65\x83\x58\x83\x67"; // 日本語\テスト
const std::wstring japaneseWide = L"\u65E5\u672C\u8A9E\\\u30C6\u30B9\u30C8";

TEST(NativeString, NullAndEmptyGiveEmpty)
{
    // The casts choose the pointer overload, because a plain nullptr could also mean the string
    // overload.
    EXPECT_EQ(NativeString::SJISToWSTRING(static_cast<const char*>(nullptr)), L"");
    EXPECT_EQ(NativeString::WSTRINGToSJIS(static_cast<const wchar_t*>(nullptr)), "");
    EXPECT_EQ(NativeString::UTF8ToWSTRING(""), L"");
    EXPECT_EQ(NativeString::WSTRINGToUTF8(std::wstring()), "");
    EXPECT_EQ(NativeString::UTF8ToSJIS(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(NativeString::SJISToUTF8(std::string()), "");
}

TEST(NativeString, StringOverloadsStopAtTheFirstNul)
{
    // The length of 5 keeps the NUL and the letters after it in the argument, so the cut is made
    // by the conversion and not by building the string.
    EXPECT_EQ(NativeString::UTF8ToWSTRING(std::string("ab\0cd", 5)), L"ab");
    EXPECT_EQ(NativeString::WSTRINGToUTF8(std::wstring(L"ab\0cd", 5)), "ab");
}

TEST(NativeString, JapaneseRoundTripsByteForByteInCp932)
{
    TestSupport::ScopedAnsiCodePage sjis(932);
    ASSERT_TRUE(sjis.Ok());
    EXPECT_EQ(NativeString::SJISToWSTRING(japaneseCp932), japaneseWide);
    EXPECT_EQ(NativeString::WSTRINGToSJIS(japaneseWide), japaneseCp932);
    EXPECT_EQ(NativeString::SJISToUTF8(japaneseCp932), "日本語\\テスト");
    EXPECT_EQ(NativeString::UTF8ToSJIS("日本語\\テスト"), japaneseCp932);
}

TEST(NativeString, OtherCodePagesConvertByTheirOwnRules)
{
    {
        TestSupport::ScopedAnsiCodePage utf8(65001);
        // With code page 65001 active, the function named after SJIS produces UTF-8.
        EXPECT_EQ(NativeString::WSTRINGToSJIS(japaneseWide), "日本語\\テスト");
    }
    TestSupport::ScopedAnsiCodePage latin(1252);
    ASSERT_TRUE(latin.Ok());
    // Characters that the code page lacks are substituted, never refused.
    EXPECT_EQ(NativeString::WSTRINGToSJIS(L"caf\u00E9 \u65E5"), "caf\xE9 ?");
}

TEST(NativeString, IllFormedBytesNeverFail)
{
    // C3 starts a two-byte sequence that never ends, and 81 below is a lone lead byte in code page
    // 932. Both turn into U+FFFD.
    EXPECT_EQ(NativeString::UTF8ToWSTRING("a\xC3"), L"a\uFFFD");
    TestSupport::ScopedAnsiCodePage sjis(932);
    EXPECT_EQ(NativeString::SJISToWSTRING("\x81"), L"\uFFFD");
}

TEST(ConversionBuffer, StackUpToTheLimitHeapAbove)
{
    // 8 bytes of header and the characters must fit in 1024 bytes.
    EXPECT_EQ(ConversionBuffer<char>::MaxStackCount, 1016u);
    EXPECT_EQ(ConversionBuffer<wchar_t>::MaxStackCount, (1024u - 8u) / sizeof(wchar_t));
    // 1016 characters and 8 bytes of header fill the 1024 bytes exactly, and one more character
    // moves the buffer to the heap.
    EXPECT_FALSE(ConversionBuffer<char>(1016).OnHeap());
    EXPECT_TRUE(ConversionBuffer<char>(1017).OnHeap());
    // Counts are in characters, not bytes: with a four-byte wchar_t the limit is 1016 / 4 = 254.
    const int wideMax = static_cast<int>(ConversionBuffer<wchar_t>::MaxStackCount);
    EXPECT_FALSE(ConversionBuffer<wchar_t>(wideMax).OnHeap());
    EXPECT_TRUE(ConversionBuffer<wchar_t>(wideMax + 1).OnHeap());
    ConversionBuffer<wchar_t> zeroed(wideMax + 1);
    for (int i = 0; i < zeroed.Count(); ++i) ASSERT_EQ(zeroed.Data()[i], L'\0');
    // A count of zero is refused with an exception, so callers deal with empty text beforehand.
    EXPECT_THROW(ConversionBuffer<char>(0), std::runtime_error);
}

TEST(NativeString, LongTextsConvertOnBothSidesOfTheStackLimit)
{
    // Narrow results of 1016 bytes (terminator included) and just above.
    for (std::size_t length : {std::size_t{1015}, std::size_t{1016}, std::size_t{5000}}) {
        std::wstring wide;
        // The repeating alphabet makes a lost or shifted part of the text visible in the
        // comparison.
        for (std::size_t i = 0; i < length; ++i) wide += static_cast<wchar_t>(L'a' + i % 26);
        const std::string utf8 = NativeString::WSTRINGToUTF8(wide);
        EXPECT_EQ(utf8.size(), length);
        EXPECT_EQ(NativeString::UTF8ToWSTRING(utf8), wide);
    }
}

} // namespace
