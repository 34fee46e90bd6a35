/*
 * Checks the parser for one line of integers and the two table classes that read whole files of
 * such lines. The parser is tried on single strings, then the readers on files written to a test
 * folder, first for the values and their order, then for the exceptions. A failure is compared in
 * full: code, function name, source line and message, so moving a throw in the readers or
 * rewording its text breaks these tests.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "TestSupport/TableFileTest.h"
#include "YenoCalibration/ArrangeTable.h"
#include "YenoCalibration/ChartDutyTable.h"
#include "YenoCalibration/ParseHexIntList.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using YenoCalibration::ArrangeTable;
using YenoCalibration::ChartDutyTable;
using YenoCalibration::ParseHexIntList;
using YenoCommonNative::YenoRuntimeException;

namespace {

TEST(ParseHexIntList, DecimalAndHexadecimalTokens)
{
    struct Case
    {
        std::string line;
        bool ok;
        std::vector<int> values; // appended, also before a bad token
    };
    // How much is kept on failure depends on the fault: "1,,2" leaves the 1 read before the empty
    // token, while the trailing comma of "1,2," leaves nothing. Values beyond the int range are
    // refused, not wrapped, so 0x80000000 does not turn negative. A sign and the 0x prefix can't
    // be combined.
    const Case cases[] = {
        {"0x10, 20 ,0X1f", true, {16, 20, 31}},
        {"-1,5", true, {-1, 5}},
        {"\t+7 ", true, {7}},
        {"", true, {}},
        {"0x7fffffff,-2147483648,0x0", true, {2147483647, -2147483647 - 1, 0}},
        {"1 2", false, {}},
        {"1.5", false, {}},
        {"0x", false, {}},
        {"1,2,", false, {}},
        {"1,,2", false, {1}},
        {"1, \t,2", false, {1}},
        {",1", false, {}},
        {"2147483648", false, {}},
        {"0x80000000", false, {}},
        {"-2147483649", false, {}},
        {"99999999999999999999999", false, {}},
        {"0x-1", false, {}},
        {"-0x1", false, {}},
        {"+-1", false, {}},
        {"0xg", false, {}},
        {"12a", false, {}},
    };
    for (const auto& c : cases) {
        std::vector<int> values;
        EXPECT_EQ(ParseHexIntList(c.line, values), c.ok) << '"' << c.line << '"';
        EXPECT_EQ(values, c.values) << '"' << c.line << '"';
    }
    // The parser appends and does not clear, so a caller can collect several lines in one vector.
    std::vector<int> kept{9};
    EXPECT_TRUE(ParseHexIntList("1", kept));
    EXPECT_EQ(kept, (std::vector<int>{9, 1}));
}

using TableFiles = TestSupport::TableFileTest;

// The expected text is written here in UTF-8 and converted, because the exception carries its
// message in Shift_JIS.
void ExpectError(const std::function<void()>& read, int code, const std::string& function, int line,
                 const std::string& utf8Message)
{
    TestSupport::ExpectFailure<YenoRuntimeException>(
        read, code, function, line, YenoCommonNative::NativeString::UTF8ToSJIS(utf8Message));
}

// Row(1, 3) gives "1,2,3", with no comma after the last number.
std::string Row(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(first + i) + (i + 1 < count ? "," : "");
    return text;
}

TEST_F(TableFiles, ValuesOfAllLinesInFileOrder)
{
    // Mixes what a reader must accept: a line with only a comment, a trailing comma, both line
    // endings, a Shift_JIS wide space and a last line without a newline. The numbers are 24 + 24 +
    // 1 + 23 = 72, where 0x31 is the 49. The literal is split after \x40 because a hex escape
    // would take in the 0 that follows.
    const std::wstring path = Write("arrange.txt", Row(1, 24) +
                                                       "\n"
                                                       "  \t ; a comment\n" +
                                                       Row(25, 24) +
                                                       ",\r\n"
                                                       "\x81\x40"
                                                       "0x31," +
                                                       Row(50, 23) + " ;last");
    std::vector<int> expected;
    for (int i = 1; i <= 72; ++i) expected.push_back(i);
    EXPECT_EQ(ArrangeTable::ReadArrangeTable(path), expected);
    EXPECT_EQ(ChartDutyTable(path).Values(), expected);
    EXPECT_EQ(ArrangeTable(std::vector<int>{-1, 2}).Values(), (std::vector<int>{-1, 2}));
    EXPECT_EQ(ChartDutyTable(std::vector<int>{42}).Values(), std::vector<int>{42});
    // An empty file is an empty table, not an error.
    EXPECT_TRUE(ArrangeTable::ReadArrangeTable(Write("empty.txt", "")).empty());
}

// What one table class must report on failure. The two line numbers belong to the throws for a
// file that can't be opened and for bad content, and have to follow the source of the readers.
struct Reader
{
    const char* kind;
    int code;
    int openLine;
    int contentLine;
    const char* function;
    std::function<void(const std::wstring&)> read;
};

TEST_F(TableFiles, MissingUnreadableAndBadFiles)
{
    const Reader readers[] = {
        {"ArrangeTable", 22, 66, 96, "YenoCalibration::ArrangeTable::ReadArrangeTable",
         [](const std::wstring& p) { ArrangeTable{p}; }},
        {"PatchDutyTable", 24, 67, 97, "YenoCalibration::ChartDutyTable::ReadPatchDuty",
         [](const std::wstring& p) { ChartDutyTable{p}; }},
    };
    // A folder in place of a file must give the same open error as a missing file.
    mkdir(PathOf("folder").c_str(), 0700);
    const std::string badFiles[] = {"1,2\n1.5\n", "2147483648\n", "0x80000000\n", "1,,2\n",
                                    " , \t,\n",   "0x\n",         "1 2\n"};
    for (const auto& reader : readers) {
        for (const std::string name : {"missing.txt", "folder"}) {
            ExpectError([&] { reader.read(TestSupport::Wide(PathOf(name))); }, reader.code,
                        reader.function, reader.openLine,
                        std::string(reader.kind) + "のファイル(" + PathOf(name) +
                            ")のオープンに失敗しました");
        }
        // One bad line refuses the whole file, even after a good one, as in "1,2" followed by
        // "1.5".
        for (const auto& bytes : badFiles) {
            const std::wstring path = Write("bad.txt", bytes);
            ExpectError([&] { reader.read(path); }, reader.code, reader.function,
                        reader.contentLine,
                        std::string(reader.kind) + "のファイル(" + PathOf("bad.txt") +
                            ")の内容が正しくありません");
        }
    }
}

} // namespace
