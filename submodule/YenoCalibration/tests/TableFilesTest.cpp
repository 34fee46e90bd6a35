#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <string>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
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
    std::vector<int> kept{9};
    EXPECT_TRUE(ParseHexIntList("1", kept));
    EXPECT_EQ(kept, (std::vector<int>{9, 1}));
}

using TableFiles = TestSupport::TableFileTest;

void ExpectError(const std::function<void()>& read, int code, const std::string& function,
                 int line, const std::string& utf8Message)
{
    TestSupport::ExpectFailure<YenoRuntimeException>(
        read, code, function, line, YenoCommonNative::NativeString::UTF8ToSJIS(utf8Message));
}

std::string Row(int first, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(first + i) + (i + 1 < count ? "," : "");
    return text;
}

TEST_F(TableFiles, ValuesOfAllLinesInFileOrder)
{
    const std::wstring path = Write("arrange.txt", Row(1, 24) + "\n"
                                                   "  \t ; a comment\n" +
                                                   Row(25, 24) + ",\r\n"
                                                   "\x81\x40" "0x31," + Row(50, 23) + " ;last");
    std::vector<int> expected;
    for (int i = 1; i <= 72; ++i) expected.push_back(i);
    EXPECT_EQ(ArrangeTable::ReadArrangeTable(path), expected);
    EXPECT_EQ(ChartDutyTable(path).Values(), expected);
    EXPECT_EQ(ArrangeTable(std::vector<int>{-1, 2}).Values(), (std::vector<int>{-1, 2}));
    EXPECT_EQ(ChartDutyTable(std::vector<int>{42}).Values(), std::vector<int>{42});
    EXPECT_TRUE(ArrangeTable::ReadArrangeTable(Write("empty.txt", "")).empty());
}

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
    mkdir(PathOf("folder").c_str(), 0700);
    const std::string badFiles[] = {"1,2\n1.5\n", "2147483648\n", "0x80000000\n", "1,,2\n",
                                    " , \t,\n", "0x\n", "1 2\n"};
    for (const auto& reader : readers) {
        for (const std::string name : {"missing.txt", "folder"}) {
            ExpectError([&] { reader.read(TestSupport::Wide(PathOf(name))); }, reader.code,
                        reader.function, reader.openLine,
                        std::string(reader.kind) + "のファイル(" + PathOf(name) +
                            ")のオープンに失敗しました");
        }
        for (const auto& bytes : badFiles) {
            const std::wstring path = Write("bad.txt", bytes);
            ExpectError([&] { reader.read(path); }, reader.code, reader.function,
                        reader.contentLine,
                        std::string(reader.kind) + "のファイル(" + PathOf("bad.txt") +
                            ")の内容が正しくありません");
        }
    }
}

// The built-in arrangement without its paper strips, as an arrangement file
// would hold it (numbers before the shift), 24 to a line.
std::string ArrangementFile(std::vector<int>* shifted = nullptr)
{
    std::string text;
    std::vector<int> printed;
    for (const int value : Tarvo7DRIMNative::Tarvo7ArrangeTable::DefaultArrangeTable()) {
        if (value <= 0) continue;
        printed.push_back(value);
        text += std::to_string(value) + (printed.size() % 24 == 0 ? "\n" : ",");
    }
    if (shifted != nullptr) {
        Tarvo7DRIMNative::Tarvo7ArrangeTable::ShiftIndex(printed);
        *shifted = printed;
    }
    return text;
}

std::string DutyFile(std::size_t count)
{
    std::string text;
    const auto duty = Tarvo7DRIMNative::Tarvo7ChartDutyTable::DefaultChartDuty();
    std::size_t written = 0;
    for (std::size_t i = 0; i < duty.size() && written < count; ++i) {
        if (i / 24 == 12) continue; // the paper strip
        text += std::to_string(duty[i]) + "\n";
        ++written;
    }
    return text;
}

TEST_F(TableFiles, ModelArrangementFromAFile)
{
    std::vector<int> shifted;
    const Tarvo7DRIMNative::Tarvo7ArrangeTable table(Write("arrange.txt", ArrangementFile(&shifted)));
    ASSERT_EQ(table.Values().size(), 864u);
    EXPECT_EQ(table.Values(), shifted);
    EXPECT_EQ(table.Values()[288], 235); // stored 163: head 2, wave 0, dot 1, nozzle 6

    const char* const function = "Tarvo7DRIMNative::Tarvo7ArrangeTable::Tarvo7ArrangeTable";
    const std::string count = ")に含まれているパラメータの個数が正しくありません";
    for (const std::string extra : {"1\n", ""}) {
        std::string text = ArrangementFile();
        if (extra.empty()) text.erase(text.rfind(',')); // 863 values
        const std::wstring path = Write("count.txt", text + extra);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{path}; }, 22, function, 51,
                    "ArrangeTableのファイル(" + PathOf("count.txt") + count);
    }
    // Numbers past the printed kinds name no patch once shifted.
    for (const std::string value : {"217", "2147483647"}) {
        std::string text = ArrangementFile();
        text.replace(0, text.find(','), value);
        const std::wstring path = Write("range.txt", text);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{path}; }, 22, function, 0,
                    "ArrangeTableのファイル(" + PathOf("range.txt") + ")の内容が正しくありません");
    }
    // The reader's own failures pass through.
    ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{TestSupport::Wide(PathOf("none"))}; }, 22,
                "YenoCalibration::ArrangeTable::ReadArrangeTable", 66,
                "ArrangeTableのファイル(" + PathOf("none") + ")のオープンに失敗しました");
}

TEST_F(TableFiles, ModelDutiesFromAFile)
{
    const Tarvo7DRIMNative::Tarvo7ChartDutyTable table(Write("duty.txt", DutyFile(432)));
    ASSERT_EQ(table.Values().size(), 864u);
    EXPECT_EQ(table.Values()[0], 42);
    EXPECT_EQ(table.Values()[288], 255);
    EXPECT_EQ(table.Values()[432], 42);

    for (const std::size_t count : {431u, 433u}) {
        std::string text = DutyFile(432);
        text += count == 433u ? "42\n" : "";
        if (count == 431u) text.erase(text.rfind('\n', text.size() - 2) + 1);
        const std::wstring path = Write("count.txt", text);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{path}; }, 23,
                    "Tarvo7DRIMNative::Tarvo7ChartDutyTable::Tarvo7ChartDutyTable", 51,
                    "PatchDutyTable(のファイル(" + PathOf("count.txt") +
                        ")に含まれているパラメータの個数が正しくありません");
    }
    ExpectError([&] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{Write("bad.txt", "42,x\n")}; }, 24,
                "YenoCalibration::ChartDutyTable::ReadPatchDuty", 97,
                "PatchDutyTableのファイル(" + PathOf("bad.txt") + ")の内容が正しくありません");
}

TEST_F(TableFiles, ChartInformationFromTwoFileTables)
{
    const Tarvo7DRIMNative::Tarvo7ArrangeTable arrange(Write("arrange.txt", ArrangementFile()));
    const Tarvo7DRIMNative::Tarvo7ChartDutyTable duty(Write("duty.txt", DutyFile(432)));
    const auto chart = Tarvo7DRIMNative::Tarvo7ChartInfo::CreatePatchInfo(duty.Values(), arrange.Values());
    ASSERT_EQ(chart.size(), 864u);
    EXPECT_EQ(chart[0].duty, 42);
    EXPECT_EQ(chart[288].head, 2);
    EXPECT_EQ(chart[288].nozzle, 6);
    EXPECT_EQ(chart[288].duty, 255);
    // One file table with one built-in table does not fit.
    EXPECT_THROW(Tarvo7DRIMNative::Tarvo7ChartInfo(Tarvo7DRIMNative::Tarvo7ChartDutyTable(), arrange),
                 YenoRuntimeException);
}

} // namespace
