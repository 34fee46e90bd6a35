/*
 * Prints the records part of a run's report and counts the log files and kept measurements that
 * are not there whole. Written and the public Files both get the checked log files from Logs and
 * pass them to the private Files, which prints each section and then repeats the problems in one
 * complaint. An empty cidLog stands for a run of which no log was found.
 */
#include "RunRecordsReport.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "ReportText.h"
#include "RunLogs.h"
#include "RunReport.h"

namespace Calibrate {
namespace {

// The lines of the run's log files whose values the run does not hold.
constexpr std::pair<const char*, std::size_t> LogLines[] = {
    {"cidFromHID", 216}, {"cid", 217}, {"HeadCorrection", 144}, {"FID", 2}};

} // namespace

RunRecordsReport::RunRecordsReport(ReportSink& report, std::string serial,
                                   const KeptMeasurements& kept, const RunCaptures* captures)
    : report_(report), serial_(std::move(serial)), kept_(kept), captures_(captures)
{
}

std::size_t RunRecordsReport::Written(const std::filesystem::path& cidLog) const
{
    const auto logs = Logs(cidLog);
    const auto cid = std::find_if(logs.begin(), logs.end(), [&](const RecordFile& log) {
        return !cidLog.empty() && log.path == RunLogFile(cidLog, "cid");
    });
    // ReadCidLog throws when a row is missing, so the values are read only once the check of this
    // log found no problem; otherwise the report goes on without them.
    if (cid != logs.end() && cid->problem.empty()) {
        PrintColourId(report_, ReadCidLog(cidLog));
    } else {
        report_.Say("colour ID: written to the printer and verified; its values can not be shown: "
                    "its log file is not there whole (below)\n");
    }
    return Files(cidLog, logs);
}

std::size_t RunRecordsReport::Files(const std::filesystem::path& cidLog) const
{
    return Files(cidLog, Logs(cidLog));
}

std::size_t RunRecordsReport::Files(const std::filesystem::path& cidLog,
                                    const std::vector<RecordFile>& logs) const
{
    if (!cidLog.empty()) PrintHeadCorrection(report_, cidLog);
    // Checked once, so that the list printed and the problems counted below come from the same
    // look at the files.
    const auto kept = kept_.Check();
    PrintLogFiles(report_, logs);
    PrintKeptMeasurements(report_, kept);
    if (captures_) PrintCaptures(report_, *captures_);
    std::string incomplete;
    std::size_t count = 0;
    // Captures are printed but not counted: two logs and one kept measurement with a problem give
    // 3.
    for (const auto* records : {&logs, &kept}) {
        for (const auto& record : *records) {
            if (record.problem.empty()) continue;
            ++count;
            incomplete += "  " + AbsolutePath(record.path) + ": " + record.problem + "\n";
        }
    }
    if (count != 0) {
        report_.Complain(
            "yeno-calibrate: the colour ID and the head correction were written to the "
            "printer and verified,\n  but the run's records are incomplete:\n%s",
            incomplete.c_str());
    }
    return count;
}

std::vector<RecordFile> RunRecordsReport::Logs(const std::filesystem::path& cidLog) const
{
    // Without a log there is no time to name the files by, so one entry with a pattern for its
    // path stands for the whole set and counts as one problem.
    if (cidLog.empty()) {
        const auto pattern = std::filesystem::absolute("log") / ("*_" + serial_ + "_*.txt");
        return {
            {pattern, "none of the 12 log files is there (" + WhyNotTaken("log", 1, "log/") + ")"}};
    }
    const auto texts = MeasurementTexts(kept_.Pages());
    std::vector<RecordFile> logs;
    for (const char* kind : RunLogKinds) {
        const auto file = RunLogFile(cidLog, kind);
        // The std::string makes this compare characters; two plain pointers would compare
        // addresses.
        const auto lines =
            std::find_if(std::begin(LogLines), std::end(LogLines),
                         [&](const auto& log) { return kind == std::string(log.first); });
        if (lines != std::end(LogLines)) {
            logs.push_back(CheckLogFile(file, lines->second, "log/"));
            continue;
        }
        // A kind without a fixed line count is checked against the text of the kept pages. Its
        // text must be among them, so a kind added to RunLogKinds needs an entry in one of the
        // two.
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [&](const auto& page) { return page.first == kind; });
        logs.push_back(CheckTextFile(file, text->second, "log/"));
    }
    return logs;
}

} // namespace Calibrate
