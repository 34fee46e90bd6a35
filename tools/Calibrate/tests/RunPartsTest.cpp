// The run's parts that need no host, in process: the scan's course, the
// instrument's watchdog, the report's sink and the names of a run's logs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "ChartPages.h"
#include "InstrumentWatchdog.h"
#include "ReportSink.h"
#include "RunLogs.h"
#include "StripScan.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCommonNative/DateTime.h"

namespace {

namespace fs = std::filesystem;
using Calibrate::StripScan;
using Kind = StripScan::Step::Kind;
using Reading = StripScan::Reading;
using Steps = StripScan::Steps;
using YenoCommonNative::DateTime;

// A strip taken in its two passes, as the instrument reports it.
Steps TakeStrip(StripScan& scan)
{
    Steps steps;
    for (const auto& more :
         {scan.LedOn(true), scan.LedOff(), scan.LedOn(false),
          scan.Measured(Reading::Whole, Calibrate::PatchesPerStrip), scan.LedOff()})
        steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

TEST(StripScanTest, AStripTakesAPressThenTwoPassesAndThePromptOfTheNext)
{
    StripScan scan;
    EXPECT_EQ(scan.NextPress(), StripScan::Press::Nothing);
    EXPECT_EQ(scan.Start(),
              (Steps{{Kind::StartPage, 0}, {Kind::PromptStrip, 0, 0}, {Kind::Press}}));
    EXPECT_EQ(scan.NextPress(), StripScan::Press::TheStrip);
    EXPECT_EQ(scan.LedOn(true), (Steps{{Kind::FirstPass}, {Kind::Press}}));
    EXPECT_EQ(scan.NextPress(), StripScan::Press::TheFirstPass);
    EXPECT_EQ(scan.LedOff(), Steps{});
    EXPECT_EQ(scan.NextPress(), StripScan::Press::Nothing);
    EXPECT_EQ(scan.LedOn(false), (Steps{{Kind::SecondPass}, {Kind::Press}}));
    EXPECT_EQ(scan.NextPress(), StripScan::Press::TheSecondPass);
    EXPECT_EQ(scan.Measured(Reading::Whole, 24), (Steps{{Kind::Take, 0, 0, 24}}));
    EXPECT_EQ(scan.LedOff(), (Steps{{Kind::PromptStrip, 0, 1}, {Kind::Press}}));
    EXPECT_EQ(scan.Page(), 0);
    EXPECT_EQ(scan.Strip(), 1);
}

// A misread strip is refused, and the same strip is asked for again; a
// first pass that the instrument did not take starts the strip again, a
// second pass so too.
TEST(StripScanTest, ARefusedOrUntakenPassAsksForTheSameStripAgain)
{
    struct Case
    {
        const char* name;
        Reading reading;
        Steps refusal;
    };
    const Case cases[] = {
        {"misread", Reading::WrongPatchCount, {{Kind::WrongPatchCount, 0, 0, 23}}},
        {"strip check", Reading::RefusedByCheck, {{Kind::RefusedByCheck, 0, 0, 23}}},
    };
    for (const auto& c : cases) {
        StripScan scan;
        scan.Start();
        scan.LedOn(true);
        scan.LedOff();
        scan.LedOn(false);
        EXPECT_EQ(scan.Measured(c.reading, 23), c.refusal) << c.name;
        EXPECT_EQ(scan.LedOff(), (Steps{{Kind::PromptStrip, 0, 0}, {Kind::Press}})) << c.name;
        EXPECT_EQ(scan.Strip(), 0) << c.name;
        EXPECT_EQ(scan.NextPress(), StripScan::Press::TheStrip) << c.name;
    }

    StripScan scan;
    scan.Start();
    scan.LedOn(true);
    scan.LedOff();
    // The first pass was not taken: the instrument waits for it again.
    EXPECT_EQ(scan.LedOn(true), (Steps{{Kind::NotTakenAgain}, {Kind::FirstPass}, {Kind::Press}}));
    scan.LedOff();
    scan.LedOn(false);
    // The second pass ended without a measurement.
    EXPECT_EQ(scan.LedOff(), (Steps{{Kind::SecondPassNotTaken}, {Kind::Press}}));
    EXPECT_EQ(scan.NextPress(), StripScan::Press::TheStrip);
    EXPECT_EQ(scan.LedOn(true), (Steps{{Kind::FirstPass}, {Kind::Press}}));
    EXPECT_EQ(scan.Strip(), 0);
}

// Every page is handed over after its last strip and the next begins; the
// last page ends the chart, and the scan goes on until the run stops it.
TEST(StripScanTest, PagesFollowEachOtherAndTheLastEndsTheChart)
{
    StripScan scan;
    scan.Start();
    std::vector<Steps> lastSteps;
    int strips = 0;
    for (int page = 0; page < Calibrate::PageCount; ++page) {
        for (int strip = 0; strip < Calibrate::StripsOfPage[page]; ++strip) {
            ASSERT_EQ(scan.Page(), page);
            ASSERT_EQ(scan.Strip(), strip);
            const Steps steps = TakeStrip(scan);
            ++strips;
            if (strip + 1 == Calibrate::StripsOfPage[page]) lastSteps.push_back(steps);
        }
    }
    EXPECT_EQ(strips, 38);
    const auto ends = [](const Steps& steps, const Steps& tail) {
        return steps.size() >= tail.size() &&
               Steps(steps.end() - static_cast<long>(tail.size()), steps.end()) == tail;
    };
    for (int page = 0; page + 1 < Calibrate::PageCount; ++page) {
        EXPECT_TRUE(ends(lastSteps[static_cast<std::size_t>(page)],
                         {{Kind::Take, page, Calibrate::StripsOfPage[page] - 1, 24},
                          {Kind::HandOverPage, page},
                          {Kind::StartPage, page + 1},
                          {Kind::PromptStrip, page + 1, 0},
                          {Kind::Press}}))
            << "page " << page;
    }
    EXPECT_TRUE(ends(lastSteps.back(), {{Kind::HandOverPage, 3}, {Kind::ChartDone}}));
    // A hand-over that fails leaves the strips the run's to keep.
    EXPECT_TRUE(scan.Scanning());
    scan.Stop();
    EXPECT_FALSE(scan.Scanning());
    EXPECT_EQ(scan.LedOn(true), Steps{});
    EXPECT_EQ(scan.Measured(Reading::Whole, 24), Steps{});
    EXPECT_EQ(scan.LedOff(), Steps{});
    EXPECT_EQ(scan.NextPress(), StripScan::Press::Nothing);
}

TEST(StripScanTest, EventsBeforeTheScanOrAfterItsStopChangeNothing)
{
    StripScan scan;
    EXPECT_EQ(scan.LedOn(true), Steps{});
    EXPECT_EQ(scan.Measured(Reading::Whole, 24), Steps{});
    EXPECT_EQ(scan.LedOff(), Steps{});
    scan.Start();
    scan.LedOn(true);
    scan.Stop();
    EXPECT_EQ(scan.LedOff(), Steps{});
    EXPECT_EQ(scan.Page(), 0);
    EXPECT_EQ(scan.Strip(), 0);
}

TEST(InstrumentWatchdogTest, SilenceWhileWaitingIsReportedAndTheThreadEndsWithTheObject)
{
    std::promise<void> silence;
    std::atomic<int> calls{0};
    {
        Calibrate::InstrumentWatchdog watchdog(
            std::chrono::milliseconds(1), [] { return true; },
            [&] {
                if (calls++ == 0) silence.set_value();
            });
        EXPECT_EQ(silence.get_future().wait_for(std::chrono::seconds(60)),
                  std::future_status::ready);
    }

    // A long wait does not hold the destruction, nor does a run that waits
    // for nothing call.
    const auto start = std::chrono::steady_clock::now();
    {
        Calibrate::InstrumentWatchdog watchdog(
            std::chrono::hours(1), [] { return true; }, [] { ADD_FAILURE() << "no silence yet"; });
        watchdog.Progress();
    }
    {
        Calibrate::InstrumentWatchdog watchdog(
            std::chrono::milliseconds(1), [] { return false; },
            [] { ADD_FAILURE() << "the run waits for nothing"; });
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(1));
}

// A sink that keeps what the run said, as the program's does on its two
// streams.
class RecordingSink : public Calibrate::ReportSink
{
public:
    std::string ProgressLost() override { return {}; }
    std::string progress;
    std::string problems;

protected:
    void WriteProgress(std::string_view text) override { progress += text; }
    void WriteProblem(std::string_view text) override { problems += text; }
};

TEST(ReportSinkTest, AnOpenProgressLineIsEndedOnceBeforeAProblem)
{
    RecordingSink sink;
    sink.EndLine();
    sink.Say("strip %2d of %2d: ", 3, 12);
    sink.EndLine();
    sink.EndLine();
    sink.Complain("yeno-calibrate: %s failed\n", "the scan");
    sink.Say("%s", "");
    sink.EndLine();
    EXPECT_EQ(sink.progress, "strip  3 of 12: \n");
    EXPECT_EQ(sink.problems, "yeno-calibrate: the scan failed\n");
}

// The program asks for the names of the run's logs from the time its
// writing began to the time it ended, not for the newest files of the
// serial number: a log of another run with a later name, from a clock that
// was set back since, is not the run's.
TEST(WrittenRunCidLogTest, TheRunsLogsAreNamedByTheSecondItsWritingBegan)
{
    TestSupport::TemporaryFolder folder;
    const fs::path log = folder.Path() / "log";
    fs::create_directories(log);
    const auto touch = [&](const std::string& name) { folder.Write("log/" + name, "x"); };
    const DateTime begun(2027, 1, 1, 8, 5, 59);
    const DateTime ended(2027, 1, 1, 8, 6, 1);
    touch("20300101000000_SN_cid.txt");
    touch("20270101080558_SN_cid.txt");
    touch("20270101080600_SN2_cid.txt");
    EXPECT_EQ(Calibrate::WrittenRunCidLog(log, "SN", begun, ended), fs::path());

    // The second at which it began, or one that the writing reached.
    for (const char* second : {"20270101080559", "20270101080600", "20270101080601"}) {
        const std::string file = std::string(second) + "_SN_FID.txt";
        touch(file);
        EXPECT_EQ(Calibrate::WrittenRunCidLog(log, "SN", begun, ended),
                  fs::absolute(log) / (std::string(second) + "_SN_cid.txt"))
            << second;
        fs::remove(log / file);
    }
    // The colour ID's own log may be the one missing.
    touch("20270101080600_SN_Spectrum3.txt");
    EXPECT_EQ(Calibrate::WrittenRunCidLog(log, "SN", begun, ended),
              fs::absolute(log) / "20270101080600_SN_cid.txt");
    EXPECT_THROW(Calibrate::WrittenRunCidLog(folder.Path() / "gone", "SN", begun, ended),
                 fs::filesystem_error);
}

} // namespace
