/*
 * Runs the manager's printer operations on a simulated printer and compares the exact bytes sent,
 * and in several tests the pauses asked for. The SimulatedRun fixture supplies the folder, the
 * clock and the manager; what an operation sends ends up in a capture file in that folder.
 * TakeSent reads that file, strips the printer's construction commands and deletes it. It expects
 * exactly one capture file, so an operation's output has to be taken before the next operation
 * starts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "ManagerTestSupport.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using ManagerTest::Bytes;
using ManagerTest::Concat;
using ManagerTest::MediaCheckCommands;
using ManagerTest::Packet;
using YenoCommonNative::YenoRuntimeException;

namespace {

// 1B 40, the text, CR LF.
Bytes CommandLine(const std::string& text)
{
    return Concat({{0x1B, 0x40}, TestSupport::BytesOf(text), {0x0D, 0x0A}});
}

// In the REMOTE1 command 08 00 is a little-endian length: the zero byte that follows plus the
// seven letters make 8.
const Bytes EnterRemote =
    Concat({{0x1B, 0x40},
            {0x1B, 0x40},
            Concat({{0x1B, 0x28, 0x52, 0x08, 0x00, 0x00}, TestSupport::BytesOf("REMOTE1")}),
            {'L', 'D', 0, 0}});
const Bytes LeaveRemote = {'L', 'D', 0, 0, 0x1B, 0x00, 0x00, 0x00, 0x1B, 0x40};
// The local time of the run's clock (14 March 2026, 09:30 UTC) in Tokyo.
const Bytes DateLine = CommandLine("Date:2026/03/14 18:30");

class PrinterOperations : public ManagerTest::SimulatedRun
{
protected:
    Bytes PrintFiles(const std::string& folder) const
    {
        Bytes all;
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_ / folder)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no particular order, so they are sorted before the
        // contents are joined. Byte order is enough here because the generated names are plain
        // ASCII.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) TestSupport::Append(all, Read(folder + "/" + name));
        return all;
    }
};

} // namespace

TEST_F(PrinterOperations, ChartPrintingSendsTheDateLineThenTheChartsFilesInNameOrder)
{
    const std::pair<int, const char*> charts[] = {{0, "resource/prnFile/011_RNX1"},
                                                  {1, "resource/prnFile/012_RNX5"},
                                                  {2, "resource/prnFile/012_RNX5"},
                                                  {-1, "resource/prnFile/012_RNX5"}};
    for (const auto& [chart, folder] : charts) {
        SCOPED_TRACE(chart);
        // The pause list keeps growing over the loop, so its length beforehand marks where this
        // chart's own pauses begin.
        const auto before = time_.Pauses().size();
        manager_.PrintCalibrationChart(chart);
        EXPECT_EQ(TakeSent(), Concat({DateLine, MediaCheckCommands(), PrintFiles(folder)}));
        const auto pauses = time_.Pauses();
        // Ready at once after the acquisition (every 100 ms) and at the end
        // (every 500 ms).
        EXPECT_EQ(std::vector<DWORD>(pauses.begin() + static_cast<long>(before), pauses.end()),
                  (std::vector<DWORD>{100, 500}));
    }
}

TEST_F(PrinterOperations, PrintFilesGoInOrdinalOrderOfTheirNames)
{
    const std::string folder = "resource/prnFile/012_RNX5";
    std::filesystem::remove_all(folder_.Path() / folder);
    // 1 before 2 before B; upper case before lower case; and a name with a
    // character past U+FFFF after one with U+FF5E, as UTF-16 units sort.
    const char* names[] = {"b.prn",
                           "B.PRN",
                           "2.prn",
                           "10.prn",
                           "\xF0\x9F\x98\x80.prn",
                           "\xEF\xBD\x9E.prn",
                           "C1.prn",
                           "C2.prn",
                           "C3.prn",
                           "C4.prn",
                           "C5.prn",
                           "C6.prn",
                           "C7.prn",
                           "C8.prn"};
    // A file contains its own name in angle brackets, so the order of sending can be read straight
    // from the captured bytes.
    for (const char* name : names)
        folder_.Write(folder + "/" + name, std::string("<") + name + ">");
    manager_.PrintCalibrationChart(5);
    std::string expected;
    // Names compare unit by unit, not as numbers, so 10.prn precedes 2.prn. The last two names
    // tell UTF-16 order from byte order: U+1F600 is stored as D83D DE00, and D83D is below FF5E,
    // whereas in UTF-8 its first byte F0 is above EF and the two would swap.
    for (const char* name :
         {"10.prn", "2.prn", "B.PRN", "C1.prn", "C2.prn", "C3.prn", "C4.prn", "C5.prn", "C6.prn",
          "C7.prn", "C8.prn", "b.prn", "\xF0\x9F\x98\x80.prn", "\xEF\xBD\x9E.prn"}) {
        expected += std::string("<") + name + ">";
    }
    EXPECT_EQ(TakeSent(), Concat({DateLine, MediaCheckCommands(), TestSupport::BytesOf(expected)}));
}

TEST_F(PrinterOperations, AChartFolderWithoutExactly14FilesFailsAfterTheDateLine)
{
    const std::string folder = "resource/prnFile/011_RNX1";
    // With 13 print files the added readme.txt brings the folder to 14 entries, so the case would
    // wrongly succeed if that file were counted.
    for (int count : {13, 15, 0}) {
        SCOPED_TRACE(count);
        std::filesystem::remove_all(folder_.Path() / folder);
        Simulation::MakePrintFileFolder(folder_ / folder, count, 10);
        // Files of other kinds do not count.
        folder_.Write(folder + "/readme.txt", "x");
        TestSupport::ExpectFailure<YenoRuntimeException>(
            [&] { manager_.PrintCalibrationChart(0); }, 22,
            "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintCalibrationChart", 154,
            "can not find prn file");
        // The folder is examined after the date line has gone out but before the media check, so
        // none of the media commands appear.
        EXPECT_EQ(TakeSent(), DateLine);
    }
    std::filesystem::remove_all(folder_.Path() / folder);
    EXPECT_THROW(manager_.PrintCalibrationChart(0), YenoRuntimeException);
    EXPECT_EQ(TakeSent(), DateLine);
}

TEST_F(PrinterOperations, APrintFileOf4GiBOrMoreIsRefusedBeforeAnyOfItIsSent)
{
    // Sparse: the low 32 bits of its size tell 3 bytes.
    const std::string folder = "resource/prnFile/011_RNX1";
    const std::string big = folder_ / (folder + "/03.prn");
    // Enlarging one of the existing files keeps the folder at 14, so the count check passes and
    // the size is what stops the run.
    std::filesystem::resize_file(big, (std::uintmax_t{1} << 32) + 3);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { manager_.PrintCalibrationChart(0); }, 22,
        "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::PrintCalibrationChart", 0,
        "can not send prn file of 4 GiB or more: " + big);
    // The files before it went out whole, nothing of it.
    EXPECT_EQ(TakeSent(), Concat({DateLine, MediaCheckCommands(), Read(folder + "/01.prn"),
                                  Read(folder + "/02.prn")}));
}

TEST_F(PrinterOperations, TheSimulatedPrinterAlwaysHasMedia)
{
    EXPECT_TRUE(manager_.IsMediaSetted());
    EXPECT_EQ(TakeSent(), MediaCheckCommands());
}

TEST_F(PrinterOperations, HeadCleaningWaitsTwentySecondsAndUntilReady)
{
    manager_.HeadCleanning(2, {false, true, false, false, true, false});
    // A leading zero is followed by one byte per flag, holding the level where the flag is set:
    // flags 1 and 4 at level 2 put a 2 into data bytes 2 and 5.
    EXPECT_EQ(TakeSent(), Packet(0x7D, 0x40, {0, 0, 2, 0, 0, 2, 0}));
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100, 20000, 500}));

    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] {
            manager_.HeadCleanning(0, {true, true, true, true, true, true});
        },
        3, "CalibrationNativeLib::Tarvo7FACommand::HeadCleanning", 77,
        "Cleanning Level must be CL1 or CL2 or CL3");
    // The printer had already been opened, so there is a capture file, but it holds nothing beyond
    // the construction commands.
    EXPECT_EQ(TakeSent(), Bytes());
    EXPECT_EQ(time_.Pauses().size(), 4u); // only the acquisition's wait
}

TEST_F(PrinterOperations, NozzleCheckRunsInRemoteMode)
{
    manager_.PrintNozzleCheckPattern();
    // The closing 0C goes out after remote mode has been left; the failure test below relies on
    // this, as its stream ends without that byte.
    EXPECT_EQ(
        TakeSent(),
        Concat({MediaCheckCommands(), EnterRemote, {'N', 'C', 2, 0, 0, 0}, LeaveRemote, {0x0C}}));
    EXPECT_EQ(time_.Pauses(), (std::vector<DWORD>{100, 5000, 100, 100}));
}

TEST_F(PrinterOperations, AFailureInsideTheNozzleCheckStillLeavesRemoteMode)
{
    // The pause inside remote mode fails.
    const auto previous = YenoPlatform::SetSleepFunction([](DWORD milliseconds) {
        // The 5000 ms pause falls between the NC command and the leaving of remote mode. Other
        // pauses return at once.
        if (milliseconds == 5000) throw std::runtime_error("interrupted");
    });
    // EXPECT_THROW records a mismatch and carries on, so the previous sleep function is put back
    // on the next line whatever happens here.
    EXPECT_THROW(manager_.PrintNozzleCheckPattern(), std::runtime_error);
    YenoPlatform::SetSleepFunction(previous);
    EXPECT_EQ(TakeSent(),
              Concat({MediaCheckCommands(), EnterRemote, {'N', 'C', 2, 0, 0, 0}, LeaveRemote}));
}

TEST_F(PrinterOperations, AFactoryCommandObjectKeepsItsPrinter)
{
    auto command = manager_.CreateFaCommand();
    // This call goes to the command's own printer, not through the manager, and opens the first
    // capture file.
    command->HeadCleanning(1, {true, false, false, false, false, false});
    // The printer stays open with the command: another one of the same name
    // in the same second numbers a capture file of its own, and the
    // command's next packet still goes to the command's printer.
    EXPECT_TRUE(manager_.IsMediaSetted());
    command->HeadCleanning(1, {true, false, false, false, false, false});
    command.reset();
    std::vector<std::string> numbered;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.Path())) {
        if (entry.path().filename().string().ends_with("-2_ReceiveCommand.bin"))
            numbered.push_back(entry.path().filename().string());
    }
    // The second capture has to be found, checked and deleted by hand, because TakeSent reports a
    // failure when it meets two files.
    ASSERT_EQ(numbered.size(), 1u);
    // Read returns the raw file, so the construction commands that TakeSent would strip are part
    // of the expected bytes.
    EXPECT_EQ(Read(numbered[0]), Concat({construction_, MediaCheckCommands()}));
    std::filesystem::remove(folder_.Path() / numbered[0]);
    const Bytes cleaning = Packet(0x7D, 0x40, {0, 1, 0, 0, 0, 0, 0});
    // Both cleanings are in the first capture, the one before and the one after the media check,
    // which shows that the second printer took over nothing.
    EXPECT_EQ(TakeSent(), Concat({cleaning, cleaning}));
}
