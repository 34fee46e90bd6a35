/*
 * Runs IniFile against real files whose exact bytes are written to a temporary folder. Tests write
 * through the fixture and read back as text, numbers, section names or a whole section. Lookups
 * are expected to ignore case, and names come back in upper case. Refused reads go through
 * ExpectThrow, which checks code, function and text. Tests that depend on the ANSI code page
 * switch it for their own scope before reading.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "TestSupport/PlatformScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using TestSupport::Wide;
using YenoCommonNative::IniFile;
using YenoCommonNative::YenoRuntimeException;

namespace {

// Fails the test when the action returns normally or the exception differs. For codes other than
// YENO_ERROR_WIN32 the whole text must equal the message. For that code rfind(..., 0) == 0 is a
// prefix test: the text must start with the message and the system's own words, and what follows
// is left open. An exception of another type passes through to the test framework.
void ExpectThrow(const std::function<void()>& action, YenoCommonNative::YENO_ERROR_CODE code,
                 const std::string& function, const std::string& message = "")
{
    try {
        action();
        ADD_FAILURE() << "no exception, expected one from " << function;
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(e.Code(), code) << e.what();
        EXPECT_EQ(e.Function(), function) << e.what();
        if (code != YenoCommonNative::YENO_ERROR_WIN32) {
            EXPECT_STREQ(e.what(), message.c_str());
        } else {
            EXPECT_EQ(std::string(e.what()).rfind(message + e.SystemMessage(), 0), 0u) << e.what();
        }
    }
}

class IniFileTest : public ::testing::Test
{
protected:
    // Writes the same settings.ini on each call. An IniFile opened earlier in a test therefore
    // reads the new contents from then on, so finish with one object before opening the next.
    IniFile Open(const std::string& bytes)
    {
        return IniFile(Wide(folder_.Write("settings.ini", bytes)));
    }

    TestSupport::TemporaryFolder folder_;
};

// The bytes E3 80 80 are the ideographic space U+3000 in UTF-8. They stand around tabs and plain
// blanks to show that trimming removes any mix of the three. Case and CASE are the same key to a
// lookup that ignores case, and the first line wins.
const char* const Settings = "[Access]\n"
                             "printer_access = 5 ; comment\n"
                             "name=\xE3\x80\x80\t Tarvo7 \t\xE3\x80\x80\n"
                             "blank= \t\xE3\x80\x80\n"
                             "comment=;only a comment\n"
                             "Case=first\n"
                             "CASE=second\n"
                             "quoted=\"a;b\"\n"
                             "[offline]\n"
                             "chartNum=4\n";

TEST_F(IniFileTest, ValuesAreCutAtTheCommentAndTrimmed)
{
    // Under UTF-8 the three bytes E3 80 80 become one wide character that trimming can recognise,
    // so the code page has to be set before the values are read.
    TestSupport::ScopedAnsiCodePage utf8(65001);
    const IniFile ini = Open(Settings);
    struct Case
    {
        const wchar_t* section;
        const wchar_t* key;
        const wchar_t* text;
    };
    // A missing key, a missing section and a value that is nothing but a comment all give empty
    // text without an error. The quoted row loses its opening quote and is then cut inside the
    // quotes: "a;b" gives a.
    const Case cases[] = {
        {L"ACCESS", L"PRINTER_ACCESS", L"5"}, {L"access", L"printer_access", L"5"},
        {L"Access", L"name", L"Tarvo7"},      {L"ACCESS", L"blank", L""},
        {L"ACCESS", L"comment", L""},         {L"ACCESS", L"case", L"first"},
        {L"ACCESS", L"quoted", L"a"},         {L"ACCESS", L"missing", L""},
        {L"NOWHERE", L"name", L""},           {L"OFFLINE", L"CHARTNUM", L"4"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.Read<std::wstring>(c.section, c.key), c.text) << c.key;
    }
    EXPECT_EQ(ini.Read<int>(L"ACCESS", L"printer_access"), 5);
    EXPECT_EQ(ini.Read<std::string>(L"ACCESS", L"name"), "Tarvo7");
    // Section names come in file order and in upper case: Access is returned as ACCESS.
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::wstring>{L"ACCESS", L"OFFLINE"}));

    // Seven lines give six entries, because the second spelling of CASE is dropped rather than
    // overwriting the first.
    const std::map<std::wstring, std::wstring> expected = {
        {L"PRINTER_ACCESS", L"5"}, {L"NAME", L"Tarvo7"}, {L"BLANK", L""},
        {L"COMMENT", L""},         {L"CASE", L"first"},  {L"QUOTED", L"\"a"},
    };
    // The whole section comes as the lines stand, quotes included; a single
    // value loses its quotes before it is cut at the ';'.
    EXPECT_EQ(ini.Read(L"Access"), expected);
    EXPECT_TRUE(ini.Read(L"nowhere").empty());
}

TEST_F(IniFileTest, OnlyWholeIntegersAreRead)
{
    struct Case
    {
        const char* value;
        bool valid;
        int number;
    };
    // Signs are accepted, and both ends of the int range are still valid. One step further,
    // 2147483648 or -2147483649, is a format error and does not wrap. Trailing characters spoil
    // the number as well, so 12abc is not read as 12.
    const Case cases[] = {
        {"12", true, 12},
        {"-3", true, -3},
        {"+7", true, 7},
        {"2147483647", true, INT_MAX},
        {"-2147483648", true, INT_MIN},
        {"", false, 0},
        {"12abc", false, 0},
        {"0x10", false, 0},
        {"1.5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"1 2", false, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        const IniFile ini = Open(std::string("[S]\nk=") + c.value + "\n");
        if (c.valid) {
            EXPECT_EQ(ini.Read<int>(L"S", L"k"), c.number) << c.value;
        } else {
            ExpectThrow([&] { ini.Read<int>(L"S", L"k"); }, YenoCommonNative::YENO_ERROR_FORMAT,
                        "YenoCommonNative::IniFile::Read", "IniFile Read Error");
        }
    }
    // A missing key reads as empty text, and empty text is no integer. The int form therefore
    // throws where the text form returns an empty string.
    const IniFile ini = Open("[S]\n");
    ExpectThrow([&] { ini.Read<int>(L"S", L"missing"); }, YenoCommonNative::YENO_ERROR_FORMAT,
                "YenoCommonNative::IniFile::Read", "IniFile Read Error");
}

TEST_F(IniFileTest, BufferLimits)
{
    // The longest value that can be read has 2045 characters. From 2046 on the read throws instead
    // of handing back a shortened value.
    for (std::size_t length : {2045u, 2046u, 2047u, 4000u}) {
        const IniFile ini = Open("[S]\nk=" + std::string(length, 'v') + "\n");
        if (length == 2045) {
            EXPECT_EQ(ini.Read<std::wstring>(L"S", L"k"), std::wstring(2045, L'v'));
        } else {
            ExpectThrow([&] { ini.Read<std::wstring>(L"S", L"k"); },
                        YenoCommonNative::YENO_ERROR_WIN32, "YenoCommonNative::IniFile::Read");
        }
    }
    // Section names and section contents of more than 2046 characters.
    std::string sections;
    std::string lines = "[S]\n";
    // The 300 names add up to 2890 characters and the key lines to 2290, both without separators,
    // so each text is well past the limit.
    for (int i = 0; i < 300; ++i) {
        sections += "[section" + std::to_string(i) + "]\n";
        lines += "key" + std::to_string(i) + "=1\n";
    }
    // This object is queried before the next Open, which replaces the list of sections with one
    // long section.
    const IniFile many = Open(sections);
    ExpectThrow([&] { many.SectionNames(); }, YenoCommonNative::YENO_ERROR_WIN32,
                "YenoCommonNative::IniFile::SectionNames");
    const IniFile long_section = Open(lines);
    ExpectThrow([&] { long_section.Read(L"S"); }, YenoCommonNative::YENO_ERROR_WIN32,
                "YenoCommonNative::IniFile::Read");

    // Names go through 128-character buffers: 127 characters are looked up,
    // longer names are refused.
    const std::string name(127, 'n');
    const IniFile named = Open("[" + name + "]\n" + name + "=x\n");
    EXPECT_EQ(named.Read<std::wstring>(Wide(name), Wide(name)), L"x");
    // With 128 characters the name is refused, not cut to the 127 that would match the existing
    // section.
    ExpectThrow([&] { named.Read<std::wstring>(Wide(name + "n"), L"k"); },
                YenoCommonNative::YENO_ERROR_WIN32, "YenoCommonNative::IniFile::Read");
    // The file has no section S, yet an overlong key is an error here and not the empty text of a
    // missing section.
    ExpectThrow([&] { named.Read<std::wstring>(L"S", Wide(name + "n")); },
                YenoCommonNative::YENO_ERROR_WIN32, "YenoCommonNative::IniFile::Read");
}

TEST_F(IniFileTest, EveryReadSeesTheFileAsItIsNow)
{
    const IniFile ini = Open("[A]\nk=1\n");
    EXPECT_EQ(ini.Read<int>(L"A", L"k"), 1);
    // Replaces the file underneath the open object. The second read must give 2, so neither values
    // nor section names may be kept from the first read.
    folder_.Write("settings.ini", "[A]\nk=2\n[B]\n");
    EXPECT_EQ(ini.Read<int>(L"A", L"k"), 2);
    EXPECT_EQ(ini.SectionNames(), (std::vector<std::wstring>{L"A", L"B"}));
    EXPECT_TRUE(Open("no sections\n").SectionNames().empty());
}

TEST_F(IniFileTest, AnsiTextInTheCodePage)
{
    TestSupport::ScopedAnsiCodePage cp932(932);
    ASSERT_TRUE(cp932.Ok());
    // In code page 932 the four bytes are two characters, U+65E5 and U+672C. The wide read
    // converts them, the narrow read gives the same bytes back, and the blank before the comment
    // is trimmed.
    const IniFile ini = Open("[S]\nk=\x93\xFA\x96\x7B ; Japanese\n");
    EXPECT_EQ(ini.Read<std::wstring>(L"S", L"K"), L"\x65E5\x672C");
    EXPECT_EQ(ini.Read<std::string>(L"S", L"K"), "\x93\xFA\x96\x7B");
}

TEST_F(IniFileTest, PathsAreResolvedAndChecked)
{
    folder_.Write("settings.ini", "[S]\nk=1\n");
    // The working directory belongs to the whole process, so it is noted here and put back before
    // the other checks.
    const std::string before = std::filesystem::current_path().string();
    ASSERT_EQ(chdir(folder_.Path().c_str()), 0);
    std::wstring full;
    // Catches everything so that the chdir below is reached even when resolving throws. Otherwise
    // later tests would start in this test's folder.
    try {
        full = IniFile::FullPath(L"settings.ini");
        EXPECT_EQ(IniFile(L"./settings.ini").Read<int>(L"S", L"k"), 1);
    } catch (...) {
        ADD_FAILURE() << "relative path not resolved";
    }
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(full, Wide(folder_ / "settings.ini"));

    // Grows the folder to at least 270 characters in short steps, and the file name adds 13 more.
    // The file really exists, so its refusal below comes from the length and not from a missing
    // file.
    std::string deep = folder_.Path().string();
    while (deep.size() < 270) deep += "/d";
    std::filesystem::create_directories(deep);
    const std::string tooLong = deep + "/settings.ini";
    {
        // The unnamed stream is closed at the end of the statement, so the contents are written
        // before the path is tried.
        std::ofstream(tooLong) << "[S]\nk=1\n";
    }
    ASSERT_TRUE(std::filesystem::exists(tooLong));
    // A folder, a missing file and an overlong path are all refused while the object is
    // constructed, with FullPath as the reported function. No read is needed to find out.
    for (const std::string& path : {folder_.Path().string(), folder_ / "missing.ini", tooLong}) {
        ExpectThrow([&] { IniFile{Wide(path)}; }, YenoCommonNative::YENO_ERROR_WIN32,
                    "YenoCommonNative::IniFile::FullPath");
    }
}

} // namespace
