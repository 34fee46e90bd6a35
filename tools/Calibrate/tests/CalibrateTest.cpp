// yeno-calibrate as a user runs it: the offline run in a folder of the
// test's own, checked against what the model and the regulation file give
// for the chart the simulated printer prints, and the ways a run is refused.
// The program runs as a child process with an empty USB tree, so nothing of
// this machine's devices counts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "CaptureFiles.h"
#include "RunTool.h"
#include "TestData/ModelChart.h"
#include "TestSupport/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using CalibrationNativeLib::Tarvo7FACommand;
using CalibrateTest::RunTool;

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
                            p[5] == model[1] && p[6] == model[2] && p[8] == static_cast<std::uint8_t>(~p[7]);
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
            for (int k = 0; k < data[4]; ++k) pending.erase(Address(data) + static_cast<std::uint32_t>(k));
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

std::vector<std::string> Lines(const fs::path& file)
{
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The newest file of `folder` whose name ends in `suffix`.
fs::path Newest(const fs::path& folder, const std::string& suffix)
{
    fs::path newest;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > suffix.size() && name.ends_with(suffix) &&
            (newest.empty() || name > newest.filename().string())) {
            newest = entry.path();
        }
    }
    return newest;
}

// The colour ID and head correction that the model makes of the chart a
// printer with these heads prints, and what the regulation file lets through.
struct Expected
{
    Bytes computed;
    Bytes written;
    Bytes headCorrection;
};

Expected ExpectedFor(const std::map<int, double>& heads, std::pair<int, int> fid, const fs::path& folder)
{
    using namespace Tarvo7CalibrationNativeLib;
    const auto response = ModelTest::BaseResponse([&](const TestData::PatchKind& kind, int) {
        const auto found = heads.find(kind.head);
        return found == heads.end() ? 1.0 : found->second;
    });
    const auto weights = Tarvo7WeightTable().Weight();
    const auto chart = TestData::ChartPrinter(weights, response).Measure();
    const Tarvo7ReflectionRateData::Sheets sheets = {chart.SheetSpectra(0), chart.SheetSpectra(1)};
    auto patches = ModelTest::ChartPatches();
    const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(patches, sheets, weights, fid,
                                                                         Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
    Tarvo7CidCalculator calculator(CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
                                   Tarvo7BaseReflectionRateData().ReflectionRates(), Tarvo7CidCalcRange(),
                                   Tarvo7ToneJumpTable());
    Expected expected;
    expected.computed = calculator.GetCID();
    expected.headCorrection = calculator.GetHeadCorrection();

    // The printer's own CID, as the folder gives it: the block's header, then
    // the values.
    std::ifstream own(folder / "offline/cid_from_hid.txt");
    Bytes block;
    for (int value; own >> value;) block.push_back(static_cast<std::uint8_t>(value));
    EXPECT_EQ(block.size(), 236u);
    block.resize(236);
    const Bytes cidFromHid(block.begin() + 20, block.end());
    const Tarvo7DRIMNative::RegurationResource regulation((folder / "resource/regulation.bin").wstring());
    expected.written = Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation(expected.computed, cidFromHid, regulation);
    return expected;
}

TEST(CalibrateOfflineTest, TheWrittenColourIdIsWhatTheModelAndTheRegulationGiveForTheMeasuredChart)
{
    TestSupport::TemporaryFolder folder;
    const fs::path run = folder.Path() / "run";
    // The instrument misreads the fourth strip of page 1 once.
    const auto outcome = RunTool(folder.Path(), {"--offline", run.string(), "--head", "0=0.9,1=1.05", "--fid",
                                                 "55,60", "--serial", "T-1", "--misread", "1:4"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_NE(outcome.out.find("shortened"), std::string::npos) << "the offline run says that it shortens the pauses";
    EXPECT_TRUE(std::regex_search(outcome.out, std::regex("page 1 .*\n(.*\n){3}"
                                                          "  strip  4 of  7: .*refused by the strip check.*\n"
                                                          "  strip  4 of  7: first pass, second pass, taken\n")))
        << outcome.out;
    EXPECT_NE(outcome.out.find("page 3 (sheet 2, 7 strips"), std::string::npos) << outcome.out;

    const Expected expected = ExpectedFor({{0, 0.9}, {1, 1.05}}, {55, 60}, run);
    ASSERT_NE(expected.written, expected.computed) << "the regulation file limits nothing: the test shows nothing";

    // The capture of the colour ID's writing: the CID block holds the
    // limited CID behind its header, the head-correction block the records,
    // and every written byte was read back afterwards.
    const auto captures = Calibrate::CaptureFilesInOrder(run);
    ASSERT_FALSE(captures.empty());
    const fs::path capture = captures.back();
    const FlashTraffic traffic = DecodeFlashTraffic(TestSupport::TemporaryFolder::Read(capture.string()));
    ASSERT_GT(traffic.writes, 0);
    const Bytes cidBlock = FlashAt(traffic, 0x1400, 236);
    ASSERT_EQ(cidBlock.size(), 236u);
    EXPECT_EQ(std::string(cidBlock.begin(), cidBlock.begin() + 3), "CID");
    EXPECT_EQ(Bytes(cidBlock.begin() + 20, cidBlock.end()), expected.written);
    const std::size_t records = expected.headCorrection.size();
    ASSERT_EQ(records, 144u * 65u);
    // The records end the head-correction block.
    Bytes headBlock;
    for (std::uint32_t a = Tarvo7FACommand::HeadCorrectionAddress; traffic.flash.count(a); ++a) headBlock.push_back(traffic.flash.at(a));
    ASSERT_GE(headBlock.size(), records);
    EXPECT_EQ(std::string(headBlock.begin(), headBlock.begin() + 4), "RCHC");
    EXPECT_EQ(Bytes(headBlock.end() - static_cast<std::ptrdiff_t>(records), headBlock.end()), expected.headCorrection);
    EXPECT_TRUE(traffic.unread.empty()) << traffic.unread.size() << " written bytes were not verified, the first at "
                                        << (traffic.unread.empty() ? 0 : traffic.unread.front());

    // The run's log files, one time stamp, this serial number.
    const fs::path cidLog = Newest(run / "log", "_T-1_cid.txt");
    ASSERT_FALSE(cidLog.empty());
    const std::string stamp = cidLog.filename().string().substr(0, 14);
    for (const char* kind : {"cidFromHID", "cid", "HeadCorrection", "FID", "Lab0", "Lab1", "Lab2", "Lab3", "Spectrum0",
                             "Spectrum1", "Spectrum2", "Spectrum3"}) {
        EXPECT_TRUE(fs::exists(run / "log" / (stamp + "_T-1_" + kind + ".txt"))) << kind;
    }
    const auto cidLines = Lines(cidLog);
    ASSERT_EQ(cidLines.size(), 217u);
    for (std::size_t i = 0; i < 216; ++i) {
        EXPECT_EQ(cidLines[i + 1], std::to_string(expected.written[i]) + "," + std::to_string(expected.computed[i]))
            << "CID byte " << i;
    }
    EXPECT_EQ(Lines(run / "log" / (stamp + "_T-1_FID.txt")), (std::vector<std::string>{"55", "60"}));
    EXPECT_EQ(Lines(run / "log" / (stamp + "_T-1_Lab1.txt")).size(), 168u);
    // The report names the log files and shows the written values.
    EXPECT_NE(outcome.out.find("log files: " + (run / "log").string() + "/" + stamp + "_T-1_{"), std::string::npos)
        << outcome.out;
    EXPECT_NE(outcome.out.find("written:  " + std::to_string(expected.written[0])), std::string::npos) << outcome.out;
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

void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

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
        arguments.push_back(std::regex_replace(argument, std::regex("FOLDER"), folder.Path().string()));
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
        Refusal{"UnknownOption", {"--offline", "FOLDER/x", "--bogus"}, "", 2, "unknown option '--bogus'"},
        Refusal{"HeadWithoutOffline", {"--head", "0=0.9", "--serial", "S"}, "", 2, "describe the simulated printer"},
        Refusal{"BadHead", {"--offline", "FOLDER/x", "--head", "3=1"}, "", 2, "the head must be 0, 1 or 2"},
        Refusal{"StripBeyondItsPage", {"--offline", "FOLDER/x", "--misread", "1:8"}, "", 2, "--misread '1:8': a page"},
        Refusal{"RealRunWithoutSerial", {}, "", 2, "--serial is needed against a real printer"},
        Refusal{"SerialLeavingTheLogFolder", {"--serial", "../S"}, "", 2, "--serial '../S': up to 64 letters"},
        Refusal{"OfflineFolderUnderAFile", {"--offline", "FOLDER/a-file/run"}, "", 1, "can not make the offline folder"},
        Refusal{"NoPrinter",
                {"--serial", "S"},
                "[ACCESS]\r\nPRINTER_ACCESS=1\r\n",
                1,
                "selecting the printer failed: no printer whose product name contains \"Tarvo7\" is connected"},
        Refusal{"NoSettings", {"--serial", "S"}, "", 1, "selecting the printer failed: "}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

// A current folder removed under the program is a failure with its reason,
// not an abort, with and without --offline.
TEST(CalibrateStartTest, AVanishedCurrentFolderEndsWithAMessage)
{
    TestSupport::TemporaryFolder folder;
    const fs::path gone = folder.Path() / "gone";
    const fs::path empty = folder.Path() / "no-devices";
    fs::create_directories(empty);
    const std::pair<const char*, const char*> cases[] = {
        {"--serial S", "can not tell the current folder"},
        {"--offline run", "can not make the offline folder run: "},
    };
    for (const auto& [arguments, expected] : cases) {
        fs::create_directories(gone);
        const std::string command = "cd '" + gone.string() + "' && rmdir '" + gone.string() +
                                    "' && env -u DISPLAY YENO_SYSFS_ROOT='" + empty.string() + "' YENO_DEV_ROOT='" +
                                    empty.string() + "' '" YENO_CALIBRATE_TOOL "' " + arguments + " > '" +
                                    (folder.Path() / "stdout.txt").string() + "' 2> '" +
                                    (folder.Path() / "stderr.txt").string() + "' < /dev/null";
        const int raw = std::system(command.c_str());
        const std::string err = TestSupport::TemporaryFolder::Read((folder.Path() / "stderr.txt").string());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << arguments << ": " << raw << " " << err;
        EXPECT_NE(err.find(expected), std::string::npos) << arguments << ": " << err;
    }
}

} // namespace
