// The steps of a colour-ID run after its pages are merged, in the order the
// run takes them: compute (the model makes the CID and head correction of the
// chart), regulate (the CID is limited against the printer's own), write
// (both go into the printer's flash). Every step talks to the printer through
// the run's one factory command, and every log file of the run goes through
// its one RunLog, so all share the run's time stamp.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CalibrationNativeLib/ChartInfo.h"
#include "RunLog.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCommonNative/DateTime.h"

namespace YenoCommunication {
class FACommand;
}

namespace Tarvo7DRIMNative {

using MeasuredPatchList = std::vector<CalibrationNativeLib::ChartInfo::PatchInfo>;

// What the model makes of one chart.
struct ComputedColorID
{
    std::vector<std::uint8_t> cid;            // 216 bytes, in the measured rows' order
    std::vector<std::uint8_t> headCorrection; // 144 records of 65 bytes, in the printer's order
    int f1m = 0;                              // the FID pair of the estimation
    int f2m = 0;
};

// The CID to write and the printer's own CID that limited it.
struct RegulatedColorID
{
    std::vector<std::uint8_t> cidFromHID;     // 216 bytes
    std::vector<std::uint8_t> inkOverflowCID; // 216 bytes
};

// The 864 measured entries of the built-in chart (the chart without its two
// paper strips) in the model's patch form.
MeasuredPatchList MeasuredPatches();

// Compute: the FID pair through the command (from the printer's flash, or
// from "settings.ini" for the simulated printer), then the model on both
// sheets. Nothing is written.
ComputedColorID CalculateColorID(MeasuredPatchList patches,
                                 const Tarvo7DRIMManagerNative::SheetSpectra& sheet0,
                                 const Tarvo7DRIMManagerNative::SheetSpectra& sheet1,
                                 std::shared_ptr<YenoCommunication::FACommand>& command);

// The 216 CID bytes of the printer's CID block.
std::vector<std::uint8_t> ReadCIDFromHID(std::shared_ptr<YenoCommunication::FACommand>& command);

// Regulate: the printer fills its CID block with its own CID, derived from its
// head data; cid is limited against that with the regulation file named by
// "settings.ini". A missing or refused regulation file fails here, before
// the computed CID is written.
RegulatedColorID RegulateColorID(const std::vector<std::uint8_t>& cid,
                                 std::shared_ptr<YenoCommunication::FACommand>& command);

// Write: the regulated CID, its two log files, then the head correction and
// its log file. Both blocks carry the run's time.
void WriteColorIDToPrinter(const ComputedColorID& computed, const RegulatedColorID& regulated,
                           std::shared_ptr<YenoCommunication::FACommand>& command,
                           const RunLog& log, const YenoCommonNative::DateTime& time);

// The three steps, then the FID log file.
void CalculateAndWriteColorID(MeasuredPatchList patches,
                              const Tarvo7DRIMManagerNative::SheetSpectra& sheet0,
                              const Tarvo7DRIMManagerNative::SheetSpectra& sheet1,
                              std::shared_ptr<YenoCommunication::FACommand>& command,
                              const RunLog& log, const YenoCommonNative::DateTime& time);

} // namespace Tarvo7DRIMNative
