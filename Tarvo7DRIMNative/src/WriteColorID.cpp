/*
 * Turns the measured spectra of a printed chart into colour correction data and writes it to the
 * printer. WriteColorID checks the pages, joins each sheet's two pages into one run of rows, and
 * hands them with the matching chart entries to CalculateAndWriteColorID. That function
 * calculates, regulates and then writes, passing the results between its steps in ComputedColorID
 * and RegulatedColorID. The rows and the chart entries are matched by position alone, so the order
 * built by MergeSpectrum and MeasuredPatches must stay in step. One command object carries the
 * printer traffic of a run, and one time stamps both the log and the written data.
 */
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "ColorIDWriting.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7FID.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCalibration/ChartInfo.h"
#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/Printer.h"

namespace Tarvo7DRIMNative {
namespace {

using Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

constexpr const char* Source = "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative";
constexpr std::size_t PaperRows = YenoCalibration::ChartInfo::PaperPositionsPerSheet;
// Bytes at the front of the block from ReadCID that ReadCIDFromHID skips.
constexpr std::size_t CidHeaderSize = 20;
constexpr std::size_t CidLength = Tarvo7ModelDimensions::MeasuredRowCount;

using YenoCommonNative::ThrowYenoError;
using YenoCommonNative::YENO_ERROR_DEVICE;

} // namespace

void Tarvo7DRIMManagerNative::WriteColorID(const LabPages& lab, const SpectrumPages& spectrum,
                                           std::wstring serialNumber)
{
    // The model pairs every row with a chart position and takes the paper
    // strip from the second page of each sheet: pages of other lengths would
    // be read past their ends. They are refused before the printer is touched.
    for (std::size_t page = 0; page < PageCount; ++page) {
        // The calculation uses only the spectra, but the Lab rows are held to the same length
        // because both are logged together page by page.
        if (spectrum[page].size() != PageRows[page] || lab[page].size() != PageRows[page]) {
            ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, Source,
                           "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::WriteColorID", __LINE__);
        }
    }
    const YenoCommonNative::DateTime time(YenoCommonNative::DateTime::DateTimeKind::Utc);
    // Created before any calculation, so the steps below can log as they go.
    const RunLog log(time, serialNumber);
    // Pages 0 and 1 form the first sheet, pages 2 and 3 the second; the second argument must be
    // the page that starts with the paper strip.
    const SheetSpectra sheet0 = MergeSpectrum(spectrum[0], spectrum[1]);
    const SheetSpectra sheet1 = MergeSpectrum(spectrum[2], spectrum[3]);
    // The chart is made before the printer is acquired.
    MeasuredPatchList patches = MeasuredPatches();
    {
        // Declared with the base type because the helpers take a non-const reference to this exact
        // shared_ptr type, to which a pointer to the derived class would not bind.
        std::shared_ptr<YenoCommunication::FACommand> command =
            std::make_shared<CalibrationNativeLib::Tarvo7FACommand>(AcquirePrinter());
        CalculateAndWriteColorID(std::move(patches), sheet0, sheet1, command, log, time);
    } // The printer is let go before the pages are logged.
    // Reached only when the calculation and the printer writes did not throw; after a failure the
    // pages are not logged.
    for (std::size_t page = 0; page < PageCount; ++page)
        log.WritePage(static_cast<int>(page), lab[page], spectrum[page]);
}

// Puts the paper rows first. If PaperRows were 2, a first page a, b and a second page p, q, c
// would give p, q, a, b, c.
Tarvo7DRIMManagerNative::SheetSpectra
Tarvo7DRIMManagerNative::MergeSpectrum(const std::vector<Spectrum>& first,
                                       const std::vector<Spectrum>& second)
{
    // Keeps second.begin() + PaperRows inside the page. A page of exactly PaperRows rows passes
    // and adds nothing after the first page.
    if (second.size() < PaperRows) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, Source,
                       "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::MergeSpectrum", __LINE__);
    }
    SheetSpectra sheet;
    sheet.reserve(first.size() + second.size());
    // Converts a row value by value to the element type of SheetSpectra, whose rows must be at
    // least as long as a Spectrum.
    const auto widen = [&sheet](const Spectrum& row) {
        SheetSpectra::value_type wide;
        std::copy(row.begin(), row.end(), wide.begin());
        sheet.push_back(wide);
    };
    std::for_each(second.begin(), second.begin() + PaperRows, widen);
    std::for_each(first.begin(), first.end(), widen);
    std::for_each(second.begin() + PaperRows, second.end(), widen);
    return sheet;
}

std::vector<CalibrationNativeLib::ChartInfo::PatchInfo>
Tarvo7DRIMManagerNative::ToCalibrationPatchInfo(
    const std::vector<YenoCalibration::ChartInfo::PatchInfo>& chart)
{
    std::vector<CalibrationNativeLib::ChartInfo::PatchInfo> patches;
    patches.reserve(chart.size());
    for (const auto& entry : chart) {
        // The braces give fields that are not assigned below a defined value.
        CalibrationNativeLib::ChartInfo::PatchInfo patch{};
        // The casts follow whatever type the target field has; values are carried over without a
        // range check.
        patch.head = static_cast<decltype(patch.head)>(entry.head);
        patch.wave = static_cast<decltype(patch.wave)>(entry.wave);
        patch.dot = static_cast<decltype(patch.dot)>(entry.dot);
        patch.nozzle = static_cast<decltype(patch.nozzle)>(entry.nozzle);
        patch.ink = static_cast<decltype(patch.ink)>(entry.ink);
        patch.duty = entry.duty;
        patch.reflectionRate = entry.reflectionRate;
        patches.push_back(patch);
    }
    return patches;
}

MeasuredPatchList MeasuredPatches()
{
    // The table temporaries live until the end of this full expression, so their values stay valid
    // throughout the call.
    const auto chart = Tarvo7ChartInfo::CreatePatchInfo(Tarvo7ChartDutyTable().Values(),
                                                        Tarvo7ArrangeTable().Values());
    std::vector<YenoCalibration::ChartInfo::PatchInfo> measured;
    for (const auto& [begin, end] : YenoCalibration::ChartInfo::MeasuredRanges) {
        // Ranges are half open: one from 3 to 5 takes entries 3 and 4 and needs a chart of at
        // least 5 entries.
        if (chart.size() < static_cast<std::size_t>(end)) {
            ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, Source,
                           "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::CalculateAndWriteColorID",
                           __LINE__);
        }
        // Ranges are appended in the order listed, which decides the row each patch is paired
        // with.
        measured.insert(measured.end(), chart.begin() + begin, chart.begin() + end);
    }
    return Tarvo7DRIMManagerNative::ToCalibrationPatchInfo(measured);
}

ComputedColorID CalculateColorID(MeasuredPatchList patches,
                                 const Tarvo7DRIMManagerNative::SheetSpectra& sheet0,
                                 const Tarvo7DRIMManagerNative::SheetSpectra& sheet1,
                                 std::shared_ptr<YenoCommunication::FACommand>& command)
{
    using namespace Tarvo7CalibrationNativeLib;
    // Built from the command, so this step needs the printer connection before any estimate can be
    // made.
    const Tarvo7FID fid(command);
    const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
        patches, {sheet0, sheet1}, Tarvo7WeightTable().Weight(), {fid.f1m_, fid.f2m_},
        Tarvo7ReflectionEstimateCoeff().ArrangedCoeff());
    // The estimated levels are expanded to 256 steps first; the one calculator then yields both
    // the CID and the head correction.
    const Tarvo7CidCalculator calculator(
        CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels),
        Tarvo7BaseReflectionRateData().ReflectionRates(), Tarvo7CidCalcRange(),
        Tarvo7ToneJumpTable());
    // The two fid values travel along so that they can be logged after the writes.
    return ComputedColorID{calculator.GetCID(), calculator.GetHeadCorrection(), fid.f1m_, fid.f2m_};
}

std::vector<std::uint8_t> ReadCIDFromHID(std::shared_ptr<YenoCommunication::FACommand>& command)
{
    const std::vector<std::uint8_t> block = command->ReadCID();
    // A longer block is accepted and its tail ignored; a shorter one would make the copy below run
    // past the end.
    if (block.size() < CidHeaderSize + CidLength) {
        ThrowYenoError("Internal error.", YENO_ERROR_DEVICE, Source,
                       "Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ReadCIDFromHID", __LINE__);
    }
    return std::vector<std::uint8_t>(block.begin() + CidHeaderSize,
                                     block.begin() + CidHeaderSize + CidLength);
}

RegulatedColorID RegulateColorID(const std::vector<std::uint8_t>& cid,
                                 std::shared_ptr<YenoCommunication::FACommand>& command)
{
    // Must come before the read, since cidFromHID is meant to be the block as it stands after this
    // command.
    command->WriteCIDFromHID();
    RegulatedColorID regulated;
    regulated.cidFromHID = ReadCIDFromHID(command);
    const YenoCommonNative::IniFile settings(L"settings.ini");
    const RegurationResource resource(
        settings.Read<std::wstring>(L"FILES", L"reguration_resource"));
    // Combines the calculated CID with the one just read back; the result, not the calculated CID,
    // is what gets written.
    regulated.inkOverflowCID =
        Tarvo7DRIMManagerNative::ApplyRegulation(cid, regulated.cidFromHID, resource);
    return regulated;
}

void WriteColorIDToPrinter(const ComputedColorID& computed, const RegulatedColorID& regulated,
                           std::shared_ptr<YenoCommunication::FACommand>& command,
                           const RunLog& log, const YenoCommonNative::DateTime& time)
{
    // Each write precedes its log entry, so a write that throws leaves no entry claiming it was
    // done. If the head correction throws, the CID has already been written and logged.
    command->WriteCID(regulated.inkOverflowCID, time);
    log.WriteCidFromHID(regulated.cidFromHID);
    log.WriteCid(regulated.inkOverflowCID, computed.cid);
    command->WriteHeadCorrection(computed.headCorrection, time);
    log.WriteHeadCorrection(computed.headCorrection);
}

void CalculateAndWriteColorID(MeasuredPatchList patches,
                              const Tarvo7DRIMManagerNative::SheetSpectra& sheet0,
                              const Tarvo7DRIMManagerNative::SheetSpectra& sheet1,
                              std::shared_ptr<YenoCommunication::FACommand>& command,
                              const RunLog& log, const YenoCommonNative::DateTime& time)
{
    // The patches are moved because nothing here needs them afterwards.
    const ComputedColorID computed = CalculateColorID(std::move(patches), sheet0, sheet1, command);
    const RegulatedColorID regulated = RegulateColorID(computed.cid, command);
    WriteColorIDToPrinter(computed, regulated, command, log, time);
    log.WriteFID(computed.f1m, computed.f2m);
}

} // namespace Tarvo7DRIMNative
