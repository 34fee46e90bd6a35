/*
 * Runs one calibration on a HostRun that lasts for this call.
 */
#include "CalibrationRun.h"

#include "HostRun.h"

namespace Calibrate {

int RunCalibration(const RunOptions& options, ReportSink& report)
{
    HostRun run(options, report);
    return run.Run();
}

} // namespace Calibrate
