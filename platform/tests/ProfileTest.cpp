/*
 * Checks how settings files are read through the GetPrivateProfile calls: name matching, quotes,
 * defaults, lists, text encodings, changing files and buffer limits. Tests write raw bytes into a
 * temporary folder of their own, pass the resulting wide path to a call, and use the fixture's
 * helpers to turn the returned buffer into a string or a list. The ANSI code page affects how
 * files without a byte-order mark are decoded, so tests that change it do so through scoped
 * objects.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/Error.h"
#include "win32/Profile.h"

using TestSupport::Wide;

namespace {

class Profile : public ::testing::Test
{
protected:
    // Writing again under the same name replaces the contents at the same path, which the tests on
    // changing files rely on. The bytes go in as given, with no conversion, so they can hold any
    // encoding.
    std::wstring Write(const std::string& bytes, const std::string& name = "settings.ini")
    {
        return Wide(folder_.Write(name, bytes));
    }

    static std::wstring Value(const std::wstring& file, const wchar_t* section, const wchar_t* key,
                              const wchar_t* fallback = L"")
    {
        wchar_t buffer[256] = {};
        const DWORD count =
            GetPrivateProfileStringW(section, key, fallback, buffer, 256, file.c_str());
        // The returned count must equal the text length up to the first NUL, so each lookup
        // through this helper also checks the count, including those that yield the fallback.
        EXPECT_EQ(count, std::wstring(buffer).size());
        return buffer;
    }

    // The NUL-separated list in `buffer`, up to the empty string that ends it.
    static std::vector<std::wstring> List(const wchar_t* buffer)
    {
        std::vector<std::wstring> items;
        // The step is the length of the item just added plus its NUL: "A\0B\0\0" gives "A", then
        // "B", then stops at the empty string. The buffer must hold that final empty string, or
        // the loop runs past its end.
        for (const wchar_t* p = buffer; *p != L'\0'; p += items.back().size() + 1) {
            items.emplace_back(p);
        }
        return items;
    }

    static std::vector<std::wstring> Section(const std::wstring& file, const wchar_t* section)
    {
        // The filler is not NUL, so the end of the list has to be written by the call and cannot
        // come from a zeroed buffer.
        std::vector<wchar_t> buffer(512, L'\x7F');
        GetPrivateProfileSectionW(section, buffer.data(), 512, file.c_str());
        return List(buffer.data());
    }

    static std::vector<std::wstring> Names(const std::wstring& file)
    {
        std::vector<wchar_t> buffer(512, L'\x7F');
        GetPrivateProfileSectionNamesW(buffer.data(), 512, file.c_str());
        return List(buffer.data());
    }

    TestSupport::TemporaryFolder folder_;
};

// Both line endings occur, and [Access] comes back as [ACCESS] with another value for the same
// key. Within the first section the key is repeated too, so the values 0, 1 and 2 show which
// occurrence was used.
const char* const Sample = "stray=before any section\r\n"
                           "[Access]\r\n"
                           "; printer_access=9\r\n"
                           "  Printer_Access =  0  \r\n"
                           "printer_access=1\r\n"
                           "quoted=\"  a ; b  \"\r\n"
                           "single='x'\r\n"
                           "half=\"x\r\n"
                           "empty=\r\n"
                           "bare line\r\n"
                           "\r\n"
                           "[ offline ]\n"
                           "PRODUCT_NAME=Tarvo7\n"
                           "[ACCESS]\n"
                           "printer_access=2\n"
                           "late=only in the second ACCESS\n";

TEST_F(Profile, NamesMatchWithoutCaseAndTheFirstWins)
{
    const std::wstring file = Write(Sample);
    struct Case
    {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* value;
    };
    // The 0 comes from the first key of the first matching section. One matching pair of quotes is
    // removed and the blanks inside are kept, while a lone quote stays in the value. A line
    // without "=" is a key with an empty value, not a missing one, so the default is not used.
    const Case cases[] = {
        {L"ACCESS", L"PRINTER_ACCESS", L"0"}, {L"access", L"printer_access", L"0"},
        {L"Access", L"quoted", L"  a ; b  "}, {L"ACCESS", L"single", L"x"},
        {L"ACCESS", L"half", L"\"x"},         {L"ACCESS", L"empty", L""},
        {L"ACCESS", L"bare line", L""},       {L"OFFLINE", L"product_name", L"Tarvo7"},
    };
    for (const auto& c : cases) {
        // Seeded with an unrelated error, so the check below proves that a successful read resets
        // the code to ERROR_SUCCESS.
        SetLastError(ERROR_GEN_FAILURE);
        EXPECT_EQ(Value(file, c.section, c.key, L"default"), c.value) << c.key;
        EXPECT_EQ(GetLastError(), ERROR_SUCCESS) << c.key;
    }
}

TEST_F(Profile, MissingNamesAndFilesGiveTheDefault)
{
    const std::wstring file = Write(Sample);
    struct Case
    {
        std::wstring file;
        const wchar_t* section;
        const wchar_t* key;
    };
    const Case cases[] = {
        {file, L"ACCESS", L"late"},  // only in the ignored second section
        {file, L"ACCESS", L"stray"}, // before any section
        {file, L"ACCESS", L"; printer_access"},
        {file, L"NOWHERE", L"printer_access"},
        {Wide(folder_ / "missing.ini"), L"ACCESS", L"printer_access"},
    };
    for (const auto& c : cases) {
        SetLastError(ERROR_SUCCESS);
        // Trailing blanks are dropped from the default as well: "fallback  " comes back as
        // "fallback".
        EXPECT_EQ(Value(c.file, c.section, c.key, L"fallback  "), L"fallback") << c.key;
        EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND) << c.key;
    }
}

TEST_F(Profile, SectionListsItsLinesAndNamesAreListedOnce)
{
    const std::wstring file = Write(Sample);
    // Section lines come back almost raw: quotes and the blanks around "=" stay, and only the
    // outer blanks go. Comments and empty lines are left out, but the repeated key and the line
    // without "=" are listed.
    const std::vector<std::wstring> lines = {L"Printer_Access =  0",
                                             L"printer_access=1",
                                             L"quoted=\"  a ; b  \"",
                                             L"single='x'",
                                             L"half=\"x",
                                             L"empty=",
                                             L"bare line"};
    EXPECT_EQ(Section(file, L"access"), lines);
    EXPECT_EQ(Section(file, L"nowhere"), std::vector<std::wstring>{});
    // The repeated section is listed once, in the spelling of its first header, with the blanks
    // inside the brackets removed.
    EXPECT_EQ(Names(file), (std::vector<std::wstring>{L"Access", L"offline"}));

    wchar_t buffer[64] = {};
    // A null section asks for the section names. "Access\0offline\0" is 6 + 1 + 7 + 1 = 15
    // characters, the final NUL not counted.
    EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, L"", buffer, 64, file.c_str()), 15u);
    EXPECT_EQ(List(buffer), (std::vector<std::wstring>{L"Access", L"offline"}));
    // A null key asks for the key names of the section: "PRODUCT_NAME" and its NUL make 13.
    EXPECT_EQ(GetPrivateProfileStringW(L"OFFLINE", nullptr, L"", buffer, 64, file.c_str()), 13u);
    EXPECT_EQ(List(buffer), std::vector<std::wstring>{L"PRODUCT_NAME"});
}

// Every call sees the file as it is on disk at that moment, whatever a call
// before it parsed: a change of the same size, a replacement, a removal and
// another ANSI code page for a file without a byte-order mark.
TEST_F(Profile, EveryCallSeesTheFileAsItIsNow)
{
    const std::wstring file = Write("[A]\nk=1\n");
    EXPECT_EQ(Value(file, L"A", L"k"), L"1");
    Write("[A]\nk=2\n[B]\n");
    EXPECT_EQ(Value(file, L"A", L"k"), L"2");
    EXPECT_EQ(Names(file), (std::vector<std::wstring>{L"A", L"B"}));

    // Exactly as many bytes as the contents before it, so the size alone cannot reveal the change.
    Write("[A]\nk=3\n[C]\n");
    EXPECT_EQ(Value(file, L"A", L"k"), L"3");
    EXPECT_EQ(Names(file), (std::vector<std::wstring>{L"A", L"C"}));

    const std::wstring other = Write("[A]\nk=4\n[D]\n", "other.ini");
    // The rename puts a different file at a path that has already been read.
    ASSERT_EQ(std::rename(folder_.Path().string().append("/other.ini").c_str(),
                          folder_.Path().string().append("/settings.ini").c_str()),
              0);
    EXPECT_EQ(Value(file, L"A", L"k"), L"4");

    ASSERT_EQ(std::remove(folder_.Path().string().append("/settings.ini").c_str()), 0);
    EXPECT_EQ(Value(file, L"A", L"k", L"gone"), L"gone");
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // In CP932 the two bytes are one character, U+3042. In UTF-8 both are stray continuation
    // bytes, so each becomes U+FFFD. The file is untouched between the two reads; only the code
    // page differs.
    const std::wstring sjis = Write("[S]\nk=\x82\xA0\n", "sjis.ini");
    {
        TestSupport::ScopedAnsiCodePage cp932(932);
        EXPECT_EQ(Value(sjis, L"S", L"k"), L"\x3042");
    }
    TestSupport::ScopedAnsiCodePage utf8(65001);
    EXPECT_EQ(Value(sjis, L"S", L"k"), L"\xFFFD\xFFFD");
}

// Readers on several threads while the file changes under them each see one
// whole state of the file.
TEST_F(Profile, ThreadsReadingWhileTheFileChanges)
{
    const std::wstring file = Write("[A]\nk=first\n");
    std::atomic<bool> done{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        // The lambdas capture the path, the flag and the counter by reference, so the threads must
        // be joined before these locals go out of scope.
        readers.emplace_back([&] {
            while (!done) {
                wchar_t buffer[32] = {};
                GetPrivateProfileStringW(L"A", L"k", L"", buffer, 32, file.c_str());
                const std::wstring value = buffer;
                // A rewrite may be caught half-way, empty or cut; a value
                // that is neither state nor a part of one is not.
                if (value != L"first" && value != L"second" && value != L"" &&
                    std::wstring(L"first").rfind(value, 0) != 0 &&
                    std::wstring(L"second").rfind(value, 0) != 0) {
                    // A prefix of either value is accepted, such as "fir" or "sec"; a mixture such
                    // as "ficond" is counted.
                    ++torn;
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        // The last round is 199, which is odd, so the file ends with "first", as the final check
        // expects.
        Write(round % 2 ? "[A]\nk=first\n" : "[A]\nk=second\n");
    }
    // Must be set before the joins, because the readers loop until they see it.
    done = true;
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(Value(file, L"A", L"k"), L"first");
}

TEST_F(Profile, ByteOrderMarksAndTheAnsiCodePage)
{
    // "[S]\nk=" then U+3042 U+1F600 in UTF-16LE, the emoji as a surrogate pair.
    const std::string utf16 =
        std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0\x42\x30\x3D\xD8\x00\xDE", 20);
    const std::string utf8 = "\xEF\xBB\xBF[S]\nk=\xE3\x81\x82\xF0\x9F\x98\x80";
    // U+1F600 is a single wchar_t here, so the surrogate pair of the UTF-16 file has to be
    // combined into one element, and both encodings must give the same two characters.
    const std::wstring expected = L"\x3042\x1F600";
    EXPECT_EQ(Value(Write(utf16, "utf16.ini"), L"S", L"k"), expected);
    EXPECT_EQ(Value(Write(utf8, "utf8.ini"), L"S", L"k"), expected);

    // Without a mark the bytes are in CP_ACP: the same file reads as CP932
    // text or as UTF-8 depending on the code page in force.
    const std::wstring sjis = Write("[\x93\xFA\x96\x7B]\nk=\x82\xA0\n", "sjis.ini");
    {
        TestSupport::ScopedAnsiCodePage cp932(932);
        ASSERT_TRUE(cp932.Ok());
        // The section name is decoded with the code page too: its four bytes are two characters in
        // CP932. The key still matches without regard to case.
        EXPECT_EQ(Value(sjis, L"\x65E5\x672C", L"K"), L"\x3042");
    }
    const std::wstring plain = Write("[S]\nk=\xE3\x81\x82\n", "plain.ini");
    TestSupport::ScopedAnsiCodePage utf8Page(65001);
    ASSERT_TRUE(utf8Page.Ok());
    EXPECT_EQ(Value(plain, L"S", L"k"), L"\x3042");
}

TEST_F(Profile, ValueAtTheBufferLimit)
{
    struct Case
    {
        std::size_t length;
        DWORD result;
        DWORD lastError;
    };
    // A buffer of 2048 holds 2047 characters and the terminator. Length 2047 therefore fits
    // exactly, while 2048 is cut to 2047 and reported with ERROR_MORE_DATA, though the result is
    // the same number.
    const Case cases[] = {
        {2045, 2045, ERROR_SUCCESS},   {2046, 2046, ERROR_SUCCESS},   {2047, 2047, ERROR_SUCCESS},
        {2048, 2047, ERROR_MORE_DATA}, {5000, 2047, ERROR_MORE_DATA},
    };
    for (const auto& c : cases) {
        const std::wstring file = Write("[S]\nk=" + std::string(c.length, 'v') + "\n");
        std::vector<wchar_t> buffer(2048, L'\x7F');
        EXPECT_EQ(GetPrivateProfileStringW(L"S", L"k", L"", buffer.data(), 2048, file.c_str()),
                  c.result)
            << c.length;
        EXPECT_EQ(GetLastError(), c.lastError) << c.length;
        // With a filler that is not NUL, this comparison also fails if the terminator is missing
        // or misplaced.
        EXPECT_EQ(std::wstring(buffer.data()), std::wstring(c.result, L'v')) << c.length;
    }
}

// A list of n characters (the NULs after each item counted, the final one
// not) fits a buffer of n + 1; one that does not is cut and ended by two NULs.
TEST_F(Profile, ListsAtTheBufferLimit)
{
    struct Case
    {
        DWORD size;
        DWORD result;
    };
    // Items "[ABCD]" and "[EF]": the list "ABCD\0EF\0" has 8 characters.
    const Case cases[] = {{64, 8}, {9, 8}, {8, 6}, {4, 2}, {2, 0}};
    const std::wstring file = Write("[ABCD]\nxy=1\nz=2\n[EF]\n");
    for (const auto& c : cases) {
        std::vector<wchar_t> buffer(c.size, L'\x7F');
        EXPECT_EQ(GetPrivateProfileSectionNamesW(buffer.data(), c.size, file.c_str()), c.result)
            << c.size;
        if (c.result == 8) {
            // Compared by explicit length, since the NULs inside and at the end are part of what
            // is checked.
            EXPECT_EQ(std::wstring(buffer.data(), 9), std::wstring(L"ABCD\0EF\0\0", 9));
            continue;
        }
        // A cut list keeps size - 2 characters, even in the middle of an item: size 8 leaves
        // "ABCD\0E" and two NULs, size 4 leaves "AB", and size 2 leaves nothing but the NULs.
        EXPECT_EQ(buffer[c.size - 1], L'\0') << c.size;
        EXPECT_EQ(buffer[c.size - 2], L'\0') << c.size;
        EXPECT_EQ(std::wstring(buffer.data(), c.size - 2),
                  std::wstring(L"ABCD\0EF\0", 8).substr(0, c.size - 2));
        EXPECT_EQ(GetLastError(), ERROR_MORE_DATA);
    }
    // The section "ABCD" lists "xy=1\0z=2\0": 9 characters.
    std::vector<wchar_t> buffer(10);
    EXPECT_EQ(GetPrivateProfileSectionW(L"abcd", buffer.data(), 10, file.c_str()), 9u);
    // One element short of the 10 needed, so 9 - 2 = 7 characters remain: "xy=1", its NUL and
    // "z=", with the value of z lost.
    EXPECT_EQ(GetPrivateProfileSectionW(L"abcd", buffer.data(), 9, file.c_str()), 7u);
    EXPECT_EQ(std::wstring(buffer.data(), 9), std::wstring(L"xy=1\0z=\0\0", 9));
}

} // namespace
