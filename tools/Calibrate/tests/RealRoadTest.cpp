// yeno-calibrate without --offline, as it meets a real printer and a real
// instrument: the printer is a stand-in on a pseudo-terminal with a flash
// image behind its factory commands, found on a fixture USB bus; the
// instrument is the fake vendor library of the tree, placed where the
// program looks for the vendor's, playing a person who scans the chart that
// the printer prints. The program runs as it is, as a child process; a
// preloaded library records its pauses instead of waiting them. What the
// printer's flash holds afterwards is checked against the model's own
// calculation on the same measurements and the regulation file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <link.h>

#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "FakeSdkScript.h"
#include "ModelReport/ModelReport.h"
#include "RunLogs.h"
#include "RunTool.h"
#include "Simulation/ChartLayout.h"
#include "Simulation/ModelChart.h"
#include "Simulation/PrintFiles.h"
#include "Simulation/RegulationImage.h"
#include "Simulation/TextLines.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "Tarvo7DRIMNative/Tarvo7CheckScanData.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "TestSupport/PtyFlashPrinter.h"
#include "TestSupport/TemporaryFolder.h"
#include "TestSupport/UsbFixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using Calibrate::LogLineValues;
using CalibrateTest::Outcome;
using CalibrationNativeLib::Tarvo7FACommand;
using Simulation::TextLines;
using TestSupport::PtyFlashPrinter;
using TestSupport::PtyPrinter;

constexpr const char* Serial = "RR-1";
constexpr std::uint32_t CidAddress = PtyFlashPrinter::CidAddress;
constexpr std::size_t CidBlockSize = 236;
constexpr std::size_t HeadCorrectionHeaderSize = 109;
constexpr std::size_t HeadCorrectionSize = 144 * 65;
// The FID values of heads 0 and 1 in the printer's flash.
constexpr std::uint32_t FidAddresses[2] = {5018, 5064};
constexpr std::pair<int, int> PrinterFid{55, 60};
// Print-file sizes of the two sheets, different so that each sheet's job
// is told from the other's.
constexpr std::size_t SheetFileSize[2] = {3000, 5000};
constexpr int PagesRows[4] = {288, 168, 288, 168};
// How long the run may take before it counts as hung.
constexpr int RunLimitSeconds = 100;

struct Instrument
{
    const char* name;
    const char* library; // the fake vendor library, as built
    const char* placed;  // where the program looks for the vendor's
    std::vector<std::string> arguments;
    const char* measurementModes;
};

void PrintTo(const Instrument& instrument, std::ostream* out)
{
    *out << instrument.name;
}

const Instrument Instruments[] = {
    {"I1Pro2",
     FAKE_I1PRO_LIBRARY,
     "resource/Pro2SDK/i1Pro.so",
     {},
     "ReflectanceSpot;ReflectanceScan;DualReflectanceSpot;DualReflectanceScan"},
    {"I1Pro3",
     FAKE_I1PRO3_LIBRARY,
     "resource/Pro3SDK/i1Pro3.so",
     {"--instrument", "i1pro3"},
     "ReflectanceSpot;ReflectanceScan"},
};

// The sanitizer run-times this test was started with, in load order: the
// program, built alike, needs them ahead of a preloaded library.
std::string SanitizerRuntimes()
{
    std::string list;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string path = info->dlpi_name != nullptr ? info->dlpi_name : "";
            const std::string name = fs::path(path).filename().string();
            for (const char* runtime : {"libasan.so", "libtsan.so", "libubsan.so", "liblsan.so"}) {
                if (name.rfind(runtime, 0) == 0) *static_cast<std::string*>(data) += path + " ";
            }
            return 0;
        },
        &list);
    return list;
}

// The chart as the printer prints it (head 0 10 % darker than the model's
// base, head 1 5 % lighter) and the instrument measures it: the spectra
// carry the heads' response; the L*a*b* values are the chart's targets,
// which the strip check accepts and the calculation does not use.
Simulation::ChartMeasurement MeasuredChart(double head0 = 0.9, double head1 = 1.05)
{
    const auto response = ModelTest::BaseResponse([=](const Simulation::PatchKind& kind, int) {
        return kind.head == 0 ? head0 : kind.head == 1 ? head1 : 1.0;
    });
    auto chart =
        Simulation::ChartPrinter(Tarvo7CalibrationNativeLib::Tarvo7WeightTable().Weight(), response)
            .Measure();
    for (int page = 0; page < 4; ++page) {
        const auto targets = Tarvo7DRIMNative::Tarvo7CheckScanData::CreatePagePatchInfo(page);
        auto& lab = chart.lab[static_cast<std::size_t>(page)];
        for (std::size_t i = 0; i < lab.size(); ++i) {
            lab[i] = {targets[i].lab[0], targets[i].lab[1], targets[i].lab[2]};
        }
    }
    return chart;
}

// The model's own colour ID and head correction of the measured chart.
ModelReport::ModelResult Calculate(const Simulation::ChartMeasurement& chart)
{
    auto patches = ModelTest::ChartPatches();
    return ModelReport::Calculate(patches, {chart.SheetSpectra(0), chart.SheetSpectra(1)},
                                  PrinterFid);
}

// The instrument's session: its options, and the chart's 38 strips in the
// order the run asks for them.
FakeSdk::Script Session(const Instrument& instrument, const Simulation::ChartMeasurement& chart)
{
    FakeSdk::Script script;
    script.options = {{"SerialNumber", "2031877"},
                      {"HWRevision", "E"},
                      {"AvailableMeasurementModes", instrument.measurementModes},
                      {"AvailableIlluminationsKey", "M0;M1;M2"}};
    for (int page = 0; page < 4; ++page) {
        const auto p = static_cast<std::size_t>(page);
        for (std::size_t first = 0; first < chart.lab[p].size(); first += 24) {
            std::vector<FakeSdk::Sample> strip(24);
            for (std::size_t i = 0; i < 24; ++i) {
                std::copy_n(chart.spectrum[p][first + i].begin(), 36, strip[i].spectrum);
                std::copy_n(chart.lab[p][first + i].begin(), 3, strip[i].lab);
                strip[i].rgb[0] = strip[i].rgb[1] = strip[i].rgb[2] = 128.0f;
            }
            script.strips.push_back(strip);
        }
    }
    return script;
}

// Where `what` occurs in `bytes`.
std::vector<std::size_t> Occurrences(const Bytes& bytes, const Bytes& what)
{
    std::vector<std::size_t> found;
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), what.begin(), what.end())) != bytes.end(); ++at) {
        found.push_back(static_cast<std::size_t>(at - bytes.begin()));
    }
    return found;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// How often the printer was asked for the FID of head 0: the one-byte flash
// read (code 1, its complement, the code rotated right) of its address.
std::size_t FidReads(const Bytes& received)
{
    const std::uint32_t at = FidAddresses[0];
    return Occurrences(received,
                       {0x01, 0xFE, 0x80, static_cast<std::uint8_t>(at),
                        static_cast<std::uint8_t>(at >> 8), static_cast<std::uint8_t>(at >> 16),
                        static_cast<std::uint8_t>(at >> 24)})
        .size();
}

class RealRoadTest : public ::testing::TestWithParam<Instrument>
{
protected:
    RealRoadTest()
    {
        // The printer: a maker device with one printer interface, whose
        // flash is not erased anywhere, so that a stray write shows.
        bus_.AddDevice(bus_.AddRootHub(1, 4), 1, TestSupport::MakerPrinterSpec("Tarvo7", 0x1101));
        stand_.emplace(bus_.LpNode(0), Tarvo7FACommand::ModelBytes, Tarvo7FACommand::WriteGuard);
        image_.resize(PtyFlashPrinter::FlashSize);
        for (std::size_t i = 0; i < image_.size(); ++i) {
            image_[i] = static_cast<std::uint8_t>(i * 7 + 3);
        }
        image_[FidAddresses[0]] = static_cast<std::uint8_t>(PrinterFid.first);
        image_[FidAddresses[1]] = static_cast<std::uint8_t>(PrinterFid.second);
        // The media check: the sensor (which the printer puts where it is
        // read) below the threshold, so paper is in.
        image_[5962] = 0x80;
        image_[PtyFlashPrinter::SensorAddress] = 0x10;
        image_[PtyFlashPrinter::SensorAddress + 1] = 0x00;
        stand_->SetFlash(0, image_);
        stand_->SetSensorValue(0x10);
        // The CID the printer makes from its head data: a header, then values
        // around 128.
        ownCidBlock_.assign(CidBlockSize, 0);
        for (std::size_t i = 20; i < CidBlockSize; ++i) {
            ownCidBlock_[i] = static_cast<std::uint8_t>(110 + i % 37);
        }
        stand_->SetCidFromHid(ownCidBlock_);

        // The printer's working folder: its settings, regulation file and
        // print files, and the instrument's library where the vendor's goes.
        work_ = folder_.Path() / "work";
        folder_.Write("work/settings.ini",
                      "[ACCESS]\r\nPRINTER_ACCESS=1\r\n"
                      "[FILES]\r\nreguration_resource=resource/regulation.bin\r\n");
        Simulation::RegulationRequest limits;
        limits.all = "clamp:60-170";
        const auto regulation = Simulation::MakeRegulationImage(limits).Bytes();
        folder_.Write("work/resource/regulation.bin",
                      std::string(regulation.begin(), regulation.end()));
        const char* sheetFolders[2] = {"resource/prnFile/011_RNX1", "resource/prnFile/012_RNX5"};
        for (int sheet = 0; sheet < 2; ++sheet) {
            Simulation::MakePrintFileFolder((work_ / sheetFolders[sheet]).string(), 14,
                                            SheetFileSize[sheet]);
            for (int file = 0; file < 14; ++file) {
                const Bytes bytes = Simulation::PrintFileBytes(file, SheetFileSize[sheet]);
                sheetJob_[sheet].insert(sheetJob_[sheet].end(), bytes.begin(), bytes.end());
            }
        }
        const fs::path placed = work_ / GetParam().placed;
        fs::create_directories(placed.parent_path());
        fs::copy_file(GetParam().library, placed);

        // A printer reports its status when it has put out a page: the
        // nozzle check's, after the program has left remote mode, and the
        // last of each chart sheet's job.
        const Bytes ready = PtyPrinter::StatusReply(PtyPrinter::ReadyPayload());
        stand_->Pty().AddRequestHandler(PtyPrinter::Answer({0x1B, 0x40, 0x0C}, {ready}));
        for (const Bytes& job : sheetJob_) {
            stand_->Pty().AddRequestHandler(PtyPrinter::Answer(job, {ready}));
        }

        Scan(MeasuredChart());
    }

    // The chart that the person at the instrument scans.
    void Scan(Simulation::ChartMeasurement chart)
    {
        chart_ = std::move(chart);
        folder_.Write("session.txt", Session(GetParam(), chart_).Text());
    }

    std::vector<std::string> RunArguments() const
    {
        std::vector<std::string> arguments = {"--serial", Serial};
        arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
        return arguments;
    }

    // The lines that name the measurements kept in the working folder.
    std::string KeptMeasurementsText() const
    {
        std::vector<std::string> kept;
        for (const auto& entry : fs::directory_iterator(work_)) {
            if (entry.path().extension() == ".txt" &&
                entry.path().filename().string().find("_" + std::string(Serial) + "_") !=
                    std::string::npos) {
                kept.push_back(entry.path().filename().string());
            }
        }
        std::sort(kept.begin(), kept.end());
        if (kept.size() != 8) return "(" + std::to_string(kept.size()) + " measurement files)";
        const std::string stem = kept[0].substr(0, kept[0].rfind("_Lab0.txt"));
        std::string text = "  the measurements are kept in:\n";
        for (const char* page : {"0", "1", "2", "3"}) {
            for (const char* kind : {"_Lab", "_Spectrum"})
                text += "    " + (work_ / (stem + kind + page + ".txt")).string() + "\n";
        }
        return text;
    }

    // Runs the program in the working folder against the fixture bus, the
    // way a user starts it there.
    Outcome Run(const std::vector<std::string>& arguments) const
    {
        std::string command = "cd '" + work_.string() + "' && timeout -k 10 " +
                              std::to_string(RunLimitSeconds) + " env -u DISPLAY LD_PRELOAD='" +
                              SanitizerRuntimes() + YENO_PAUSE_RECORDER "' YENO_PAUSE_LOG='" +
                              (folder_ / "pauses.txt") + "' " + FakeSdk::ScriptVariable + "='" +
                              (folder_ / "session.txt") + "' '" YENO_CALIBRATE_TOOL "'";
        for (const auto& argument : arguments) command += " '" + argument + "'";
        return CalibrateTest::RunCommand(command, folder_.Path());
    }

    TestSupport::TemporaryFolder folder_;
    fs::path work_;
    TestSupport::UsbFixture bus_;
    std::optional<PtyFlashPrinter> stand_;
    Bytes image_;
    Bytes ownCidBlock_;
    std::array<Bytes, 2> sheetJob_;
    Simulation::ChartMeasurement chart_;
};

TEST_P(RealRoadTest, WritesIntoThePrinterWhatTheModelMakesOfTheScannedChart)
{
    std::vector<std::string> arguments = {"--serial", Serial};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const Outcome outcome = Run(arguments);
    // 124: the run was still waiting when its time was up.
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "");

    // The printer on the bus was selected, printed and the instrument
    // calibrated; every strip took a press and its two passes at the first
    // try.
    EXPECT_NE(outcome.out.find("printer: Tarvo7\n"
                               "nozzle check: printing... printed\n"
                               "chart sheet 1: printing... printed\n"
                               "chart sheet 2: printing... printed\n"
                               "instrument: calibrating (the instrument on its calibration "
                               "tile)... calibrated\n"),
              std::string::npos)
        << outcome.out;
    const std::regex strip("  strip +[0-9]+ of +[0-9]+: waiting for the button\\.\\.\\. "
                           "waiting for the first pass\\.\\.\\. "
                           "waiting for the second pass\\.\\.\\. taken\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(outcome.out.begin(), outcome.out.end(), strip),
                            std::sregex_iterator()),
              38)
        << outcome.out;
    EXPECT_NE(outcome.out.find("page 3 (sheet 2, 7 strips"), std::string::npos) << outcome.out;

    // Everything printed, as the printer received it: the nozzle check in
    // remote mode, then each sheet's date line and its 14 print files whole,
    // in name order.
    const Bytes received = stand_->Pty().Received();
    Bytes nozzleCheck = {0x1B, 0x40, 0x1B, 0x40, 0x1B, 0x28, 0x52, 0x08, 0x00, 0x00};
    for (std::uint8_t byte : Text("REMOTE1LD")) nozzleCheck.push_back(byte);
    for (std::uint8_t byte :
         Bytes{0, 0, 'N', 'C', 2, 0, 0, 0, 'L', 'D', 0, 0, 0x1B, 0, 0, 0, 0x1B, 0x40, 0x0C}) {
        nozzleCheck.push_back(byte);
    }
    const auto nozzle = Occurrences(received, nozzleCheck);
    const auto sheet1 = Occurrences(received, sheetJob_[0]);
    const auto sheet2 = Occurrences(received, sheetJob_[1]);
    const std::string receivedText(received.begin(), received.end());
    const std::regex dateLine("\x1B@Date:[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}\r\n");
    std::vector<std::size_t> dates;
    for (auto it = std::sregex_iterator(receivedText.begin(), receivedText.end(), dateLine);
         it != std::sregex_iterator(); ++it) {
        dates.push_back(static_cast<std::size_t>(it->position()));
    }
    ASSERT_EQ(nozzle.size(), 1u);
    ASSERT_EQ(sheet1.size(), 1u);
    ASSERT_EQ(sheet2.size(), 1u);
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_LT(nozzle[0], dates[0]);
    EXPECT_LT(dates[0], sheet1[0]);
    EXPECT_LT(sheet1[0], dates[1]);
    EXPECT_LT(dates[1], sheet2[0]);

    // The printer's flash: the CID block holds the model's colour ID of the
    // scanned chart as the regulation file limits it against the printer's
    // own, the head-correction block the model's records; nothing else
    // changed.
    const ModelReport::ModelResult model = Calculate(chart_);
    const Tarvo7DRIMNative::RegurationResource regulation(
        (work_ / "resource/regulation.bin").wstring());
    const Bytes written = Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ApplyRegulation(
        model.cid, Bytes(ownCidBlock_.begin() + 20, ownCidBlock_.end()), regulation);
    ASSERT_NE(written, model.cid) << "the regulation file limits nothing: the test shows nothing";
    const Bytes flash = stand_->Flash(0, PtyFlashPrinter::FlashSize);
    const auto cidBlock = flash.begin() + CidAddress;
    EXPECT_EQ(std::string(cidBlock, cidBlock + 4), std::string("CID\0", 4));
    EXPECT_EQ(Bytes(cidBlock + 18, cidBlock + 20), (Bytes{0xD8, 0x00}));
    EXPECT_EQ(Bytes(cidBlock + 20, cidBlock + CidBlockSize), written);
    const auto headBlock = flash.begin() + Tarvo7FACommand::HeadCorrectionAddress;
    EXPECT_EQ(std::string(headBlock, headBlock + 4), "RCHC");
    ASSERT_EQ(model.headCorrection.size(), HeadCorrectionSize);
    EXPECT_EQ(Bytes(headBlock + HeadCorrectionHeaderSize,
                    headBlock + HeadCorrectionHeaderSize + HeadCorrectionSize),
              model.headCorrection);
    for (std::size_t i = 0; i < flash.size(); ++i) {
        const bool cid = i >= CidAddress && i < CidAddress + CidBlockSize;
        const bool head = i >= Tarvo7FACommand::HeadCorrectionAddress &&
                          i < Tarvo7FACommand::HeadCorrectionAddress + HeadCorrectionHeaderSize +
                                  HeadCorrectionSize;
        if (!cid && !head) {
            ASSERT_EQ(flash[i], image_[i]) << "flash byte " << i;
        }
    }

    // The run's log files: one time stamp, this serial number, the values
    // written and measured.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(work_ / "log")) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 12u);
    const std::string stem = names[0].substr(0, 14) + "_" + Serial + "_";
    std::vector<std::string> expectedNames;
    for (const char* kind : {"FID", "HeadCorrection", "Lab0", "Lab1", "Lab2", "Lab3", "Spectrum0",
                             "Spectrum1", "Spectrum2", "Spectrum3", "cid", "cidFromHID"}) {
        expectedNames.push_back(stem + kind + ".txt");
    }
    EXPECT_EQ(names, expectedNames);
    const fs::path log = work_ / "log";
    const auto cidLines = TextLines(log / (stem + "cid.txt"));
    ASSERT_EQ(cidLines.size(), 217u);
    for (std::size_t i = 0; i < 216; ++i) {
        EXPECT_EQ(cidLines[i + 1], std::to_string(written[i]) + "," + std::to_string(model.cid[i]))
            << "CID byte " << i;
    }
    const auto headLines = TextLines(log / (stem + "HeadCorrection.txt"));
    ASSERT_EQ(headLines.size(), 144u);
    for (std::size_t record = 0; record < 144; ++record) {
        const auto values = LogLineValues<float>(headLines[record]);
        ASSERT_EQ(values.size(), 65u) << record;
        for (std::size_t k = 0; k < 65; ++k) {
            EXPECT_EQ(static_cast<std::int8_t>(model.headCorrection[record * 65 + k]),
                      static_cast<int>(values[k]));
        }
    }
    EXPECT_EQ(TextLines(log / (stem + "FID.txt")), (std::vector<std::string>{"55", "60"}));
    for (int page = 0; page < 4; ++page) {
        const auto p = static_cast<std::size_t>(page);
        const std::string number = std::to_string(page);
        const auto labLines = TextLines(log / (stem + "Lab" + number + ".txt"));
        const auto spectrumLines = TextLines(log / (stem + "Spectrum" + number + ".txt"));
        ASSERT_EQ(labLines.size(), static_cast<std::size_t>(PagesRows[page])) << page;
        ASSERT_EQ(spectrumLines.size(), labLines.size()) << page;
        for (std::size_t row = 0; row < labLines.size(); ++row) {
            const auto lab = LogLineValues<float>(labLines[row]);
            const auto spectrum = LogLineValues<float>(spectrumLines[row]);
            ASSERT_EQ(lab.size(), 3u);
            ASSERT_EQ(spectrum.size(), 36u);
            // Six significant digits.
            for (std::size_t k = 0; k < 3; ++k) {
                ASSERT_NEAR(lab[k], chart_.lab[p][row][k],
                            1e-5 * std::max(1.0f, std::fabs(lab[k])));
            }
            for (std::size_t k = 0; k < 36; ++k) {
                ASSERT_NEAR(spectrum[k], chart_.spectrum[p][row][k],
                            1e-5 * std::max(1.0f, std::fabs(spectrum[k])));
            }
        }
    }

    // The pauses were asked for and not waited: the nozzle check's 5 s, the
    // second after each of the 76 passes, half a second after each chart
    // sheet and after the colour ID, and the printer's polls of 100 ms.
    std::map<int, int> pauses;
    for (const auto& line : TextLines(folder_.Path() / "pauses.txt")) ++pauses[std::stoi(line)];
    EXPECT_EQ(pauses[5000], 1);
    EXPECT_EQ(pauses[1000], 76);
    EXPECT_EQ(pauses[500], 3);
    EXPECT_GT(pauses[100], 0);
    EXPECT_EQ(pauses.size(), 4u);
}

// A writing refused against a real printer says which side refused it,
// from the refusal alone: the model, which leaves the printer's flash as it
// was, or the printer's side, which may have written part of it.
TEST_P(RealRoadTest, ARefusedWritingSaysWhetherTheModelOrThePrinterRefusedIt)
{
    // Head 0 far lighter than head 2: more than the model corrects.
    Scan(MeasuredChart(1.5, 1.0));
    Outcome outcome = Run(RunArguments());
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_EQ(
        outcome.err,
        "yeno-calibrate: writing the colour ID failed: Internal error.\n"
        "  refused by CalibrationNativeLib::ColorCalibration::ModifyTable, line 92 (code 3)\n"
        "  meaning: a head-correction curve of wave 0 dot 2 jumps at a low tone: the measured "
        "response of head 0 or 1 against head 2 is outside what the model corrects, so the "
        "printer would get no colour ID.\n"
        "  nothing was written to the printer's flash.\n" +
            KeptMeasurementsText());
    EXPECT_EQ(stand_->Flash(0, PtyFlashPrinter::FlashSize), image_);
    // Read by the writing only: the report needs no printer of its own.
    EXPECT_EQ(FidReads(stand_->Pty().Received()), 1u);

    // The printer stores one byte of the new head correction wrongly, so that
    // the verifying read refuses the writing after the colour ID went in.
    for (const auto& entry : fs::directory_iterator(work_)) {
        if (entry.path().extension() == ".txt") fs::remove(entry.path());
    }
    Scan(MeasuredChart());
    stand_->Pty().ClearReceived();
    stand_->ChangeWrittenByteAt(Tarvo7FACommand::HeadCorrectionAddress + 200);
    outcome = Run(RunArguments());
    ASSERT_EQ(outcome.status, 1) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.err, "yeno-calibrate: writing the colour ID failed: Can not Write data\n"
                           "  meaning: the model computes a colour ID from these measurements, so "
                           "the printer's side of the\n"
                           "  writing refused it: the printer may hold its own colour ID or a "
                           "partly written one; calibrate\n"
                           "  again before printing.\n" +
                               KeptMeasurementsText());
    const Bytes flash = stand_->Flash(0, PtyFlashPrinter::FlashSize);
    EXPECT_NE(Bytes(flash.begin() + CidAddress, flash.begin() + CidAddress + CidBlockSize),
              Bytes(image_.begin() + CidAddress, image_.begin() + CidAddress + CidBlockSize))
        << "the colour ID went in before the head correction was refused";
    EXPECT_EQ(FidReads(stand_->Pty().Received()), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, RealRoadTest, ::testing::ValuesIn(Instruments),
                         [](const ::testing::TestParamInfo<Instrument>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
