#include "OfflineFolder.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "ChartPages.h"
#include "FolderRefused.h"
#include "Simulation/ChartLayout.h"
#include "Simulation/ChartPrinter.h"
#include "Simulation/InstrumentDataFiles.h"
#include "Simulation/ModelChart.h"
#include "Simulation/PrintFiles.h"
#include "Simulation/RegulationImage.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7WeightTable.h"
#include "Tarvo7DRIMNative/Tarvo7CheckScanData.h"

namespace Calibrate {
namespace {

using Dimensions = Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions;

// The size of the offline folder's print files: the simulated printer takes
// any bytes, so only their count and names matter.
constexpr std::size_t PrintFileSize = 4096;

// The chart as the simulated printer prints it and the instrument measures
// it. The spectra carry the head response; the L*a*b* values are the chart's
// targets, which the strip check accepts. The colour ID is made from the
// spectra only, so the targets change nothing in it.
Simulation::ChartMeasurement MeasuredChart(const OfflinePrinter& printer)
{
    const auto response = ModelTest::BaseResponse([&](const Simulation::PatchKind& kind, int) {
        const auto found = printer.headFactor.find(kind.head);
        return found == printer.headFactor.end() ? 1.0 : found->second;
    });
    auto chart = Simulation::ChartPrinter(
                     Tarvo7CalibrationNativeLib::Tarvo7WeightTable::DefaultWeightTable(), response)
                     .Measure();
    for (int page = 0; page < Simulation::ChartLayout::PageCount; ++page) {
        const auto targets = Tarvo7DRIMNative::Tarvo7CheckScanData::CreatePagePatchInfo(page);
        auto& lab = chart.lab[static_cast<std::size_t>(page)];
        if (targets.size() != lab.size())
            throw std::logic_error("the chart's pages differ from the test chart's");
        for (std::size_t i = 0; i < lab.size(); ++i) {
            lab[i] = {targets[i].lab[0], targets[i].lab[1], targets[i].lab[2]};
        }
    }
    if (printer.misread) {
        const auto [page, strip] = *printer.misread;
        const auto at = static_cast<std::ptrdiff_t>(strip * Simulation::ChartLayout::StripLength);
        auto& lab = chart.lab[static_cast<std::size_t>(page)];
        auto& spectrum = chart.spectrum[static_cast<std::size_t>(page)];
        std::vector<std::array<float, 3>> wrongLab(
            lab.begin() + at, lab.begin() + at + Simulation::ChartLayout::StripLength);
        for (auto& patch : wrongLab) patch[0] += patch[0] > 50.0f ? -30.0f : 30.0f;
        const std::vector<std::array<float, Dimensions::BandCount>> sameSpectra(
            spectrum.begin() + at, spectrum.begin() + at + Simulation::ChartLayout::StripLength);
        lab.insert(lab.begin() + at, wrongLab.begin(), wrongLab.end());
        spectrum.insert(spectrum.begin() + at, sameSpectra.begin(), sameSpectra.end());
    }
    return chart;
}

// Every table the colour-ID writing looks up holds the written value (row:
// the computed one) within a span around the printer's own value (column).
Simulation::RegulationImage Regulation()
{
    Simulation::RegulationImage image;
    const std::size_t table = image.AddTable(Simulation::RegulationImage::MakeTable([](int row,
                                                                                       int col) {
        return static_cast<std::uint8_t>(std::clamp(row, std::max(col - SimulatedRegulationSpan, 0),
                                                    std::min(col + SimulatedRegulationSpan, 255)));
    }));
    for (const auto& key : Simulation::RegulationImage::CidKeys()) image.AddEntry(key, table);
    return image;
}

// settings.ini for the simulated printer and the instrument, whose section
// `instrumentSection` is. Section names match without regard to case, and
// only the first section of a name counts: the simulated printer's name and
// the instrument's data files share one.
std::string SettingsText(const OfflinePrinter& printer, const std::string& instrumentSection)
{
    const std::string header = "[offline]\r\n";
    if (instrumentSection.compare(0, header.size(), header) != 0)
        throw std::logic_error("unexpected instrument section");
    return "; A run without hardware: the simulated printer and instrument.\r\n"
           "[ACCESS]\r\nPRINTER_ACCESS=0\r\n"
           "[FID]\r\nF1M=" +
           std::to_string(printer.fid.first) + "\r\nF2M=" + std::to_string(printer.fid.second) +
           "\r\n"
           "[FILES]\r\nreguration_resource=resource/regulation.bin\r\n"
           "[OFFLINE]\r\nPRODUCT_NAME=" +
           std::string(SimulatedProductName) + "\r\n" + instrumentSection.substr(header.size());
}

// The printer's whole CID block: its 20-byte header, which the run does not
// look at, then the 216 values, a line per head and slot.
std::string OwnCidText()
{
    std::string text = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\r\n";
    for (int row = 0; row < Dimensions::MeasuredRowCount; ++row) {
        const bool lineEnds = row % Dimensions::NozzleCount == Dimensions::NozzleCount - 1;
        text += std::to_string(SimulatedOwnCid) + (lineEnds ? "\r\n" : " ");
    }
    return text;
}

} // namespace

OfflineFolderFiles OfflineFiles(const OfflinePrinter& printer)
{
    const auto instrument = Simulation::InstrumentDataFiles::Make(
        MeasuredChart(printer), printer.i1Pro3 ? Simulation::InstrumentDataFiles::Kind::I1Pro3
                                               : Simulation::InstrumentDataFiles::Kind::I1Pro2);
    OfflineFolderFiles::Files files;
    files.emplace_back("settings.ini", SettingsText(printer, instrument.section));
    const auto regulation = Regulation().Bytes();
    files.emplace_back("resource/regulation.bin",
                       std::string(regulation.begin(), regulation.end()));
    for (const char* sheet : SheetPrintFolders) {
        for (int i = 0; i < PrintFilesPerSheet; ++i) {
            const auto bytes = Simulation::PrintFileBytes(i, PrintFileSize);
            files.emplace_back(std::string(sheet) + "/" + Simulation::PrintFileName(i),
                               std::string(bytes.begin(), bytes.end()));
        }
    }
    files.emplace_back("offline/cid_from_hid.txt", OwnCidText());
    for (const auto& [name, text] : instrument.files) files.emplace_back(name, text);
    return OfflineFolderFiles(std::move(files));
}

OfflineFolder MakeOfflineFolder(const std::filesystem::path& folder, const OfflinePrinter& printer)
{
    const OfflineFolderFiles files = OfflineFiles(printer);
    // A lock that is there already is taken first, without writing: a run
    // that holds the folder may be writing it.
    WorkingFolderLock lock(folder, false);
    try {
        files.Check(folder);
    } catch (const FolderRefused&) {
        // A run that took the folder since is what stands in the way.
        if (!lock.Holds()) WorkingFolderLock(folder, false);
        throw;
    }
    OfflineFolderFiles::MakeFolder(folder);
    if (!lock.Holds()) lock = WorkingFolderLock(folder, true);
    lock.SayWhoHolds();
    // Again under the lock: another run may have made the folder meanwhile.
    auto usersFiles = files.Write(folder);
    return OfflineFolder{std::move(lock), std::move(usersFiles)};
}

} // namespace Calibrate
