/*
 * Reads arrangement and duty tables from files written by the tests and checks the resulting
 * values as well as the errors for wrong counts, wrong contents and an unopenable file.
 * ArrangementFile and DutyFile derive valid file texts from the built-in tables without their
 * paper strips, and the tests then damage those texts. A file arrangement holds 864 numbers, so it
 * pairs only with duties that also came from a file.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/NativeString.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using YenoCommonNative::YenoRuntimeException;

namespace {

using TableFiles = TestSupport::TableFileTest;

// The expected text is written in UTF-8 but compared in Shift-JIS, the encoding in which the
// exceptions carry it.
void ExpectError(const std::function<void()>& read, int code, const std::string& function, int line,
                 const std::string& utf8Message)
{
    TestSupport::ExpectFailure<YenoRuntimeException>(
        read, code, function, line, YenoCommonNative::NativeString::UTF8ToSJIS(utf8Message));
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
        // The size is taken after push_back, so each 24th number ends its line. 864 is a multiple
        // of 24, so the text ends with a line break and not with a comma.
        text += std::to_string(value) + (printed.size() % 24 == 0 ? "\n" : ",");
    }
    if (shifted != nullptr) {
        // ShiftIndex works in place, so the text keeps the stored numbers while the caller
        // receives the shifted ones: 163 in the file becomes 235 in the table.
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
        // Strip 12 covers positions 288 to 311. Without it, the first two pages have 456 - 24 =
        // 432 duties, the count that a duty file needs.
        if (i / 24 == 12) continue; // the paper strip
        text += std::to_string(duty[i]) + "\n";
        ++written;
    }
    return text;
}

TEST_F(TableFiles, ModelArrangementFromAFile)
{
    std::vector<int> shifted;
    const Tarvo7DRIMNative::Tarvo7ArrangeTable table(
        Write("arrange.txt", ArrangementFile(&shifted)));
    ASSERT_EQ(table.Values().size(), 864u);
    EXPECT_EQ(table.Values(), shifted);
    EXPECT_EQ(table.Values()[288], 235); // stored 163: head 2, wave 0, dot 1, nozzle 6

    const char* const function = "Tarvo7DRIMNative::Tarvo7ArrangeTable::Tarvo7ArrangeTable";
    const std::string count = ")に含まれているパラメータの個数が正しくありません";
    for (const std::string extra : {"1\n", ""}) {
        std::string text = ArrangementFile();
        // The last number is followed by a line break, so the last comma stands right before it
        // and the erase removes exactly one value. The other round appends a number and has 865.
        if (extra.empty()) text.erase(text.rfind(',')); // 863 values
        const std::wstring path = Write("count.txt", text + extra);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{path}; }, 22, function, 51,
                    "ArrangeTableのファイル(" + PathOf("count.txt") + count);
    }
    // Numbers past the printed kinds name no patch once shifted.
    for (const std::string value : {"217", "2147483647"}) {
        std::string text = ArrangementFile();
        // Replaces only the first number, so the count stays right and the range check alone can
        // fail. 217 is the first number past the end, and 2147483647 is the largest int, to which
        // no shift can be added without overflow.
        text.replace(0, text.find(','), value);
        const std::wstring path = Write("range.txt", text);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{path}; }, 22, function, 0,
                    "ArrangeTableのファイル(" + PathOf("range.txt") + ")の内容が正しくありません");
    }
    // The reader's own failures pass through.
    ExpectError([&] { Tarvo7DRIMNative::Tarvo7ArrangeTable{TestSupport::Wide(PathOf("none"))}; },
                22, "YenoCalibration::ArrangeTable::ReadArrangeTable", 66,
                "ArrangeTableのファイル(" + PathOf("none") + ")のオープンに失敗しました");
}

TEST_F(TableFiles, ModelDutiesFromAFile)
{
    const Tarvo7DRIMNative::Tarvo7ChartDutyTable table(Write("duty.txt", DutyFile(432)));
    ASSERT_EQ(table.Values().size(), 864u);
    EXPECT_EQ(table.Values()[0], 42);
    EXPECT_EQ(table.Values()[288], 255);
    // 432 values in the file fill 864 positions, and the second half starts again with the duty of
    // position 0.
    EXPECT_EQ(table.Values()[432], 42);

    for (const std::size_t count : {431u, 433u}) {
        std::string text = DutyFile(432);
        text += count == 433u ? "42\n" : "";
        // The search starts before the final line break and so finds the end of the line before
        // the last. Erasing after it drops one whole value and leaves 431.
        if (count == 431u) text.erase(text.rfind('\n', text.size() - 2) + 1);
        const std::wstring path = Write("count.txt", text);
        ExpectError([&] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{path}; }, 23,
                    "Tarvo7DRIMNative::Tarvo7ChartDutyTable::Tarvo7ChartDutyTable", 51,
                    "PatchDutyTable(のファイル(" + PathOf("count.txt") +
                        ")に含まれているパラメータの個数が正しくありません");
    }
    // Unreadable content is reported by the base reader with code 24, while a wrong count is
    // reported by the model's own table with code 23.
    ExpectError([&] { Tarvo7DRIMNative::Tarvo7ChartDutyTable{Write("bad.txt", "42,x\n")}; }, 24,
                "YenoCalibration::ChartDutyTable::ReadPatchDuty", 97,
                "PatchDutyTableのファイル(" + PathOf("bad.txt") + ")の内容が正しくありません");
}

TEST_F(TableFiles, ChartInformationFromTwoFileTables)
{
    const Tarvo7DRIMNative::Tarvo7ArrangeTable arrange(Write("arrange.txt", ArrangementFile()));
    const Tarvo7DRIMNative::Tarvo7ChartDutyTable duty(Write("duty.txt", DutyFile(432)));
    const auto chart =
        Tarvo7DRIMNative::Tarvo7ChartInfo::CreatePatchInfo(duty.Values(), arrange.Values());
    ASSERT_EQ(chart.size(), 864u);
    EXPECT_EQ(chart[0].duty, 42);
    // Without the paper strip, position 288 is what position 312 is on the built-in chart: head 2,
    // nozzle 6, duty 255.
    EXPECT_EQ(chart[288].head, 2);
    EXPECT_EQ(chart[288].nozzle, 6);
    EXPECT_EQ(chart[288].duty, 255);
    // One file table with one built-in table does not fit.
    EXPECT_THROW(
        Tarvo7DRIMNative::Tarvo7ChartInfo(Tarvo7DRIMNative::Tarvo7ChartDutyTable(), arrange),
        YenoRuntimeException);
}

} // namespace
