#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "KeptMeasurements.h"
#include "RecordCheck.h"
#include "ReportSink.h"

namespace Calibrate {

// What a run that wrote the colour ID says of its records: the colour ID and
// the head correction as written, then every file of the run, each looked
// at. What is missing or cut short is named on the progress and again as a
// problem.
class RunRecordsReport
{
public:
    // `captures` are the simulated printer's, offline; null against a real
    // printer.
    RunRecordsReport(ReportSink& report, std::string serial, const KeptMeasurements& kept,
                     const RunCaptures* captures);

    // The whole report of the run whose colour-ID log is `cidLog` (empty
    // when none of its logs is there); the number of the run's files that
    // are not there whole.
    std::size_t Written(const std::filesystem::path& cidLog) const;
    // The same without the colour ID's values.
    std::size_t Files(const std::filesystem::path& cidLog) const;

private:
    std::size_t Files(const std::filesystem::path& cidLog,
                      const std::vector<RecordFile>& logs) const;
    // Every log file that the writing was asked to make.
    std::vector<RecordFile> Logs(const std::filesystem::path& cidLog) const;

    ReportSink& report_;
    const std::string serial_;
    const KeptMeasurements& kept_;
    const RunCaptures* captures_;
};

} // namespace Calibrate
