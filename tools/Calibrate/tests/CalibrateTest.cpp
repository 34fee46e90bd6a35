// yeno-calibrate as a user runs it: the offline run in a folder of the
// test's own, checked against what the model and the regulation file give
// for the chart the simulated printer prints, and the ways a run is refused.
// The program runs as a child process with an empty USB tree, so nothing of
// this machine's devices counts.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "CaptureFiles.h"
#include "Measurements.h"
#include "ModelReport/ModelReport.h"
#include "NewestLog.h"
#include "RunLogs.h"
#include "RunTool.h"
#include "RunningTool.h"
#include "Simulation/ModelChart.h"
#include "Simulation/PrintFiles.h"
#include "Simulation/RegulationImage.h"
#include "Simulation/TextLines.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TemporaryFolder.h"
#include "win32/File.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using CalibrateTest::NewestFileEndingIn;
using CalibrateTest::Outcome;
using CalibrateTest::RunningTool;
using CalibrateTest::RunTool;
using CalibrateTest::ToolCommand;
using CalibrationNativeLib::Tarvo7FACommand;
using Simulation::TextLines;

// What the simulated printer was sent: the flash writes in order, and for
// each the number of flash reads that came after it.
struct FlashTraffic
{
    std::map<std::uint32_t, std::uint8_t> flash;
    // Written addresses not read back by a later read.
    std::vector<std::uint32_t> unread;
    int writes = 0;
};

std::uint32_t Address(const std::uint8_t* data)
{
    return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
}

// Walks the factory packets of a capture: ESC, class 7C or 7D, the model's
// bytes at 2, 5 and 6, the length at 3 (from offset 5), code, complement.
FlashTraffic DecodeFlashTraffic(const std::string& capture)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(capture.data());
    const std::size_t size = capture.size();
    const auto& model = Tarvo7FACommand::ModelBytes;
    FlashTraffic traffic;
    std::map<std::uint32_t, bool> pending; // written, not yet read back
    for (std::size_t i = 0; i + 10 <= size;) {
        const std::uint8_t* p = bytes + i;
        const bool packet = p[0] == 0x1B && (p[1] == 0x7C || p[1] == 0x7D) && p[2] == model[0] &&
                            p[5] == model[1] && p[6] == model[2] &&
                            p[8] == static_cast<std::uint8_t>(~p[7]);
        const std::size_t length = 5 + (p[3] | (p[4] << 8));
        if (!packet || length < 10 || i + length > size) {
            ++i;
            continue;
        }
        const std::uint8_t* data = p + 10;
        const std::size_t dataSize = length - 10;
        if (p[1] == 0x7C && p[7] == 0x07 && dataSize >= 13 && dataSize == 13u + data[4]) {
            ++traffic.writes;
            for (int k = 0; k < data[4]; ++k) {
                traffic.flash[Address(data) + static_cast<std::uint32_t>(k)] = data[5 + k];
                pending[Address(data) + static_cast<std::uint32_t>(k)] = true;
            }
        } else if (p[1] == 0x7C && p[7] == 0x06 && dataSize == 5) {
            for (int k = 0; k < data[4]; ++k)
                pending.erase(Address(data) + static_cast<std::uint32_t>(k));
        } else if (p[1] == 0x7C && p[7] == 0x01 && dataSize == 4) {
            pending.erase(Address(data));
        }
        i += length;
    }
    for (const auto& [address, ignored] : pending) traffic.unread.push_back(address);
    return traffic;
}

Bytes FlashAt(const FlashTraffic& traffic, std::uint32_t address, std::size_t size)
{
    Bytes out;
    for (std::size_t k = 0; k < size; ++k) {
        const auto found = traffic.flash.find(address + static_cast<std::uint32_t>(k));
        if (found == traffic.flash.end()) return out;
        out.push_back(found->second);
    }
    return out;
}

// The colour ID and head correction that the model makes of the chart a
// printer with these heads prints, and what the regulation file lets through.
struct Expected
{
    Bytes computed;
    Bytes written;
    Bytes headCorrection;
};

Expected ExpectedFor(const std::map<int, double>& heads, std::pair<int, int> fid,
                     const fs::path& folder)
{
    const auto response = ModelTest::BaseResponse([&](const Simulation::PatchKind& kind, int) {
        const auto found = heads.find(kind.head);
        return found == heads.end() ? 1.0 : found->second;
    });
    const auto chart =
        Simulation::ChartPrinter(Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(), response)
            .Measure();
    auto patches = ModelTest::ChartPatches();
    const auto model =
        ModelReport::Calculate(patches, {chart.SheetSpectra(0), chart.SheetSpectra(1)}, fid);
    Expected expected;
    expected.computed = model.cid;
    expected.headCorrection = model.headCorrection;

    // The printer's own CID, as the folder gives it: the block's header, then
    // the values.
    std::ifstream own(folder / "offline/cid_from_hid.txt");
    Bytes block;
    for (int value; own >> value;) block.push_back(static_cast<std::uint8_t>(value));
    EXPECT_EQ(block.size(), 236u);
    block.resize(236);
    const Bytes cidFromHid(block.begin() + 20, block.end());
    const Tarvo7DRIMNative::RegurationResource regulation(
        (folder / "resource/regulation.bin").wstring());
    expected.written = Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation(
        expected.computed, cidFromHid, regulation);
    return expected;
}

TEST(CalibrateOfflineTest, TheWrittenColourIdIsWhatTheModelAndTheRegulationGiveForTheMeasuredChart)
{
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    // The instrument misreads the fourth strip of page 1 once.
    const auto outcome =
        RunTool(folder.Path(), {"--offline", run.string(), "--head", "0=0.9,1=1.05", "--fid",
                                "55,60", "--serial", "T-1", "--misread", "1:4"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("shortened"), std::string::npos)
        << "the offline run says that it shortens the pauses";
    EXPECT_TRUE(std::regex_search(outcome.out,
                                  std::regex("page 1 .*\n(.*\n){3}"
                                             "  strip  4 of  7: .*refused by the strip check.*\n"
                                             "  strip  4 of  7: first pass, second pass, taken\n")))
        << outcome.out;
    EXPECT_NE(outcome.out.find("page 3 (sheet 2, 7 strips"), std::string::npos) << outcome.out;

    const Expected expected = ExpectedFor({{0, 0.9}, {1, 1.05}}, {55, 60}, run);
    ASSERT_NE(expected.written, expected.computed)
        << "the regulation file limits nothing: the test shows nothing";

    // The capture of the colour ID's writing: the CID block holds the
    // limited CID behind its header, the head-correction block the records,
    // and every written byte was read back afterwards.
    const auto captures = Calibrate::CaptureFilesInOrder(run);
    ASSERT_FALSE(captures.empty());
    const fs::path capture = captures.back();
    const FlashTraffic traffic =
        DecodeFlashTraffic(TestSupport::TemporaryFolder::Read(capture.string()));
    ASSERT_GT(traffic.writes, 0);
    const Bytes cidBlock = FlashAt(traffic, 0x1400, 236);
    ASSERT_EQ(cidBlock.size(), 236u);
    EXPECT_EQ(std::string(cidBlock.begin(), cidBlock.begin() + 3), "CID");
    EXPECT_EQ(Bytes(cidBlock.begin() + 20, cidBlock.end()), expected.written);
    const std::size_t records = expected.headCorrection.size();
    ASSERT_EQ(records, 144u * 65u);
    // The records end the head-correction block.
    Bytes headBlock;
    for (std::uint32_t a = Tarvo7FACommand::HeadCorrectionAddress; traffic.flash.count(a); ++a)
        headBlock.push_back(traffic.flash.at(a));
    ASSERT_GE(headBlock.size(), records);
    EXPECT_EQ(std::string(headBlock.begin(), headBlock.begin() + 4), "RCHC");
    EXPECT_EQ(Bytes(headBlock.end() - static_cast<std::ptrdiff_t>(records), headBlock.end()),
              expected.headCorrection);
    EXPECT_TRUE(traffic.unread.empty())
        << traffic.unread.size() << " written bytes were not verified, the first at "
        << (traffic.unread.empty() ? 0 : traffic.unread.front());

    // The run's log files, one time stamp, this serial number.
    const fs::path cidLog = NewestFileEndingIn(run / "log", "_T-1_cid.txt");
    ASSERT_FALSE(cidLog.empty());
    const std::string stamp = cidLog.filename().string().substr(0, 14);
    for (const char* kind : {"cidFromHID", "cid", "HeadCorrection", "FID", "Lab0", "Lab1", "Lab2",
                             "Lab3", "Spectrum0", "Spectrum1", "Spectrum2", "Spectrum3"}) {
        EXPECT_TRUE(fs::exists(run / "log" / (stamp + "_T-1_" + kind + ".txt"))) << kind;
    }
    const auto cidLines = TextLines(cidLog);
    ASSERT_EQ(cidLines.size(), 217u);
    for (std::size_t i = 0; i < 216; ++i) {
        EXPECT_EQ(cidLines[i + 1],
                  std::to_string(expected.written[i]) + "," + std::to_string(expected.computed[i]))
            << "CID byte " << i;
    }
    EXPECT_EQ(TextLines(run / "log" / (stamp + "_T-1_FID.txt")),
              (std::vector<std::string>{"55", "60"}));
    EXPECT_EQ(TextLines(run / "log" / (stamp + "_T-1_Lab1.txt")).size(), 168u);
    // The report shows the written values with their key, the head
    // correction, and every log file, kept measurement and capture of the
    // run on a line of its own.
    EXPECT_NE(outcome.out.find("written:  " + std::to_string(expected.written[0])),
              std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("128 means the row prints as the model's base"), std::string::npos)
        << outcome.out;
    EXPECT_TRUE(std::regex_search(
        outcome.out,
        std::regex("changed [1-9][0-9]* of them; rows 60-215 are written as computed")))
        << outcome.out;
    EXPECT_TRUE(
        std::regex_search(outcome.out, std::regex("\n  head 0: [0-9]+ records change its tones.*\n"
                                                  "  head 1: [0-9]+ records change its tones")))
        << outcome.out;
    for (const char* kind : {"cidFromHID", "cid", "HeadCorrection", "Lab3", "Spectrum3"}) {
        EXPECT_NE(outcome.out.find(
                      "\n  " + (run / "log" / (stamp + "_T-1_" + kind + ".txt")).string() + "\n"),
                  std::string::npos)
            << kind << "\n"
            << outcome.out;
    }
    // Each capture is named by the operation that made it.
    const std::regex captureLine("\n  (/[^ \n]+_ReceiveCommand\\.bin)  \\(([^)\n]*)\\)");
    std::vector<std::string> namedCaptures;
    std::vector<std::string> operations;
    for (auto it = std::sregex_iterator(outcome.out.begin(), outcome.out.end(), captureLine);
         it != std::sregex_iterator(); ++it) {
        namedCaptures.push_back((*it)[1]);
        operations.push_back((*it)[2]);
    }
    EXPECT_EQ(operations,
              (std::vector<std::string>{"the nozzle check", "chart sheet 1", "chart sheet 2",
                                        "the colour ID and head correction"}))
        << outcome.out;
    ASSERT_FALSE(namedCaptures.empty()) << outcome.out;
    EXPECT_EQ(namedCaptures.back(), fs::absolute(capture).lexically_normal().string());
    for (const auto& named : namedCaptures) EXPECT_TRUE(fs::exists(named)) << named;

    // The measurements kept before the writing are the pages of the logs.
    const std::regex keptLine("\n  (/[^ \n]+_T-1_(Lab|Spectrum)[0-3]\\.txt)");
    int kept = 0;
    for (auto it = std::sregex_iterator(outcome.out.begin(), outcome.out.end(), keptLine);
         it != std::sregex_iterator(); ++it) {
        const fs::path file = std::string((*it)[1]);
        if (file.parent_path() != run) continue;
        ++kept;
        EXPECT_EQ(TestSupport::TemporaryFolder::Read(file.string()),
                  TestSupport::TemporaryFolder::Read(
                      (run / "log" / (stamp + file.filename().string().substr(14))).string()))
            << file;
    }
    EXPECT_EQ(kept, 8) << outcome.out;
}

// The model refuses the chart of a head far lighter than head 2 after all
// 38 strips were scanned: the scan is kept, and the refusal says where the
// model refused, what that means and where the measurements are.
TEST(CalibrateOfflineTest, ARefusedColourIdKeepsTheMeasurementsAndSaysWhy)
{
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    const auto outcome = RunTool(folder.Path(), {"--offline", run.string(), "--head", "0=1.2"});
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    // The cut line ends, and every capture of the run is listed, the
    // failed writing's too.
    EXPECT_TRUE(std::regex_search(outcome.out,
                                  std::regex("\\.\\.\\. \n"
                                             "what the simulated printer received:\n"
                                             "  /[^ \n]+  \\(the nozzle check\\)\n"
                                             "(    \\(.*\\)\n)?"
                                             "  /[^ \n]+  \\(chart sheet 1\\)\n"
                                             "(    \\(.*\\)\n)?"
                                             "  /[^ \n]+  \\(chart sheet 2\\)\n"
                                             "(    \\(.*\\)\n)?"
                                             "  (/[^ \n]+)  \\(the failed writing of the colour "
                                             "ID and head correction\\)\n"
                                             "(    \\(.*\\)\n)?$")))
        << outcome.out;
    EXPECT_EQ(Calibrate::CaptureFilesInOrder(run).size(), 4u);
    std::smatch found;
    ASSERT_TRUE(std::regex_search(
        outcome.err, found,
        std::regex("^yeno-calibrate: writing the colour ID failed: Internal error\\.\n"
                   "  refused by [A-Za-z:]*ModifyTable, line [0-9]+ \\(code 3\\)\n"
                   "  meaning: .*outside what the model corrects.*\n"
                   "  nothing was written to the printer's flash\\.\n"
                   "  the measurements are kept in:\n((    /.*\n){8})$")))
        << outcome.err;
    std::istringstream listed(found[1].str());
    std::size_t lines = 0;
    for (std::string line; std::getline(listed, line);) {
        const fs::path file = line.substr(4);
        EXPECT_EQ(file.parent_path(), run);
        const std::string name = file.filename().string();
        const std::size_t expectedLines = name.find("Lab1") != std::string::npos ||
                                                  name.find("Lab3") != std::string::npos ||
                                                  name.find("Spectrum1") != std::string::npos ||
                                                  name.find("Spectrum3") != std::string::npos
                                              ? 168u
                                              : 288u;
        EXPECT_EQ(TextLines(file).size(), expectedLines) << file;
        lines += TextLines(file).size();
    }
    EXPECT_EQ(lines, 2u * 912u);
    EXPECT_TRUE(fs::is_empty(run / "log"));
    // Nothing reached the printer's flash.
    for (const auto& entry : fs::directory_iterator(run)) {
        if (entry.path().filename().string().find("_ReceiveCommand") == std::string::npos) continue;
        EXPECT_EQ(
            DecodeFlashTraffic(TestSupport::TemporaryFolder::Read(entry.path().string())).writes,
            0);
    }
}

// Runs an offline calibration in `folder`, then runs it again on a disk with
// room for the files of the first run that `counts` names, outside log/,
// and two pages more: the disk is a tmpfs in a mount namespace of the run's
// own, which an unprivileged user can make too, and a tmpfs counts whole
// pages of file data, nothing for folders. The outcome of the second run.
Outcome RunOnADiskThatTakes(const TestSupport::TemporaryFolder& folder,
                            const std::function<bool(const fs::path&)>& counts)
{
    const fs::path probe = folder.Path() / "probe";
    const Outcome first = RunTool(folder.Path(), {"--offline", probe.string()});
    EXPECT_EQ(first.status, 0) << first.out << first.err;
    const auto page = static_cast<std::uintmax_t>(sysconf(_SC_PAGESIZE));
    std::uintmax_t pages = 0;
    for (const auto& entry : fs::recursive_directory_iterator(probe)) {
        if (!entry.is_regular_file() || entry.path().parent_path() == probe / "log" ||
            !counts(entry.path()))
            continue;
        pages += (entry.file_size() + page - 1) / page;
    }
    const fs::path disk = folder.Path() / "disk";
    fs::create_directories(disk);
    const std::string run =
        ToolCommand(disk, {"--offline", (disk / "run").string()}, folder.Path());
    return CalibrateTest::RunInMountNamespace(
        CalibrateTest::MountTmpfs(disk, std::to_string((pages + 2) * page)) + run, folder.Path());
}

bool IsCapture(const fs::path& file)
{
    return file.filename().string().find("_ReceiveCommand") != std::string::npos;
}

// Offline the printer is a capture file in the working folder. When the disk
// fills while the writing goes into it, the report gives the system's reason
// and says that a local file could not be written, not that a printer
// refused. The disk has room for what a whole run keeps before the writing.
TEST(CalibrateOfflineTest, AFullDiskWhileTheCaptureIsWrittenSaysItIsTheCaptureFile)
{
    TestSupport::TemporaryFolder folder;
    int writingCaptures = 0;
    const Outcome outcome = RunOnADiskThatTakes(folder, [&](const fs::path& file) {
        if (IsCapture(file) &&
            DecodeFlashTraffic(TestSupport::TemporaryFolder::Read(file.string())).writes > 0) {
            ++writingCaptures;
            return false;
        }
        return true;
    });
    ASSERT_EQ(writingCaptures, 1);
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_TRUE(std::regex_search(
        outcome.err,
        std::regex("^yeno-calibrate: writing the colour ID failed: Can not write to USB port"
                   "The disk is full\\.\r?\n YenoCommunication::Printer::SendData\\(314\\)\n"
                   "  meaning: offline the printer is a local file: the simulated printer's "
                   "capture file in the\n"
                   "  working folder could not be written, for the system's reason above; no "
                   "printer was changed\\.\n"
                   "  the measurements are kept in:\n")))
        << outcome.err;
}

// Offline, a print that the disk does not take fails the run, and the capture
// it began is named with the others, never left without a word. The disk has
// room for what a run writes before the first chart sheet: the offline
// folder and the nozzle check's capture.
TEST(CalibrateOfflineTest, AFullDiskWhilePrintingNamesTheCaptureThatWasBegun)
{
    TestSupport::TemporaryFolder folder;
    std::vector<fs::path> captures;
    const Outcome outcome = RunOnADiskThatTakes(folder, [&](const fs::path& file) {
        if (captures.empty()) captures = Calibrate::CaptureFilesInOrder(folder.Path() / "probe");
        if (IsCapture(file)) return !captures.empty() && file == captures[0];
        return file.filename().string().find("_OFFLINE_") == std::string::npos;
    });
    ASSERT_EQ(captures.size(), 4u);
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_TRUE(
        std::regex_search(outcome.err, std::regex("^yeno-calibrate: printing chart sheet 1 failed: "
                                                  "Can not write to USB port")))
        << outcome.err;
    EXPECT_TRUE(std::regex_search(
        outcome.out,
        std::regex("what the simulated printer received:\n"
                   "  /[^\n]+_ReceiveCommand\\.bin  \\(the nozzle check\\)\n"
                   "  /[^\n]+_ReceiveCommand\\.bin  \\(what printing chart sheet 1 sent before "
                   "it failed\\)\n")))
        << outcome.out;
}

// Measurements never replace a file: a name of the set that is taken moves
// the whole set to the next name, and the file that stood is untouched.
TEST(CalibrateMeasurementsTest, ATakenNameMovesTheWholeSetOn)
{
    TestSupport::TemporaryFolder folder;
    const TestSupport::ScopedCurrentDirectory inFolder(folder.Path());
    folder.Write("20270101000000_S_Spectrum2.txt", "the user's own\n");
    Calibrate::Measurements measurements;
    measurements.lab[0] = {{50.123456f, -0.5f, 1e-5f}};
    measurements.spectrum[0] = {std::array<float, 36>{0.000012345f, 1.0f}};
    const auto first = Calibrate::SaveMeasurements(measurements, "20270101000000", "S");
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first.front(), "20270101000000-2_S_Lab0.txt");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read("20270101000000_S_Spectrum2.txt"),
              "the user's own\n");
    EXPECT_FALSE(fs::exists("20270101000000_S_Lab0.txt"))
        << "the set that met a taken name is gone whole";
    EXPECT_EQ(TestSupport::TemporaryFolder::Read("20270101000000-2_S_Lab0.txt"),
              "50.1235,-0.5,1e-05\r\n");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read("20270101000000-2_S_Spectrum0.txt").substr(0, 15),
              "1.2345e-05,1,0,");
    EXPECT_EQ(TestSupport::TemporaryFolder::Read("20270101000000-2_S_Lab1.txt"), "");
    // The same second again: the next name.
    EXPECT_EQ(Calibrate::SaveMeasurements(measurements, "20270101000000", "S").front(),
              "20270101000000-3_S_Lab0.txt");
}

// The i1Pro 3 takes a strip in each of its passes; its simulated form
// replays the same chart, so the run writes the same colour ID, and a
// misread strip is refused and taken again as with the i1Pro 2.
TEST(CalibrateOfflineTest, TheI1Pro3WritesTheSameColourId)
{
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    const auto outcome = RunTool(folder.Path(), {"--offline", run.string(), "--instrument",
                                                 "i1pro3", "--head", "0=0.9", "--misread", "0:2"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_NE(outcome.out.find("simulated i1Pro 3"), std::string::npos) << outcome.out;
    EXPECT_TRUE(std::regex_search(outcome.out,
                                  std::regex("  strip  2 of 12: .*refused by the strip check.*\n"
                                             "  strip  2 of 12: first pass, second pass, taken\n")))
        << outcome.out;
    const Expected expected = ExpectedFor({{0, 0.9}}, {0, 0}, run);
    const auto cidLines = TextLines(NewestFileEndingIn(run / "log", "_OFFLINE_cid.txt"));
    ASSERT_EQ(cidLines.size(), 217u);
    for (std::size_t i = 0; i < 216; ++i) {
        EXPECT_EQ(cidLines[i + 1],
                  std::to_string(expected.written[i]) + "," + std::to_string(expected.computed[i]))
            << "CID byte " << i;
    }
}

// The report names the logs of this run, which the run's time and serial
// number name: a log of the same serial number with a later name and a
// newer file time, left by a clock that was set back since, is not taken
// for them.
TEST(CalibrateOfflineTest, TheReportNamesTheLogsOfThisRunNotTheNewestOfItsSerialNumber)
{
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    const auto first = RunTool(folder.Path(), {"--offline", run.string()});
    ASSERT_EQ(first.status, 0) << first.out << first.err;
    const fs::path stale = run / "log" / "29991231235959_OFFLINE_cidFromHID.txt";
    std::ofstream(stale) << "1\r\n";
    fs::last_write_time(stale, fs::file_time_type::clock::now() + std::chrono::hours(1));
    const auto outcome = RunTool(folder.Path(), {"--offline", run.string()});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out.find("29991231235959"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("colour ID: 216 values"), std::string::npos) << outcome.out;
    EXPECT_TRUE(fs::exists(stale));
}

// Runs that must stop before or during their start, with the status and the
// text that says why.
struct Refusal
{
    const char* name;
    std::vector<std::string> arguments;
    std::string settings; // a settings.ini in the working folder, when not empty
    int status;
    const char* expected;
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class CalibrateRefusalTest : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(CalibrateRefusalTest, SaysWhyAndExitsNonZero)
{
    const Refusal& refusal = GetParam();
    TestSupport::TemporaryFolder folder;
    if (!refusal.settings.empty()) folder.Write("settings.ini", refusal.settings);
    folder.Write("a-file", "");
    std::vector<std::string> arguments;
    for (const auto& argument : refusal.arguments) {
        arguments.push_back(
            std::regex_replace(argument, std::regex("FOLDER"), folder.Path().string()));
    }
    const auto outcome = RunTool(folder.Path(), arguments);
    EXPECT_EQ(outcome.status, refusal.status) << outcome.out << outcome.err;
    const std::string text = outcome.out + outcome.err;
    EXPECT_TRUE(std::regex_search(text, std::regex(refusal.expected))) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrateRefusalTest,
    ::testing::Values(
        Refusal{"Help", {"--help"}, "", 0, "--offline DIR +makes DIR"},
        Refusal{"HelpNamesEveryExitStatus",
                {"--help"},
                "",
                0,
                "Exit status: 0 calibrated, 1 the run failed(.|\n)* 3 calibrated,\nbut the "
                "records(.|\n)*, 130 stopped by Ctrl-C, 143 by\nSIGTERM, 129 by SIGHUP\\.\n"},
        Refusal{"UnknownOption",
                {"--offline", "FOLDER/x", "--bogus"},
                "",
                2,
                "unknown option '--bogus'"},
        Refusal{"HeadWithoutOffline",
                {"--head", "0=0.9", "--serial", "S"},
                "",
                2,
                "describe the simulated printer"},
        Refusal{"BadHead",
                {"--offline", "FOLDER/x", "--head", "3=1"},
                "",
                2,
                "the head must be 0, 1 or 2"},
        Refusal{"UnknownInstrument",
                {"--offline", "FOLDER/x", "--instrument", "i1pro4"},
                "",
                2,
                "--instrument 'i1pro4': i1pro2 or i1pro3"},
        Refusal{"StripBeyondItsPage",
                {"--offline", "FOLDER/x", "--misread", "1:8"},
                "",
                2,
                "--misread '1:8': a page"},
        Refusal{"RealRunWithoutSerial",
                {},
                "",
                2,
                "--serial is needed against a real printer.*\n.*for a first try without printer "
                "and instrument: yeno-calibrate --offline /tmp/yeno-run"},
        Refusal{"OfflineFolderLikeAnOption",
                {"--offline", "--version"},
                "",
                2,
                "^yeno-calibrate: --offline '--version': a folder whose name begins with '-' reads "
                "as an option; write ./--version if that folder is meant\n"},
        Refusal{"SerialLeavingTheLogFolder",
                {"--serial", "../S"},
                "",
                2,
                "--serial '../S': up to 64 letters"},
        Refusal{"OfflineFolderUnderAFile",
                {"--offline", "FOLDER/a-file/run"},
                "",
                1,
                "can not make the offline folder"},
        Refusal{"Version", {"--version"}, "", 0, "^yeno-calibrate [0-9]+\\.[0-9]+\\.[0-9]+\n$"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A working folder as the printer's own: settings.ini for the printer on USB,
// the regulation file, both print-file folders and the fake vendor library
// of each instrument kind. Each case spoils one thing; the run must name it
// and print nothing.
struct Spoiled
{
    const char* name;
    std::function<void(const fs::path& folder)> spoil;
    std::vector<std::string> arguments;
    const char* expected;
    bool needsPermissions = false;
};

void PrintTo(const Spoiled& spoiled, std::ostream* out)
{
    *out << spoiled.name;
}

const char* const RealSettings =
    "[ACCESS]\r\nPRINTER_ACCESS=1\r\n[FILES]\r\nreguration_resource=resource/regulation.bin\r\n";

std::string RegulationBytes(std::size_t skippedKey = static_cast<std::size_t>(-1))
{
    Simulation::RegulationImage image;
    const std::size_t table = image.AddTable(Simulation::RegulationImage::RowIndexTable());
    const auto keys = Simulation::RegulationImage::CidKeys();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (k != skippedKey) image.AddEntry(keys[k], table);
    }
    const auto bytes = image.Bytes();
    return std::string(bytes.begin(), bytes.end());
}

void WriteFile(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

void MakePrinterFolder(const fs::path& folder)
{
    WriteFile(folder / "settings.ini", RealSettings);
    WriteFile(folder / "resource/regulation.bin", RegulationBytes());
    Simulation::MakePrintFileFolder((folder / "resource/prnFile/011_RNX1").string());
    Simulation::MakePrintFileFolder((folder / "resource/prnFile/012_RNX5").string());
    fs::create_directories(folder / "resource/Pro2SDK");
    fs::create_directories(folder / "resource/Pro3SDK");
    fs::create_symlink(fs::path(FAKE_SDK_DIRECTORY) / "FakeI1Pro.so",
                       folder / "resource/Pro2SDK/i1Pro.so");
    fs::create_symlink(fs::path(FAKE_SDK_DIRECTORY) / "FakeI1Pro3.so",
                       folder / "resource/Pro3SDK/i1Pro3.so");
}

class CalibratePreflightTest : public ::testing::TestWithParam<Spoiled>
{
};

TEST(CalibratePreflightTest, APrinterFolderInOrderGoesOnToSelectThePrinter)
{
    TestSupport::TemporaryFolder folder;
    MakePrinterFolder(folder.Path());
    for (const char* instrument : {"i1pro2", "i1pro3"}) {
        const auto outcome = RunTool(folder.Path(), {"--serial", "S", "--instrument", instrument});
        EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
        EXPECT_NE(outcome.out.find("checked before printing"), std::string::npos) << outcome.out;
        EXPECT_NE(outcome.err.find("selecting the printer failed: no printer whose product name "
                                   "contains \"Tarvo7\" is "
                                   "connected"),
                  std::string::npos)
            << outcome.err;
    }
}

TEST_P(CalibratePreflightTest, NamesTheProblemAndPrintsNothing)
{
    const Spoiled& spoiled = GetParam();
    // Root writes into a folder without write permission: when the tests run
    // as root, an unprivileged user runs the program in a folder of its own.
    TestSupport::TemporaryFolder folder;
    MakePrinterFolder(folder.Path());
    spoiled.spoil(folder.Path());
    if (spoiled.needsPermissions) CalibrateTest::GiveToUnprivilegedUser(folder.Path());
    std::vector<std::string> arguments = {"--serial", "S"};
    arguments.insert(arguments.end(), spoiled.arguments.begin(), spoiled.arguments.end());
    const auto outcome = spoiled.needsPermissions
                             ? CalibrateTest::RunToolUnprivileged(folder.Path(), arguments)
                             : RunTool(folder.Path(), arguments);
    if (spoiled.needsPermissions) fs::permissions(folder.Path() / "log", fs::perms::owner_all);
    EXPECT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_TRUE(std::regex_search(
        outcome.err, std::regex("^yeno-calibrate: the run can not start; nothing was printed:\n")))
        << outcome.err;
    EXPECT_TRUE(std::regex_search(outcome.err, std::regex(std::string("\n  ") + spoiled.expected)))
        << outcome.err;
    EXPECT_EQ(outcome.out.find("printing"), std::string::npos) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibratePreflightTest,
    ::testing::Values(
        Spoiled{"NoSettings",
                [](const fs::path& f) { fs::remove(f / "settings.ini"); },
                {},
                "settings.ini: there is no such file in this folder"},
        Spoiled{"EmptySettings",
                [](const fs::path& f) { WriteFile(f / "settings.ini", ""); },
                {},
                "settings.ini: the file holds no section"},
        Spoiled{"NoAccessKey",
                [](const fs::path& f) {
                    WriteFile(f / "settings.ini",
                              "[FILES]\r\nreguration_resource=resource/regulation.bin\r\n");
                },
                {},
                "settings.ini: \\[ACCESS\\] PRINTER_ACCESS is missing: 1 for the printer on USB"},
        Spoiled{"AccessNotANumber",
                [](const fs::path& f) {
                    WriteFile(f / "settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=yes\r\n");
                },
                {},
                "settings.ini: \\[ACCESS\\] PRINTER_ACCESS is not a whole number"},
        Spoiled{"NoRegulationKey",
                [](const fs::path& f) {
                    WriteFile(f / "settings.ini", "[ACCESS]\r\nPRINTER_ACCESS=1\r\n");
                },
                {},
                "settings.ini: \\[FILES\\] reguration_resource is missing: the path of the "
                "regulation file"},
        Spoiled{"SimulatedPrinterWithoutItsName",
                [](const fs::path& f) {
                    WriteFile(
                        f / "settings.ini",
                        "[ACCESS]\r\nPRINTER_ACCESS=0\r\n[FID]\r\nF1M=0\r\nF2M=0\r\n[FILES]\r\n"
                        "reguration_resource=resource/regulation.bin\r\n");
                },
                {},
                "settings.ini: \\[OFFLINE\\] PRODUCT_NAME is missing: the simulated printer's"},
        Spoiled{"SimulatedPrinterNotAmongThePrinters",
                [](const fs::path& f) {
                    WriteFile(
                        f / "settings.ini",
                        "[ACCESS]\r\nPRINTER_ACCESS=0\r\n[FID]\r\nF1M=0\r\nF2M=x\r\n[FILES]\r\n"
                        "reguration_resource=resource/regulation.bin\r\n[OFFLINE]\r\n"
                        "PRODUCT_NAME=Other\r\n");
                },
                {},
                "settings.ini: \\[OFFLINE\\] PRODUCT_NAME \"Other\" contains none of the "
                "--printer fragments \"Tarvo7\"(.|\n)*\\[FID\\] F2M is not a whole number"},
        Spoiled{"NoRegulationFile",
                [](const fs::path& f) { fs::remove(f / "resource/regulation.bin"); },
                {},
                "resource/regulation.bin \\(settings.ini \\[FILES\\] reguration_resource\\): .+"},
        Spoiled{"MalformedRegulationFile",
                [](const fs::path& f) { WriteFile(f / "resource/regulation.bin", "CIRX"); },
                {},
                "resource/regulation.bin \\(.*\\): reguration resource file format is incorrect"},
        Spoiled{"RegulationFileWithoutATable",
                [](const fs::path& f) {
                    WriteFile(f / "resource/regulation.bin", RegulationBytes(35));
                },
                {},
                "resource/regulation.bin \\(.*\\): can not find reguration table"},
        Spoiled{
            "ThirteenPrintFiles",
            [](const fs::path& f) { fs::remove(f / "resource/prnFile/012_RNX5/14.prn"); },
            {},
            "resource/prnFile/012_RNX5: holds 13 print files \\(\\*.prn\\); the chart takes 14"},
        Spoiled{"NoPrintFolder",
                [](const fs::path& f) { fs::remove_all(f / "resource/prnFile/011_RNX1"); },
                {},
                "resource/prnFile/011_RNX1: there is no such folder"},
        Spoiled{"ReadOnlyPrintFile",
                [](const fs::path& f) {
                    SetFileAttributesW((f / "resource/prnFile/011_RNX1/03.prn").wstring().c_str(),
                                       FILE_ATTRIBUTE_READONLY);
                },
                {},
                "[^\\n]*/resource/prnFile/011_RNX1/03.prn: can not be opened for printing: Access "
                "was refused\\. "},
        Spoiled{"NoVendorLibrary",
                [](const fs::path& f) { fs::remove(f / "resource/Pro2SDK/i1Pro.so"); },
                {},
                "resource/Pro2SDK/i1Pro.so: the instrument's library can not be loaded: "},
        Spoiled{"VendorLibraryLackingAFunction",
                [](const fs::path& f) {
                    fs::remove(f / "resource/Pro2SDK/i1Pro.so");
                    fs::create_symlink(fs::path(FAKE_SDK_DIRECTORY) / "FakeI1Pro_no_GetSpectrum.so",
                                       f / "resource/Pro2SDK/i1Pro.so");
                },
                {},
                "resource/Pro2SDK/i1Pro.so: the instrument's library lacks I1_GetSpectrum\n"},
        Spoiled{"TheOtherKindsLibrary",
                [](const fs::path& f) {
                    fs::remove(f / "resource/Pro3SDK/i1Pro3.so");
                    fs::create_symlink(fs::path(FAKE_SDK_DIRECTORY) / "FakeI1Pro.so",
                                       f / "resource/Pro3SDK/i1Pro3.so");
                },
                {"--instrument", "i1pro3"},
                "resource/Pro3SDK/i1Pro3.so: the instrument's library lacks I1PRO3_GetOption, "
                "I1PRO3_SetOption, "},
        Spoiled{"LogIsAFile",
                [](const fs::path& f) { WriteFile(f / "log", ""); },
                {},
                "log: is a file, not a folder"},
        Spoiled{"ReadOnlyLog",
                [](const fs::path& f) {
                    fs::create_directories(f / "log");
                    fs::permissions(f / "log", fs::perms::owner_read | fs::perms::owner_exec);
                },
                {},
                "log/: takes no new file",
                true}),
    [](const ::testing::TestParamInfo<Spoiled>& info) { return std::string(info.param.name); });

// Ctrl-C, SIGTERM or SIGHUP at a point of the run: the line under way ends,
// the message says which step was interrupted and what the printer got, the
// strips taken are kept and each file says which it holds, a colour ID's
// writing that has begun is let finish, and the exit status is the signal's,
// 128 and its number.
struct Interruption
{
    const char* name;
    const char* after; // the output at which the signal is sent
    const char* expected;
    int signal = SIGINT;
    // The reader of the output goes first, as with a closed terminal.
    bool closeOutput = false;
    // The colour ID's writing has begun.
    bool writing = false;
};

void PrintTo(const Interruption& interruption, std::ostream* out)
{
    *out << interruption.name;
}

class CalibrateInterruptTest : public ::testing::TestWithParam<Interruption>
{
};

// The strips that a kept file's line says it holds: "(page 1: strips 1 to
// 3 of 7)" 3, "(page 0: all 12 strips)" 12, "(page 2: none of ...)" 0.
int StripsNamed(const std::string& note)
{
    std::smatch found;
    if (std::regex_search(note, found, std::regex("^  \\(page [0-3]: all ([0-9]+) strips\\)$")))
        return std::stoi(found[1]);
    if (std::regex_search(note, found, std::regex("^  \\(page [0-3]: strips 1 to ([0-9]+) of")))
        return std::stoi(found[1]);
    if (std::regex_search(note, std::regex("^  \\(page [0-3]: strip 1 of"))) return 1;
    if (std::regex_search(note,
                          std::regex("^  \\(page [0-3]: none of its [0-9]+ strips; empty\\)$")))
        return 0;
    return -1;
}

TEST_P(CalibrateInterruptTest, SaysWhereItStoppedAndExitsWithTheSignalsStatus)
{
    const Interruption& interruption = GetParam();
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    RunningTool tool(folder.Path(), {"--offline", run.string()});
    ASSERT_TRUE(tool.ReadUntil(interruption.after));
    if (interruption.closeOutput) tool.CloseOutput();
    tool.Interrupt(interruption.signal);
    const Outcome outcome = tool.Finish();
    EXPECT_EQ(outcome.status, 128 + interruption.signal) << outcome.out << outcome.err;
    if (!interruption.closeOutput) {
        EXPECT_TRUE(outcome.out.ends_with("\n")) << outcome.out;
    }
    EXPECT_TRUE(std::regex_search(outcome.err, std::regex(interruption.expected))) << outcome.err;
    if (interruption.writing) {
        // The capture of the writing holds it whole: every byte written to
        // the flash was read back, the head-correction table included.
        const auto captures = Calibrate::CaptureFilesInOrder(run);
        ASSERT_FALSE(captures.empty());
        const FlashTraffic traffic =
            DecodeFlashTraffic(TestSupport::TemporaryFolder::Read(captures.back().string()));
        EXPECT_GT(traffic.writes, 0);
        EXPECT_TRUE(traffic.unread.empty()) << traffic.unread.size() << " bytes not verified";
        EXPECT_EQ(FlashAt(traffic, Tarvo7FACommand::HeadCorrectionAddress, 4).size(), 4u);
        EXPECT_FALSE(NewestFileEndingIn(run / "log", "_OFFLINE_HeadCorrection.txt").empty());
        return;
    }
    EXPECT_TRUE(!fs::exists(run / "log") || fs::is_empty(run / "log"));
    EXPECT_FALSE(fs::exists(run / "yeno-calibrate.lock"));
    // Strips taken before the stop are kept and named, each file with the
    // page and the strips it holds.
    const std::regex keptLine("\n    (/[^\n]+_OFFLINE_(Lab|Spectrum)([0-3])\\.txt)([^\n]*)");
    int listed = 0;
    for (auto it = std::sregex_iterator(outcome.err.begin(), outcome.err.end(), keptLine);
         it != std::sregex_iterator(); ++it) {
        ++listed;
        const std::string file = (*it)[1];
        const int strips = StripsNamed((*it)[4]);
        ASSERT_GE(strips, 0) << (*it)[0];
        EXPECT_NE((*it)[4].str().find("(page " + (*it)[3].str() + ":"), std::string::npos)
            << (*it)[0];
        EXPECT_EQ(TextLines(file).size(), static_cast<std::size_t>(24 * strips)) << (*it)[0];
    }
    if (std::string(interruption.after).starts_with("page 1")) {
        EXPECT_EQ(listed, 8) << "page 0 was taken whole\n" << outcome.err;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalibrateInterruptTest,
    ::testing::Values(Interruption{"WhilePrinting", "nozzle check: printing... ",
                                   "^yeno-calibrate: interrupted (during|after) (the nozzle "
                                   "check|printing chart sheet [12]); nothing was "
                                   "written to the printer's flash; printed: the nozzle check(, "
                                   "chart sheet 1)?(, chart sheet 2)?\\.\n"},
                      Interruption{"WhileScanning", "page 1 (sheet 1",
                                   "^yeno-calibrate: interrupted during the scan \\(page [0-3], "
                                   "strip [0-9]+\\); nothing was written "
                                   "to the printer's flash; printed: the nozzle check, chart sheet "
                                   "1, chart sheet 2\\.\n"},
                      Interruption{"TerminatedWhileScanning", "page 1 (sheet 1",
                                   "^yeno-calibrate: interrupted by SIGTERM during the scan "
                                   "\\(page [1-3], strip [0-9]+\\); nothing was written to the "
                                   "printer's flash; printed: the nozzle check, chart sheet 1, "
                                   "chart sheet 2\\.\n  the measurements are kept in:\n",
                                   SIGTERM},
                      Interruption{"HungUpWhileScanning", "page 1 (sheet 1",
                                   "^yeno-calibrate: interrupted by SIGHUP during the scan "
                                   "\\(page [1-3], strip [0-9]+\\); nothing was written to the "
                                   "printer's flash; (.|\n)*\n"
                                   "yeno-calibrate: standard output did not take the run's "
                                   "report \\(Broken pipe\\)\n$",
                                   SIGHUP, true},
                      Interruption{"TerminatedWhileWriting", "colour ID: computing and writing",
                                   "^yeno-calibrate: interrupted by SIGTERM (during writing the "
                                   "colour ID; the writing was let finish: the colour ID and the "
                                   "head correction were written to the printer and verified|"
                                   "after the run's report; the colour ID and the head correction "
                                   "were written to the printer and verified)\\.\n",
                                   SIGTERM, false, true}),
    [](const ::testing::TestParamInfo<Interruption>& info) {
        return std::string(info.param.name);
    });

// A current folder removed under the program is a failure with its reason,
// not an abort, with and without --offline.
TEST(CalibrateStartTest, AVanishedCurrentFolderEndsWithAMessage)
{
    TestSupport::TemporaryFolder folder;
    const fs::path gone = folder.Path() / "gone";
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--serial", "S"}, "can not tell the current folder"},
        {{"--offline", "run"}, "can not make the offline folder run: "},
    };
    for (const auto& [arguments, expected] : cases) {
        fs::create_directories(gone);
        const Outcome outcome = CalibrateTest::RunCommand(
            "cd '" + gone.string() + "' && rmdir '" + gone.string() + "' && " +
                CalibrateTest::ProgramCommand(arguments, folder.Path()),
            folder.Path());
        const std::string shown = ::testing::PrintToString(arguments);
        EXPECT_EQ(outcome.status, 1) << shown << ": " << outcome.err;
        EXPECT_NE(outcome.err.find(expected), std::string::npos) << shown << ": " << outcome.err;
    }
}

} // namespace
