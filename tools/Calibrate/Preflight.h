#pragma once

#include <string>
#include <vector>

#include "CalibrationRun.h"

namespace Calibrate {

// What the run needs in the current folder before it prints anything:
// settings.ini with the keys the run reads, the regulation file it names
// (readable, well formed, with every table the colour ID's limits look up),
// both print-file folders with their 14 files, the vendor's library of the
// chosen instrument with every function the binding takes from it (not for
// the simulated instrument), and a log folder and a working folder that
// take new files. Each problem is one line that names the file or the key
// it concerns; none means the run can start.
std::vector<std::string> CheckBeforePrinting(const RunOptions& options);

} // namespace Calibrate
