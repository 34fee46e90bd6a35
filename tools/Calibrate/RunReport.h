// What a calibration run reports once the colour ID is written: the colour
// ID before and after the regulation file's limits, what the head
// correction does, and where every file of the run is, one path a line.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "CaptureFiles.h"
#include "RecordCheck.h"
#include "ReportSink.h"
#include "RunLogs.h"

namespace Calibrate {

// The colour ID as a table: per head and slot, its twelve nozzles' values
// as computed and as written, with the key of the table.
void PrintColourId(ReportSink& report, const CidLog& log);

// What the head correction of the run whose colour-ID log is `cidLog` does,
// or that its log does not hold every record.
void PrintHeadCorrection(ReportSink& report, const std::filesystem::path& cidLog);

// The run's log files, each marked when it is missing or cut short.
void PrintLogFiles(ReportSink& report, const std::vector<RecordFile>& logs);

// The measurements that the run kept in the working folder, each marked
// when it is not there whole; nothing when it kept none.
void PrintKeptMeasurements(ReportSink& report, const std::vector<RecordFile>& kept);

// What the simulated printer received in the run, one capture file a line,
// each named by the operation that made it, in the run's order.
void PrintCaptures(ReportSink& report, const RunCaptures& captures);

} // namespace Calibrate
