#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"
#include "CalibrationNativeLib/Tarvo7FACommand.h"
#include "RunLog.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7BaseReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalcRange.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7CidCalculator.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7FID.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionEstimateCoeff.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ReflectionRateData.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ToneJumpTable.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/Tarvo7ArrangeTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartDutyTable.h"
#include "Tarvo7DRIMNative/Tarvo7ChartInfo.h"
#include "Tarvo7DRIMNative/Tarvo7DRIMManagerNative.h"
#include "YenoCommonNative/IniFile.h"
#include "YenoCommonNative/YenoRuntimeException.h"
#include "YenoCommunication/Printer.h"

namespace Tarvo7DRIMNative {
namespace {

constexpr const char* Source = "Tarvo7DRIMNative/src/Tarvo7DRIMManagerNative";
constexpr std::size_t PaperRows = 24;
constexpr std::size_t CidHeaderSize = 20;
constexpr std::size_t CidLength = 216;

[[noreturn]] void ThrowInternal(const char* function, int line)
{
    throw YenoCommonNative::YenoRuntimeException(
        "Internal error.", YenoCommonNative::YENO_ERROR_DEVICE, Source, function, line);
}

// The chart entries that carry a measured patch: the chart without the
// paper strips at the start of pages 1 and 3.
constexpr std::pair<std::size_t, std::size_t> MeasuredRanges[] = {
    {0, 288}, {312, 456}, {456, 744}, {768, 912}};

} // namespace

void Tarvo7DRIMManagerNative::WriteColorID(const LabPages& lab, const SpectrumPages& spectrum,
                                           std::wstring serialNumber)
{
    // The model pairs every row with a chart position and takes the paper
    // strip from the second page of each sheet: pages of other lengths would
    // be read past their ends. They are refused before the printer is touched.
    for (std::size_t page = 0; page < PageRows.size(); ++page) {
        if (spectrum[page].size() != PageRows[page] || lab[page].size() != PageRows[page]) {
            ThrowInternal("Tarvo7DRIMNative::Tarvo7DRIMManagerNative::WriteColorID", __LINE__);
        }
    }
    const YenoCommonNative::DateTime time(YenoCommonNative::DateTime::DateTimeKind::Utc);
    const SheetSpectra sheet0 = MergeSpectrum(spectrum[0], spectrum[1]);
    const SheetSpectra sheet1 = MergeSpectrum(spectrum[2], spectrum[3]);
    CalculateAndWriteColorID(sheet0, sheet1, serialNumber, time);

    const RunLog log(time, serialNumber);
    for (int page = 0; page < 4; ++page)
        log.WritePage(page, lab[page], spectrum[page]);
}

Tarvo7DRIMManagerNative::SheetSpectra
Tarvo7DRIMManagerNative::MergeSpectrum(const std::vector<Spectrum>& first,
                                       const std::vector<Spectrum>& second)
{
    if (second.size() < PaperRows) {
        ThrowInternal("Tarvo7DRIMNative::Tarvo7DRIMManagerNative::MergeSpectrum", __LINE__);
    }
    SheetSpectra sheet;
    sheet.reserve(first.size() + second.size());
    const auto widen = [&sheet](const Spectrum& row) {
        std::array<double, 36> wide;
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
        CalibrationNativeLib::ChartInfo::PatchInfo patch{};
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

std::vector<std::uint8_t>
Tarvo7DRIMManagerNative::ReadCIDFromHID(std::shared_ptr<YenoCommunication::FACommand>& command)
{
    const std::vector<std::uint8_t> block = command->ReadCID();
    if (block.size() < CidHeaderSize + CidLength) {
        ThrowInternal("Tarvo7DRIMNative::Tarvo7DRIMManagerNative::ReadCIDFromHID", __LINE__);
    }
    return std::vector<std::uint8_t>(block.begin() + CidHeaderSize,
                                     block.begin() + CidHeaderSize + CidLength);
}

void Tarvo7DRIMManagerNative::CalculateAndWriteColorID(const SheetSpectra& sheet0,
                                                       const SheetSpectra& sheet1,
                                                       std::wstring serialNumber,
                                                       const YenoCommonNative::DateTime& time)
{
    using namespace Tarvo7CalibrationNativeLib;
    const auto weights = Tarvo7WeightTable().Weight();

    const auto chart = Tarvo7ChartInfo::CreatePatchInfo(Tarvo7ChartDutyTable().Values(),
                                                        Tarvo7ArrangeTable().Values());
    std::vector<YenoCalibration::ChartInfo::PatchInfo> measured;
    for (const auto& [begin, end] : MeasuredRanges) {
        if (chart.size() < end) {
            ThrowInternal("Tarvo7DRIMNative::Tarvo7DRIMManagerNative::CalculateAndWriteColorID",
                          __LINE__);
        }
        measured.insert(measured.end(), chart.begin() + static_cast<std::ptrdiff_t>(begin),
                        chart.begin() + static_cast<std::ptrdiff_t>(end));
    }
    auto patches = ToCalibrationPatchInfo(measured);

    const auto printer = AcquirePrinter();
    std::shared_ptr<YenoCommunication::FACommand> command =
        std::make_shared<CalibrationNativeLib::Tarvo7FACommand>(printer);
    const Tarvo7FID fid(command);

    const Tarvo7ReflectionEstimateCoeff coeff;
    const Tarvo7BaseReflectionRateData base;
    const Tarvo7ReflectionRateData::Sheets sheets = {sheet0, sheet1};
    const auto levels = Tarvo7ReflectionRateData::EstimateReflectionRate(
        patches, sheets, weights, {fid.f1m_, fid.f2m_}, coeff.ArrangedCoeff());
    const Tarvo7CidCalculator calculator(
        CalibrationNativeLib::ReflectionRateData::ExpandTo256(levels), base.ReflectionRates(),
        Tarvo7CidCalcRange(), Tarvo7ToneJumpTable());

    command->WriteCIDFromHID();
    const std::vector<std::uint8_t> cidFromHID = ReadCIDFromHID(command);
    const std::vector<std::uint8_t> cid = calculator.GetCID();
    const std::vector<std::uint8_t> headCorrection = calculator.GetHeadCorrection();
    WriteColorIDToPrinter(headCorrection, cid, cidFromHID, command, serialNumber, time);

    RunLog(time, serialNumber).WriteFID(fid.f1m_, fid.f2m_);
}

void Tarvo7DRIMManagerNative::WriteColorIDToPrinter(
    const std::vector<std::uint8_t>& headCorrection, const std::vector<std::uint8_t>& cid,
    const std::vector<std::uint8_t>& cidFromHID,
    std::shared_ptr<YenoCommunication::FACommand>& command, std::wstring serialNumber,
    const YenoCommonNative::DateTime& time)
{
    const YenoCommonNative::IniFile settings(L"settings.ini");
    const std::wstring path = settings.Read<std::wstring>(L"FILES", L"reguration_resource");
    const RegurationResource resource(path);
    const std::vector<std::uint8_t> inkOverflowCID = ApplyRegulation(cid, cidFromHID, resource);

    const RunLog log(time, serialNumber);
    command->WriteCID(inkOverflowCID, time);
    log.WriteCidFromHID(cidFromHID);
    log.WriteCid(inkOverflowCID, cid);
    command->WriteHeadCorrection(headCorrection, time);
    log.WriteHeadCorrection(headCorrection);
}

} // namespace Tarvo7DRIMNative
