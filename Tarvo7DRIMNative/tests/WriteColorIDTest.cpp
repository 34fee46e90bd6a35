/*
 * Runs the manager's WriteColorID against a simulated printer and checks the flash writes, the
 * read-backs and the log files it leaves. One simulated chart is measured once and shared; the
 * expected bytes are computed from it by calling the calibration library directly, so the
 * manager's result is compared with a second path through the same model. The fixture's Run starts
 * a run, TakeSent hands over the packets sent, and WritesOf turns them into addresses and bytes.
 * The first test covers a whole run, the later ones the ignored input, the refusals and the time
 * stamp.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "ManagerTestSupport.h"
#include "Simulation/ModelChart.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "TestSupport/TableFileTest.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "win32/Time.h"

using ManagerTest::Bytes;
using ManagerTest::Lines;
using Tarvo7DRIMNative::Tarvo7DRIMManagerNative;
using YenoCommonNative::YenoRuntimeException;

namespace {

constexpr std::uint32_t CidAddress = 0x1400;
constexpr std::uint32_t HeadCorrectionAddress = 0x5800;

// A chart printed by heads of which head 0 prints 10 % darker than the
// model's base, as the instrument measures it.
const Simulation::ChartMeasurement& Chart()
{
    // Built on first use and kept for the whole program, so the tests and Expected() work on the
    // same measurement.
    static const Simulation::ChartMeasurement chart =
        Simulation::ChartPrinter(
            Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(),
            ModelTest::BaseResponse(
                [](const Simulation::PatchKind& kind, int) { return kind.head == 0 ? 0.9 : 1.0; }))
            .Measure();
    return chart;
}

// What the model makes of that chart with FID 55 and 60, worked out from the
// test data's own view of the chart.
struct ModelResult
{
    Bytes cid;
    Bytes headCorrection;
};

const ModelResult& Expected()
{
    // The lambda runs once, on the first call. It holds the values before any regulation; a test
    // that clamps must do so on its own copy.
    static const ModelResult result = [] {
        using namespace Tarvo7CalibrationNativeLib;
        auto patches = ModelTest::ChartPatches();
        const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
            patches, {Chart().SheetSpectra(0), Chart().SheetSpectra(1)},
            Tarvo7WeightTable().Weight(), {55, 60},
            Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
        const Tarvo7CidCalculator calculator(
            CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
            Tarvo7BaseReflectionRateData().ReflectionRates(), Tarvo7CidCalcRange(),
            Tarvo7ToneJumpTable());
        return ModelResult{calculator.GetCID(), calculator.GetHeadCorrection()};
    }();
    return result;
}

// Drops the 20 header bytes of the printer's block, which leaves values that line up with those of
// Expected().cid.
Bytes PrinterCid()
{
    const Bytes block = ManagerTest::PrinterCidBlock();
    return Bytes(block.begin() + 20, block.end());
}

class WriteColorID : public ManagerTest::SimulatedRun
{
protected:
    // The serial number becomes part of the log file names, so tests that look for names depend on
    // this default.
    void Run(const std::wstring& serial = L"SN-1")
    {
        manager_.WriteColorID(Chart().lab, Chart().spectrum, serial);
    }
    std::vector<std::string> Log(const std::string& name) const
    {
        return Lines(TestSupport::TemporaryFolder::Read(folder_ / ("log/" + name)));
    }
    // The CID header and head-correction header start: magic, version 1,
    // the run's UTC time.
    static Bytes Stamp(const std::string& magic, const SYSTEMTIME& t)
    {
        // With a four-byte magic the result is 13 bytes long. The year goes low byte first: 2026
        // is 0x07EA and is stored as EA 07.
        Bytes header = TestSupport::BytesOf(magic);
        TestSupport::Append(
            header, {1, 0, static_cast<std::uint8_t>(t.wYear),
                     static_cast<std::uint8_t>(t.wYear >> 8), static_cast<std::uint8_t>(t.wMonth),
                     static_cast<std::uint8_t>(t.wDay), static_cast<std::uint8_t>(t.wHour),
                     static_cast<std::uint8_t>(t.wMinute), static_cast<std::uint8_t>(t.wSecond)});
        return header;
    }
};

} // namespace

TEST_F(WriteColorID, WholeRunAgainstTheSimulatedPrinter)
{
    // The chart first, as the host runs it; the regulation holds the
    // computed values of the first 60 bytes within 130 to 135.
    Simulation::RegulationRequest limits;
    // Has to agree with the std::clamp on the expected bytes further down; change both together.
    limits.all = "clamp:130-135";
    WriteRegulation(limits);
    manager_.PrintCalibrationChart(0);
    // Takes the chart's packets away. The same is done after each preparing call, so that the
    // later TakeSent returns the traffic of Run alone.
    TakeSent();
    EXPECT_TRUE(manager_.IsMediaSetted());
    TakeSent();
    manager_.HeadCleanning(1, {true, true, true, true, true, true});
    TakeSent();

    // Read before the run and used for both headers and the log names, so the test needs a clock
    // that shows the same second here and inside Run.
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    Run();

    Bytes written = Expected().cid;
    // Only the first 60 values are limited: a 140 at index 59 becomes 135, while a 140 at index 60
    // stays.
    for (std::size_t p = 0; p < 60; ++p)
        written[p] = std::clamp<std::uint8_t>(written[p], 130, 135);
    // Guards the test itself: if the limits changed nothing, the checks below could not tell a
    // regulated CID from a plain one.
    ASSERT_NE(written, Expected().cid);

    const Bytes sent = TakeSent();
    const auto writes = ManagerTest::WritesOf(sent);
    // The status byte cleared for the printer's own CID, then the CID
    // block in two pieces, then the head-correction block in 74.
    ASSERT_EQ(writes.addresses.size(), 1u + 2 + 74);
    // Offset 14 of the CID block, just behind the 13 stamped bytes and ahead of the values at
    // offset 20.
    EXPECT_EQ(writes.addresses[0], 0x140Eu);
    EXPECT_EQ(writes.addresses[1], CidAddress);
    EXPECT_EQ(writes.addresses[2], CidAddress + 128);
    EXPECT_EQ(writes.addresses[3], HeadCorrectionAddress);
    // The zero is appended separately because a string literal would end at it; it pads the magic
    // to four bytes.
    EXPECT_EQ(writes.Range(CidAddress, 13), Stamp(std::string("CID") + '\0', utc));
    EXPECT_EQ(writes.Range(CidAddress + 20, 216), written);
    EXPECT_EQ(writes.Range(HeadCorrectionAddress, 13), Stamp("RCHC", utc));
    // The values follow a header of 109 bytes and are 144 records of 65 bytes, 9360 in all.
    EXPECT_EQ(writes.Range(HeadCorrectionAddress + 109, 9360), Expected().headCorrection);
    // Nothing else in flash (the status byte lies inside the CID block).
    EXPECT_EQ(writes.bytes.size(), 236u + 109 + 9360);
    // The printer computes its CID between the status write and the CID write.
    const auto packets = ManagerTest::FactoryPackets(sent);
    // The position of this packet is the starting point for counting reads, so reads sent before
    // it are left out.
    const auto hid = std::find_if(packets.begin(), packets.end(), [](const auto& p) {
        return p.commandClass == 0x7D && p.code == 0x26;
    });
    ASSERT_NE(hid, packets.end());
    // Every block write is read back in blocks of 64 bytes: 4 for the CID
    // block, 148 for the head-correction block.
    const auto readsAt = [&](std::uint32_t from, std::uint32_t to) {
        return std::count_if(hid, packets.end(), [&](const auto& p) {
            if (p.commandClass != 0x7C || p.code != 0x06) return false;
            // The address travels low byte first in three bytes: 00 14 00 gives 0x1400.
            const std::uint32_t address = p.data[0] | (p.data[1] << 8) | (p.data[2] << 16);
            return address >= from && address < to;
        });
    };
    // 236 bytes need three full reads of 64 and one of 44, hence 4 for each of the two passes.
    EXPECT_EQ(readsAt(CidAddress, CidAddress + 236), 4 + 4); // the printer's own CID, then ours
    EXPECT_EQ(readsAt(HeadCorrectionAddress, HeadCorrectionAddress + 109 + 9360), 148);
    EXPECT_EQ(packets.back().code, 0x08); // the head-correction block's closing command

    // The log folder: exactly the run's files, all under its UTC time stamp.
    char stamp[64];
    // Fourteen digits of date and time, then the serial number between underscores; each file kind
    // is appended to this prefix.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d%02d%02d%02d_SN-1_", utc.wYear, utc.wMonth,
                  utc.wDay, utc.wHour, utc.wMinute, utc.wSecond);
    EXPECT_EQ(std::string(stamp, 8), "20260314"); // the UTC date: 09:30 UTC is 18:30 local
    std::vector<std::string> expected;
    for (const char* kind : {"FID", "HeadCorrection", "Lab0", "Lab1", "Lab2", "Lab3", "Spectrum0",
                             "Spectrum1", "Spectrum2", "Spectrum3", "cid", "cidFromHID"}) {
        expected.push_back(std::string(stamp) + kind + ".txt");
    }
    // The comparison with LogFiles() is element by element, so order matters, and capitals sort
    // before small letters.
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(LogFiles(), expected);

    const auto cid = Log(std::string(stamp) + "cid.txt");
    ASSERT_EQ(cid.size(), 217u);
    EXPECT_EQ(cid[0], "; inkOverflowCID, originalCID. inkOverflowCID is written.");
    for (std::size_t i = 0; i < 216; ++i) {
        EXPECT_EQ(cid[i + 1], std::to_string(written[i]) + "," + std::to_string(Expected().cid[i]));
    }
    const auto fromHID = Log(std::string(stamp) + "cidFromHID.txt");
    ASSERT_EQ(fromHID.size(), 216u);
    for (std::size_t i = 0; i < 216; ++i) EXPECT_EQ(fromHID[i], std::to_string(PrinterCid()[i]));

    // The head-correction log holds the bytes written, record by record.
    const auto records = Log(std::string(stamp) + "HeadCorrection.txt");
    ASSERT_EQ(records.size(), 144u);
    for (std::size_t r = 0; r < 144; ++r) {
        std::string line;
        for (std::size_t k = 0; k < 65; ++k) {
            // The log shows the bytes as signed numbers, so 0xFF appears as -1, and a comma
            // follows every value, the last included.
            line +=
                std::to_string(static_cast<std::int8_t>(Expected().headCorrection[65 * r + k])) +
                ",";
        }
        EXPECT_EQ(records[r], line) << r;
    }
    EXPECT_EQ(Log(std::string(stamp) + "FID.txt"), (std::vector<std::string>{"55", "60"}));
    for (int page = 0; page < 4; ++page) {
        const auto lab = Log(std::string(stamp) + "Lab" + std::to_string(page) + ".txt");
        const auto spectrum = Log(std::string(stamp) + "Spectrum" + std::to_string(page) + ".txt");
        ASSERT_EQ(lab.size(), Chart().lab[page].size());
        ASSERT_EQ(spectrum.size(), Chart().spectrum[page].size());
        std::ostringstream first;
        // Default stream formatting gives at most six significant digits; the log has to use the
        // same form to match.
        first << Chart().lab[page][0][0] << "," << Chart().lab[page][0][1] << ","
              << Chart().lab[page][0][2];
        EXPECT_EQ(lab[0], first.str());
        EXPECT_EQ(std::count(spectrum[0].begin(), spectrum[0].end(), ','), 35);
    }
}

// Two runs that differ only in their L*a*b* values must write identical bytes. The headers are
// compared too, so both runs must also carry the same time stamp.
TEST_F(WriteColorID, LabValuesDoNotReachThePrinter)
{
    Run();
    const auto first = ManagerTest::WritesOf(TakeSent());
    auto lab = Chart().lab;
    // Only the values change. The page lengths stay as they were, because a changed length would
    // be refused.
    for (auto& page : lab) {
        for (auto& value : page) value = {1.0f, -2.0f, 3.0f};
    }
    manager_.WriteColorID(lab, Chart().spectrum, L"SN-1");
    EXPECT_EQ(ManagerTest::WritesOf(TakeSent()).bytes, first.bytes);
    // Row-index tables: the computed CID goes to the printer unchanged.
    EXPECT_EQ(first.Range(CidAddress + 20, 216), Expected().cid);
}

// Each case alters the length of one page in the spectra, the L*a*b* values or both, and expects
// the same error with nothing sent and nothing logged.
TEST_F(WriteColorID, PagesOfOtherLengthsAreRefusedBeforeThePrinterIsTouched)
{
    struct Case
    {
        const char* name;
        int page;
        int spectrumRows; // change of the page's length
        int labRows;
    };
    const Case cases[] = {
        {"page 0 one row short", 0, -1, -1},
        {"page 1 one row long", 1, 1, 1},
        {"page 1 without its paper strip", 1, -150, -150},
        {"page 3 empty", 3, -168, -168},
        {"L*a*b* page 2 one row short", 2, 0, -1},
        {"spectrum page 2 one row long", 2, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto lab = Chart().lab;
        auto spectrum = Chart().spectrum;
        // A negative change is converted to unsigned and wraps round to the right size: 168 rows
        // and -1 give 167, 168 and -168 give 0.
        lab[c.page].resize(lab[c.page].size() + c.labRows);
        spectrum[c.page].resize(spectrum[c.page].size() + c.spectrumRows);
        TestSupport::ExpectFailure<YenoRuntimeException>(
            [&] { manager_.WriteColorID(lab, spectrum, L"SN-1"); }, 3,
            "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::WriteColorID", 0, "Internal error.");
        // The call is repeated to get hold of the exception, as the check above is not given a
        // source file to compare.
        try {
            manager_.WriteColorID(lab, spectrum, L"SN-1");
        } catch (const YenoRuntimeException& e) {
            // Like every failure of the manager, it names the manager's source.
            EXPECT_EQ(e.File(), "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative");
        }
        EXPECT_TRUE(CaptureFiles().empty());
        EXPECT_TRUE(LogFiles().empty());
    }
}

// The regulation is looked up only after the printer has been told to compute its own CID, so one
// write has already gone out when the run fails; no CID and no log file may follow.
TEST_F(WriteColorID, AMissingRegulationTableFailsAfterThePrintersOwnCID)
{
    Simulation::RegulationRequest request;
    request.omitted = {Simulation::RegulationImage::MakeKey(0, 9, 3)};
    WriteRegulation(request);
    TestSupport::ExpectFailure<YenoRuntimeException>(
        [&] { Run(); }, 24, "Tarvo7DRIMNative::RegurationResource::RegurationValue", 66,
        "can not find reguration table");
    const auto writes = ManagerTest::WritesOf(TakeSent());
    // Only the status byte before the printer computed its own CID.
    EXPECT_EQ(writes.addresses, std::vector<std::uint32_t>{0x140E});
    EXPECT_TRUE(LogFiles().empty());
}

// The cases share one fixture, so each one spoils the set-up, runs, and has the set-up restored
// before the next.
TEST_F(WriteColorID, RegulationFileProblemsFailBeforeTheCIDIsWritten)
{
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        int code;
    };
    const Case cases[] = {
        {"no reguration_resource in settings.ini",
         [&] { folder_.Write("settings.ini", ManagerTest::Settings(false)); }, 12},
        {"regulation file missing",
         [&] { std::filesystem::remove(folder_.Path() / "resource/regulation.bin"); }, 12},
        {"regulation file of another version",
         [&] {
             auto image = Simulation::MakeRegulationImage({});
             image.version = 2;
             const auto bytes = image.Bytes();
             folder_.Write("resource/regulation.bin", std::string(bytes.begin(), bytes.end()));
         },
         24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        try {
            Run();
            // Records the failure without leaving the loop, so the set-up is still restored and
            // the remaining cases run.
            ADD_FAILURE() << "the run went through";
        } catch (const YenoRuntimeException& e) {
            EXPECT_EQ(e.Code(), c.code) << e.what();
        }
        // This also empties the sent packets, so the next case counts only its own writes.
        EXPECT_EQ(ManagerTest::WritesOf(TakeSent()).addresses, std::vector<std::uint32_t>{0x140E});
        EXPECT_TRUE(LogFiles().empty());
        // Both files are rewritten whichever was spoiled; otherwise a later case could fail for an
        // earlier case's reason.
        folder_.Write("settings.ini", ManagerTest::Settings());
        WriteRegulation({});
    }
}

// A run that read the clock anew for each file would spread its names over several seconds, since
// two further readings already add 1.4 s.
TEST_F(WriteColorID, AllLogFilesOfARunShareOneTimeStampAcrossSeconds)
{
    // Every reading of the clock moves it on by 700 ms.
    time_.StepEachReading(700);
    Run(L"");
    const auto names = LogFiles();
    ASSERT_EQ(names.size(), 12u);
    // Sixteen characters are the 14 digits and two underscores with nothing between them, as in
    // 20260314093000__.
    const std::string stamp = names[0].substr(0, 16);
    EXPECT_EQ(stamp.substr(14), "__"); // an empty serial number
    for (const auto& name : names) EXPECT_EQ(name.substr(0, 16), stamp);
}
