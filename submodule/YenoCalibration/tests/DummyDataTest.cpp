#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "SimulatedDevices.h"
#include "TestSupport/ProcessScopes.h"
#include "TestSupport/TableFileTest.h"
#include "TestSupport/TemporaryFolder.h"
#include "YenoCalibration/DummyData.h"
#include "YenoCommonNative/YenoRuntimeException.h"

using YenoCalibration::FormatDummyDataName;
using YenoCalibration::I1_Device_;
using YenoCalibration::I1PRO3_Device_;
using YenoCalibration::ParseDummyDataLine;
using YenoCommonNative::YenoRuntimeException;

namespace {

TEST(ParseDummyDataLine, SplitsTrimsAndReadsEveryField)
{
    struct Case
    {
        std::string line;
        bool ok;
        std::vector<float> values;
    };
    const Case cases[] = {
        {"1.5, 2 ,3", true, {1.5f, 2.0f, 3.0f}},
        {"\t-0.25\t,+4,1e2", true, {-0.25f, 4.0f, 100.0f}},
        {"0x1F,0X0a, 0x0", true, {31.0f, 10.0f, 0.0f}},
        {"7", true, {7.0f}},
        {"1,2,3,", false, {}},
        {"1,,3", false, {}},
        {"1, \t ,3", false, {}},
        {"1,2a,3", false, {}},
        {"1,0x,3", false, {}},
        {"0x1G", false, {}},
        {"1;2;3", false, {}},
        {"1,2,3 ,", false, {}},
        {"1.5.5", false, {}},
        {"nan,inf,1", false, {}},
        // One sign at most.
        {"+-5", false, {}},
        {"1,+-0.5,3", false, {}},
        {"-+5", false, {}},
        {"++5", false, {}},
        {"1e999", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        std::vector<float> values;
        EXPECT_EQ(ParseDummyDataLine(c.line, values), c.ok) << c.line;
        if (c.ok) {
            EXPECT_EQ(values, c.values) << c.line;
        }
    }
}

TEST(FormatDummyDataName, OnlyOneIntegerConversionReachesTheFormatter)
{
    struct Case
    {
        std::wstring pattern;
        bool ok;
        std::wstring name; // for chart 7
    };
    const Case cases[] = {
        {L"offline/lab_%d.txt", true, L"offline/lab_7.txt"},
        {L"lab_%03i.txt", true, L"lab_007.txt"},
        {L"lab_%-3d|%%", true, L"lab_7  |%"},
        {L"lab_%+d", true, L"lab_+7"},
        {L"same.txt", true, L"same.txt"},
        {L"lab_%s.txt", false, {}},
        {L"lab_%n", false, {}},
        {L"%d_%d", false, {}},
        {L"%ld", false, {}},
        {L"%x", false, {}},
        {L"%.2d", false, {}},
        {L"%*d", false, {}},
        {L"lab_%", false, {}},
        {L"%300d", false, {}},
        {std::wstring(259, L'a'), true, std::wstring(259, L'a')},
        {std::wstring(260, L'a'), false, {}},
        {std::wstring(258, L'a') + L"%d", true, std::wstring(258, L'a') + L"7"},
        {std::wstring(258, L'a') + L"%02d", false, {}},
    };
    for (const Case& c : cases) {
        std::wstring name = L"unchanged";
        EXPECT_EQ(FormatDummyDataName(c.pattern, 7, name), c.ok) << c.pattern.size();
        EXPECT_EQ(name, c.ok ? c.name : L"unchanged") << c.pattern.size();
    }
}

std::string Lines(int count, int values, double first)
{
    std::string text;
    for (int line = 0; line < count; ++line) {
        for (int v = 0; v < values; ++v) {
            if (v > 0) text += ",";
            text += std::to_string(first + line);
        }
        text += "\r\n";
    }
    return text;
}

// settings.ini and the data files in a folder of the test's own, which is
// the current directory while the test runs.
class ReadDummyData : public ::testing::Test
{
protected:
    void Settings(int charts, const std::string& lab = "lab_%d.txt",
                  const std::string& spectrum = "spec_%d.txt")
    {
        folder_.Write("settings.ini", "[offline]\r\nchartNum=" + std::to_string(charts) +
                                          "\r\nlab=" + lab + "\r\nspectrum=" + spectrum + "\r\n");
    }

    TestSupport::TemporaryFolder folder_;
    TestSupport::ScopedCurrentDirectory current_{folder_.Path()};
};

TEST_F(ReadDummyData, RecordsOfEveryChartInOrderWithBlankLinesSkipped)
{
    Settings(2);
    folder_.Write("lab_0.txt", "\r\n" + Lines(12, 3, 0) + " \t\r\n" + Lines(12, 3, 12) + "\n");
    folder_.Write("spec_0.txt", Lines(24, 36, 100));
    folder_.Write("lab_1.txt", Lines(24, 3, 1000));
    folder_.Write("spec_1.txt", "\t\n" + Lines(24, 36, 2000));
    I1_Device_ device;
    device.ReadDummyData();
    EXPECT_EQ(device.QueuedRecords(), 48u);

    // The records replay in file order, chart 0 first.
    device.SetDefaultOptions();
    device.SetOption("PatchesPerLine", "24");
    device.SetOption("MeasurementMode", "ReflectanceScan");
    for (float first : {0.0f, 1000.0f}) {
        ASSERT_EQ(device.TriggerMeasurement(), 0);
        float lab[3] = {};
        float spectrum[36] = {};
        ASSERT_EQ(device.GetTriStimulus(lab, 23), 0);
        ASSERT_EQ(device.GetSpectrum(spectrum, 23), 0);
        EXPECT_EQ(lab[2], first + 23);
        EXPECT_EQ(spectrum[35], (first == 0 ? 100 : 2000) + 23);
    }
    EXPECT_EQ(device.QueuedRecords(), 0u);
}

TEST_F(ReadDummyData, NoChartsReadNoFiles)
{
    for (int charts : {0, -3}) {
        Settings(charts, "missing_%d.txt", "missing_%d.txt");
        I1PRO3_Device_ device;
        device.ReadDummyData();
        EXPECT_EQ(device.QueuedRecords(), 0u);
    }
}

TEST_F(ReadDummyData, RecordCountsAreComparedOverAllCharts)
{
    Settings(2);
    folder_.Write("lab_0.txt", Lines(24, 3, 0));
    folder_.Write("spec_0.txt", Lines(23, 36, 0));
    folder_.Write("lab_1.txt", Lines(24, 3, 0));
    folder_.Write("spec_1.txt", Lines(25, 36, 0));
    I1_Device_ device;
    device.ReadDummyData();
    EXPECT_EQ(device.QueuedRecords(), 48u);
}

TEST_F(ReadDummyData, BadFilesFailWithTheMessageOfTheirKind)
{
    const std::string lab = Lines(24, 3, 0);
    const std::string spectra = Lines(24, 36, 0);
    struct Case
    {
        const char* what;
        std::string pattern;
        std::string lab;
        std::string spectra;
        const char* message;
        int pro2Line;
        int pro3Line;
        const char* systemText;
    };
    const char* bad = "Can not read dummy data";
    const char* invalid = "The data are not valid.\r\n";
    const Case cases[] = {
        {"a record too short", "lab_%d.txt", lab + "1,2\r\n", spectra, bad, 336, 341, invalid},
        {"a record too long", "lab_%d.txt", "1,2,3,4\r\n" + lab, spectra, bad, 336, 341, invalid},
        {"a line cut short", "lab_%d.txt", lab + "5.5,6.", spectra, bad, 336, 341, invalid},
        {"a bad number", "lab_%d.txt", "1,x,3\r\n", spectra, bad, 336, 341, invalid},
        {"a spectrum of 35", "lab_%d.txt", lab, spectra + Lines(1, 35, 0), bad, 359, 364, invalid},
        {"a missing file", "nothing_%d.txt", lab, spectra, bad, 336, 341,
         "The file does not exist.\r\n"},
        {"another conversion", "lab_%s.txt", lab, spectra, bad, 336, 341,
         "The file, folder or volume name is not valid.\r\n"},
        {"counts that differ", "lab_%d.txt", lab, Lines(23, 36, 0), "dummy data num is different",
         369, 374, invalid},
        {"an empty spectrum file", "lab_%d.txt", lab, "", "dummy data num is different", 369, 374,
         invalid},
    };
    for (const Case& c : cases) {
        Settings(1, c.pattern);
        folder_.Write("lab_0.txt", c.lab);
        folder_.Write("spec_0.txt", c.spectra);
        auto expect = [&](auto device, const std::string& function, int line) {
            TestSupport::ExpectFailure<YenoRuntimeException>(
                [&] { device.ReadDummyData(); }, 12, function, line,
                c.message + std::string(c.systemText) + " " + function + "(" +
                    std::to_string(line) + ")");
        };
        SCOPED_TRACE(c.what);
        expect(I1_Device_(), "I1_Device_::ReadDummyData", c.pro2Line);
        expect(I1PRO3_Device_(), "I1PRO3_Device_::ReadDummyData", c.pro3Line);
    }
}

// A caller that must not change the current directory names a settings
// file of its own; the current directory's settings.ini is not read.
TEST_F(ReadDummyData, TheSettingsFileGivenByItsPathIsRead)
{
    Settings(0);
    const TestSupport::TemporaryFolder other;
    other.Write("lab.txt", Lines(24, 3, 0));
    other.Write("spec.txt", Lines(24, 36, 0));
    const std::string settings =
        other.Write("settings.ini", "[offline]\r\nchartNum=2\r\nlab=" + other / "lab.txt" +
                                        "\r\nspectrum=" + other / "spec.txt" + "\r\n");
    std::deque<YenoCalibration::LabRecord> lab;
    std::deque<YenoCalibration::SpectrumRecord> spectra;
    YenoCalibration::ReadDummyData(TestSupport::Wide(settings),
                                   {"I1_Device_::ReadDummyData", 336, 359, 369}, lab, spectra);
    EXPECT_EQ(lab.size(), 48u);
    EXPECT_EQ(spectra.size(), 48u);
}

// Runs `expect` on a thread of its own and waits a bound that only a read
// blocked in the open of `fifo` reaches; the FIFO's other end is then opened
// once to let that read go, so the test fails instead of hanging.
void ExpectWithoutWaiting(const std::function<void()>& expect, const std::filesystem::path& fifo)
{
    auto done = std::async(std::launch::async, expect);
    if (done.wait_for(std::chrono::seconds(20)) == std::future_status::timeout) {
        ADD_FAILURE() << "the read waits for a writer of the FIFO";
        std::ofstream writer(fifo);
    }
    done.get();
}

TEST_F(ReadDummyData, OnlyRegularFilesUpToTheCapAreRead)
{
    struct Case
    {
        const char* what;
        const char* file;
        bool fifo; // else a regular file one byte over the cap
        int pro2Line;
        int pro3Line;
        const char* systemText;
    };
    const Case cases[] = {
        {"a FIFO for the L*a*b* file", "lab_0.txt", true, 336, 341,
         "The function is not valid for this object.\r\n"},
        {"a FIFO for the spectrum file", "spec_0.txt", true, 359, 364,
         "The function is not valid for this object.\r\n"},
        {"an L*a*b* file over the cap", "lab_0.txt", false, 336, 341,
         "The buffer is too small for the data.\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Settings(1);
        // The FIFO of an earlier case goes first: writing to it would wait.
        for (const char* name : {"lab_0.txt", "spec_0.txt"}) {
            std::filesystem::remove(folder_.Path() / name);
        }
        folder_.Write("lab_0.txt", Lines(24, 3, 0));
        folder_.Write("spec_0.txt", Lines(24, 36, 0));
        const auto path = folder_.Path() / c.file;
        if (c.fifo) {
            std::filesystem::remove(path);
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            // Valid records, then a hole that reads as zeros.
            std::filesystem::resize_file(path, YenoCalibration::MaxDummyDataFileBytes + 1);
        }
        auto expect = [&](auto device, const std::string& function, int line) {
            ExpectWithoutWaiting(
                [&] {
                    TestSupport::ExpectFailure<YenoRuntimeException>(
                        [&] { device.ReadDummyData(); }, 12, function, line,
                        "Can not read dummy data" + std::string(c.systemText) + " " + function +
                            "(" + std::to_string(line) + ")");
                },
                path);
        };
        expect(I1_Device_(), "I1_Device_::ReadDummyData", c.pro2Line);
        expect(I1PRO3_Device_(), "I1PRO3_Device_::ReadDummyData", c.pro3Line);
    }
}

TEST_F(ReadDummyData, SettingsWithoutAChartCountFail)
{
    folder_.Write("settings.ini", "[offline]\r\nchartNum=two\r\n");
    I1_Device_ device;
    try {
        device.ReadDummyData();
        ADD_FAILURE() << "no exception";
    } catch (const YenoRuntimeException& e) {
        EXPECT_EQ(static_cast<int>(e.Code()), 1);
        EXPECT_STREQ(e.what(), "IniFile Read Error");
    }
}

} // namespace
