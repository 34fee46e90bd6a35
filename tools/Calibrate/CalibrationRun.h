#pragma once

#include <string>
#include <vector>

namespace Calibrate {

class ReportSink;

struct RunOptions
{
    // The simulated printer and instrument of an offline folder: the program
    // presses the instrument's button itself.
    bool offline = false;
    // Product-name fragments of the printers to calibrate, in priority order.
    std::vector<std::string> printers;
    // Names the run's log files.
    std::string serial;
    // The instrument's kind as the instrument manager numbers it: 0 the
    // i1Pro 2, 1 the i1Pro 3.
    int instrument = 0;
};

// The whole calibration in the current folder, as the host application runs
// it: select the printer, nozzle check, both charts, the instrument's
// calibration, the 38 strips, the colour ID. Progress and the report go to
// `report`, and so do failures. Returns the exit status.
int RunCalibration(const RunOptions& options, ReportSink& report);

} // namespace Calibrate
