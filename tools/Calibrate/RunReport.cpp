/*
 * Turns a run's results into report text, sent piece by piece to the ReportSink. The colour ID
 * comes in already read, while the head correction is read here from the log that belongs to the
 * same run. The file lists take records that were checked beforehand and print the problem found
 * beside the path.
 */
#include "RunReport.h"

#include <cstddef>
#include <tuple>

#include "CaptureFiles.h"
#include "ModelReport/ModelReport.h"
#include "ReportText.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"

namespace Calibrate {
namespace {

using Dimensions = Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

// The regulation file's tables limit the first rows of the colour ID only.
constexpr int RegulatedRowCount = 60;
// The label before a row's values: "rows   0- 11 head 0 slot 0 computed:".
constexpr int RowLabelWidth = 36;
// Counted in single values, because ReadHeadCorrectionLog returns one byte per value and not whole
// records.
constexpr std::size_t HeadCorrectionSize =
    Dimensions::HeadCorrectionRecordCount *
    std::tuple_size_v<Tarvo7CalibrationNativeLib::Tarvo7CidCalculator::Record>;

// The twelve nozzles' values of the rows from `first`, after their label.
void PrintNozzleValues(ReportSink& report,
                       const std::array<int, Dimensions::MeasuredRowCount>& values, int first)
{
    // The array access is unchecked, so `first` must leave a full set of nozzles before the end of
    // the table.
    for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle)
        report.Say(" %3d", values[static_cast<std::size_t>(first + nozzle)]);
    report.Say("\n");
}

} // namespace

void PrintColourId(ReportSink& report, const CidLog& log)
{
    int limited = 0;
    // Each comparison adds 0 or 1: computed 40, 41, 42 against written 40, 45, 42 gives 1.
    for (std::size_t row = 0; row < log.written.size(); ++row)
        limited += log.written[row] != log.computed[row];
    // The closing %*s pads "nozzle" to the label's width, so that the nozzle numbers stand above
    // their columns. Values and numbers both use " %3d"; a change to one has to be made to the
    // other.
    report.Say(
        "colour ID: %d values, before the regulation limits (computed) and after them (written\n"
        "to the printer). %s"
        "The limits hold rows 0-%d within the regulation file's tables around the printer's own\n"
        "colour ID and changed %d of them; rows %d-%d are written as computed.\n%*s",
        Dimensions::MeasuredRowCount, ModelReport::CidKey, RegulatedRowCount - 1, limited,
        RegulatedRowCount, Dimensions::MeasuredRowCount - 1, RowLabelWidth, "nozzle");
    for (int nozzle = 0; nozzle < Dimensions::NozzleCount; ++nozzle) report.Say(" %3d", nozzle);
    report.Say("\n");
    for (int first = 0; first < Dimensions::MeasuredRowCount; first += Dimensions::NozzleCount) {
        // With twelve nozzles, `first` = 24 prints rows 24-35. The slot is the count of nozzle
        // groups before the row, here 2, taken modulo SlotCount so that it starts again at 0 after
        // the last slot. The label fills RowLabelWidth exactly while head and slot have one digit.
        report.Say("rows %3d-%3d head %d slot %d computed:", first,
                   first + Dimensions::NozzleCount - 1, first / Dimensions::RowsPerHead,
                   first / Dimensions::NozzleCount % Dimensions::SlotCount);
        PrintNozzleValues(report, log.computed, first);
        report.Say("%*s", RowLabelWidth, "written:");
        PrintNozzleValues(report, log.written, first);
    }
}

void PrintHeadCorrection(ReportSink& report, const std::filesystem::path& cidLog)
{
    const auto records = ReadHeadCorrectionLog(RunLogFile(cidLog, "HeadCorrection"));
    // The reader stops at the last whole line, so a log cut short shows up here as too few values
    // and is not summarised.
    if (records.size() == HeadCorrectionSize) {
        report.Say("%s", ModelReport::HeadCorrectionSummary(records).c_str());
    } else {
        report.Say("head correction: written, but its log file does not hold its %d records\n",
                   Dimensions::HeadCorrectionRecordCount);
    }
}

namespace {

void PrintRecords(ReportSink& report, const std::vector<RecordFile>& records)
{
    for (const auto& record : records) {
        // A record without a problem prints its path alone, with no trailing spaces.
        report.Say("  %s%s%s\n", AbsolutePath(record.path).c_str(),
                   record.problem.empty() ? "" : "  ", record.problem.c_str());
    }
}

} // namespace

void PrintLogFiles(ReportSink& report, const std::vector<RecordFile>& logs)
{
    report.Say("log files:\n");
    PrintRecords(report, logs);
}

void PrintKeptMeasurements(ReportSink& report, const std::vector<RecordFile>& kept)
{
    // Returns before the heading, so that no empty section is printed.
    if (kept.empty()) return;
    report.Say("measurements kept in the working folder before the writing:\n");
    PrintRecords(report, kept);
}

void PrintCaptures(ReportSink& report, const RunCaptures& captures)
{
    report.Say("what the simulated printer received:\n");
    for (const auto& capture : captures.Captures()) {
        const std::string note = captures.NumberNote(capture.path);
        report.Say("  %s  (%s)\n", AbsolutePath(capture.path).c_str(), capture.operation.c_str());
        // The note goes on a line of its own below the capture it belongs to, and only when there
        // is one.
        if (!note.empty()) report.Say("    (%s)\n", note.c_str());
    }
}

} // namespace Calibrate
