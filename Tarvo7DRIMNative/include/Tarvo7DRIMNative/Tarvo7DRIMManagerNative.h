#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CalibrationNativeLib/ChartInfo.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "Tarvo7DRIMNative/RegurationResource.h"
#include "YenoCalibration/ChartInfo.h"

namespace YenoCommunication {
class FACommand;
class Printer;
class USBManager;
} // namespace YenoCommunication
namespace YenoCalibration {
class EyeOneProManager;
}

namespace Tarvo7DRIMNative {

// The calibration manager: the printer operations of a calibration run and
// the writing of the colour ID. It holds no printer between calls: every
// operation takes the printer selected last in the shared printer list and
// lets it go on return.
class Tarvo7DRIMManagerNative
{
public:
    static constexpr std::size_t PageCount = YenoCalibration::ChartInfo::PageCount;
    using Lab = std::array<float, 3>;
    using Spectrum =
        std::array<float, Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::BandCount>;
    using LabPages = std::array<std::vector<Lab>, PageCount>;
    using SpectrumPages = std::array<std::vector<Spectrum>, PageCount>;
    // 24 paper rows, then the 432 patch rows of one chart sheet.
    using SheetSpectra = std::vector<
        std::array<double, Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::BandCount>>;

    // Rows of the chart pages 0 to 3.
    static constexpr std::array<std::size_t, PageCount> PageRows = [] {
        std::array<std::size_t, PageCount> rows{};
        for (std::size_t page = 0; page < PageCount; ++page)
            rows[page] = static_cast<std::size_t>(YenoCalibration::ChartInfo::PageRows[page]);
        return rows;
    }();
    // Flash and sensor values of the media check.
    static constexpr std::uint8_t MediaSensorId = 34;
    static constexpr std::uint32_t MediaThresholdAddress = 5962;

    // Neither manager is owned; eyeOneManager may be null. Makes sure "./log"
    // exists.
    Tarvo7DRIMManagerNative(YenoCommunication::USBManager* usbManager,
                            YenoCalibration::EyeOneProManager* eyeOneManager);

    // Starts head cleaning at level 1 to 3 over the selected nozzle groups,
    // then waits 20 s and until the printer is ready again.
    void HeadCleanning(int level, std::array<bool, 6> heads);
    // Media check, then the nozzle-check print in remote mode.
    void PrintNozzleCheckPattern();
    // A date line, then the chart's 14 print files in name order (chart 0
    // from "011_RNX1", any other from "012_RNX5"). A print file that cannot
    // be read whole (4 GiB or more) is refused before any of it is sent.
    void PrintCalibrationChart(int chart);
    // Factory commands on a freshly acquired printer; the printer goes with
    // the object.
    std::shared_ptr<YenoCommunication::FACommand> CreateFaCommand();
    // Turns four measured chart pages into the colour ID and head-correction
    // table, writes both into the printer and records the run in "./log".
    // Pages of other lengths than the chart's are refused before the printer
    // is touched.
    void WriteColorID(const LabPages& lab, const SpectrumPages& spectrum,
                      std::wstring serialNumber);
    bool IsMediaSetted();
    // The sensor value against the threshold byte of the printer's flash;
    // the simulated printer always has media.
    static bool CheckMedia(std::shared_ptr<YenoCommunication::Printer> printer);

    // Steps of the colour ID that the calibration program also takes on its
    // own, to show what the model makes of a chart and to check a
    // regulation file before a run.

    // The paper strip (first 24 rows) of the second page, every row of the
    // first page, then the rest of the second page.
    static SheetSpectra MergeSpectrum(const std::vector<Spectrum>& first,
                                      const std::vector<Spectrum>& second);
    static std::vector<CalibrationNativeLib::ChartInfo::PatchInfo>
    ToCalibrationPatchInfo(const std::vector<YenoCalibration::ChartInfo::PatchInfo>& chart);
    // The CID to write: cid with its first 60 bytes limited by the resource's
    // tables, looked up with the printer's own CID byte as column and the
    // computed byte as row.
    static std::vector<std::uint8_t> ApplyRegulation(const std::vector<std::uint8_t>& cid,
                                                     const std::vector<std::uint8_t>& cidFromHID,
                                                     const RegurationResource& resource);

private:
    // The printer selected last, opened and ready.
    std::shared_ptr<YenoCommunication::Printer> AcquirePrinter();

    // Always false (every printer in plain mode); kept as the manager's interface has it.
    bool wrapMode_;
    YenoCommunication::USBManager* usbManager_;
    // Used by no operation; kept as the manager's interface has it.
    YenoCalibration::EyeOneProManager* eyeOneManager_;
};

} // namespace Tarvo7DRIMNative
