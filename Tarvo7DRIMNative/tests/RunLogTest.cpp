/*
 * Checks the log files of a run: their contents, their names and where they land. Each test works
 * in a temporary current directory with a "log" folder, creates a RunLog from a fixed time and a
 * serial number, writes through it and reads the files back by the name they should have. The name
 * joins the time, the serial number and the kind of file, and RunLogNames has to arrive at the
 * same name without the log object.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "ManagerTestSupport.h"
#include "RunLog.h"
#include "Tarvo7DRIMNative/RunLogNames.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoPlatform/NativePath.h"

using ManagerTest::Lines;
using Tarvo7DRIMNative::RunLog;
using Tarvo7DRIMNative::RunLogNames;
using YenoCommonNative::DateTime;

namespace {

// Month, day, hour, minute and second have one digit each, so a name without leading zeros would
// differ from Time.
const DateTime Stamp(2027, 1, 1, 8, 5, 9);
const std::wstring Time = L"20270101080509";

// A current directory of the test's own with its "log" folder.
class RunLogTest : public ::testing::Test
{
protected:
    std::string LogText(const std::wstring& name) const
    {
        return TestSupport::TemporaryFolder::Read(folder_ /
                                                  ("log/" + YenoPlatform::NativePath(name)));
    }
    std::vector<std::string> LogLines(const std::wstring& name) const
    {
        return Lines(LogText(name));
    }
    std::vector<std::string> LogFolder() const
    {
        return ManagerTest::FolderNames(folder_.Path() / "log");
    }

    TestSupport::TemporaryFolder folder_;
    // Runs for its effect: it needs folder_ above it, and the folder has to exist before a test
    // writes its first log.
    bool made_ = std::filesystem::create_directory(folder_.Path() / "log");
    TestSupport::ScopedCurrentDirectory inFolder_{folder_.Path()};
};

} // namespace

TEST_F(RunLogTest, FilesHoldTheRunInTheirFormats)
{
    const RunLog log(Stamp, L"SN01");
    std::vector<std::uint8_t> fromHID(216), written(216), computed(216), table(144 * 65);
    for (int i = 0; i < 216; ++i) {
        fromHID[i] = static_cast<std::uint8_t>(255 - i);
        written[i] = static_cast<std::uint8_t>(i);
        computed[i] = static_cast<std::uint8_t>(i + 1);
    }
    // 144 records of 65 bytes. As 251 is prime and larger than 144, no two records start with the
    // same value in this sequence, so records in a wrong order differ.
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i % 251);
    // The two ends of the signed range: 0x80 has to appear as -128 and 0x7F as 127.
    table[0] = 0x80;
    table[1] = 0x7F;
    std::vector<std::array<float, 36>> spectrum(2);
    for (int b = 0; b < 36; ++b) spectrum[1][b] = 0.5f + b;
    // These three show six significant digits, with an exponent where the number is very small or
    // large: 1.2345e-05, 1.23457e+06 and 100000.
    spectrum[0][0] = 0.000012345f;
    spectrum[0][1] = 1234567.0f;
    spectrum[0][2] = 100000.0f;

    log.WriteCidFromHID(fromHID);
    log.WriteCid(written, computed);
    log.WriteHeadCorrection(table);
    log.WriteFID(-3, 60);
    log.WritePage(2, {{50.123456f, -0.5f, 2.0f}, {0.0001f, 100.0f, -12.25f}}, spectrum);

    const auto hid = LogLines(Time + L"_SN01_cidFromHID.txt");
    ASSERT_EQ(hid.size(), 216u);
    EXPECT_EQ(hid[0], "255");
    // 255 - 215 = 40.
    EXPECT_EQ(hid[215], "40");

    const auto cid = LogLines(Time + L"_SN01_cid.txt");
    // One heading and 216 pairs.
    ASSERT_EQ(cid.size(), 217u);
    EXPECT_EQ(cid[0], "; inkOverflowCID, originalCID. inkOverflowCID is written.");
    EXPECT_EQ(cid[1], "0,1");
    EXPECT_EQ(cid[216], "215,216");

    const auto head = LogLines(Time + L"_SN01_HeadCorrection.txt");
    ASSERT_EQ(head.size(), 144u);
    std::ostringstream record;
    for (int i = 0; i < 65; ++i) {
        // The first record as text, with its bytes taken as signed and a comma after each number,
        // the last included.
        record << (i == 0   ? -128
                   : i == 1 ? 127
                            : static_cast<int>(static_cast<std::int8_t>(i % 251)))
               << ",";
    }
    EXPECT_EQ(head[0], record.str());
    for (const auto& line : head) EXPECT_EQ(line.back(), ',');

    EXPECT_EQ(LogLines(Time + L"_SN01_FID.txt"), (std::vector<std::string>{"-3", "60"}));
    EXPECT_EQ(LogLines(Time + L"_SN01_Lab2.txt"),
              (std::vector<std::string>{"50.1235,-0.5,2", "0.0001,100,-12.25"}));
    const auto spectra = LogLines(Time + L"_SN01_Spectrum2.txt");
    ASSERT_EQ(spectra.size(), 2u);
    EXPECT_EQ(spectra[0].substr(0, 34), "1.2345e-05,1.23457e+06,100000,0,0,");
    // Band 35 holds 0.5 + 35 = 35.5. Unlike the head correction lines, a spectrum line ends
    // without a comma.
    EXPECT_EQ(spectra[1].substr(spectra[1].size() - 14), "33.5,34.5,35.5");

    // One file for each kind written: two for the CID, one each for head correction and FID, and
    // two for the page.
    EXPECT_EQ(LogFolder().size(), 6u);
}

TEST_F(RunLogTest, SerialNumbersStayInsideTheLogFolder)
{
    struct Case
    {
        std::wstring serial;
        std::wstring inName;
    };
    // Path separators and control characters become underscores; other text, the Japanese letters
    // included, stays. ".." may stay because the time in front makes it part of a longer name. The
    // length of 7 keeps the embedded null character in the string.
    const Case cases[] = {
        {L"", L""},
        {L"AB-12 x", L"AB-12 x"},
        {L"../up", L".._up"},
        {L"..", L".."},
        {L"a\\b/c", L"a_b_c"},
        {std::wstring(L"t\tn\nz\0!", 7) + L"\x7F", L"t_n_z_!_"},
        {L"\x30b7\x30ea\x30a2\x30eb", L"\x30b7\x30ea\x30a2\x30eb"},
    };
    for (const auto& c : cases) {
        const RunLog log(Stamp, c.serial);
        const std::wstring name = Time + L"_" + c.inName + L"_FID.txt";
        EXPECT_EQ(log.FileName(L"FID"), name);
        log.WriteFID(1, 2);
        EXPECT_EQ(LogLines(name).size(), 2u) << YenoPlatform::NativePath(name);
    }
    // Every file landed in the folder itself.
    EXPECT_EQ(LogFolder().size(), std::size(cases));
}

TEST_F(RunLogTest, LongSerialNumbersAreCutAlikeForEveryFileOfTheRun)
{
    // The longest name, "_HeadCorrection.txt", leaves 221 bytes of the
    // file system's 255 to the serial number: 221 ASCII characters, or 73
    // characters of three bytes each.
    const std::pair<std::wstring, std::size_t> cases[] = {
        {std::wstring(221, L'S'), 221},
        {std::wstring(230, L'S'), 221},
        {std::wstring(400, L'S'), 221},
        // Host text of any length is cut at once, not one character a step.
        {std::wstring(1'000'000, L'S'), 221},
        {std::wstring(100, L'\x30b7'), 73},
    };
    for (const auto& [serial, length] : cases) {
        const RunLog log(Stamp, serial);
        const std::wstring kept = serial.substr(0, length);
        const std::wstring longest = log.FileName(L"HeadCorrection");
        EXPECT_EQ(longest, Time + L"_" + kept + L"_HeadCorrection.txt");
        // "Lab0" would leave room for a longer serial number, but the cut follows the longest
        // name, so the files of one run share the same beginning.
        EXPECT_EQ(log.FileName(L"Lab0"), Time + L"_" + kept + L"_Lab0.txt");
        log.WriteHeadCorrection(std::vector<std::uint8_t>(65));
        log.WritePage(0, {{1, 2, 3}}, {});
        // The first four cases give the same names, so a single line also shows that an existing
        // file is replaced and not added to.
        EXPECT_EQ(LogLines(longest).size(), 1u);
        EXPECT_EQ(LogLines(log.FileName(L"Lab0")), std::vector<std::string>{"1,2,3"});
    }
}

TEST_F(RunLogTest, AFileThatCannotBeOpenedIsSkippedAndTheFolderLeft)
{
    const RunLog log(Stamp, L"SN");
    // A folder in the file's place: the open fails.
    std::filesystem::create_directory(folder_.Path() / "log" /
                                      YenoPlatform::NativePath(log.FileName(L"cid")));
    // The current directory belongs to the whole process, so a failed open must not leave it
    // changed.
    const auto before = std::filesystem::current_path();
    EXPECT_NO_THROW(log.WriteCid(std::vector<std::uint8_t>(216), std::vector<std::uint8_t>(216)));
    EXPECT_EQ(std::filesystem::current_path(), before);
    // A file that could not be written does not stop the later ones of the run.
    log.WriteFID(4, 5);
    EXPECT_EQ(LogLines(log.FileName(L"FID")).size(), 2u);
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(RunLogTest, WithoutTheLogFolderFilesGoToTheCurrentDirectory)
{
    // The folder is still empty here, which this call needs to remove it. The current directory is
    // then the only place left for the file.
    std::filesystem::remove(folder_.Path() / "log");
    const RunLog log(Stamp, L"SN");
    log.WriteFID(7, 8);
    EXPECT_EQ(Lines(TestSupport::TemporaryFolder::Read(
                  folder_ / YenoPlatform::NativePath(log.FileName(L"FID")))),
              (std::vector<std::string>{"7", "8"}));
}

// A reader of the logs that knows the run's time and serial number asks for
// the names the writer gave its files, serial numbers that the names change
// or cut included, and finds every file under them.
TEST_F(RunLogTest, TheNamesOfARunFollowFromItsTimeAndSerialNumber)
{
    // One serial number kept as it is, one empty, one with a character replaced and one that is
    // cut.
    const std::wstring serials[] = {L"SN01", L"", L"../up", std::wstring(300, L'S')};
    for (const auto& serial : serials) {
        const RunLog log(Stamp, serial);
        log.WriteFID(1, 2);
        log.WritePage(3, {{1, 2, 3}}, {{}});
        // Built from a time of its own and the uncut serial number, so nothing is taken over from
        // the log object.
        const RunLogNames names(DateTime(2027, 1, 1, 8, 5, 9), serial);
        for (const wchar_t* kind : {L"FID", L"Lab3", L"Spectrum3"}) {
            EXPECT_TRUE(std::filesystem::is_regular_file(
                folder_.Path() / "log" / YenoPlatform::NativePath(names.FileName(kind))))
                << YenoPlatform::NativePath(names.FileName(kind));
        }
    }
    // Three files for each of the four serial numbers, so no two runs share a name.
    EXPECT_EQ(LogFolder().size(), 3 * std::size(serials));
    // Another second names other files.
    EXPECT_EQ(RunLogNames(Stamp.AddSeconds(1), L"SN01").FileName(L"cid"),
              L"20270101080510_SN01_cid.txt");
    EXPECT_EQ(RunLogNames(Stamp, L"SN01").FileName(L"cid"), Time + L"_SN01_cid.txt");
}
