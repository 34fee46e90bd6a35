// The log files of a run, which the colour ID's writing puts into log/ as
// "<time>_<serial>_<kind>.txt", one time for the run's whole set: named
// from the run's time and read back for the run's report, and by the tests
// that check them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Simulation/NumberText.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "YenoCommonNative/DateTime.h"

namespace Calibrate {

// The kinds of the run's log files, in the order the report names them.
extern const char* const RunLogKinds[12];

// The colour-ID log of the run of `serial` in `folder` whose writing began
// at `begun` and had ended by `ended`. The writing names its files by the
// second at which it began, so the run's files are those of one second from
// `begun` to `ended`: of the latest of them that has a file of any kind
// there, as the colour ID's own log may be the one that the folder did not
// take. Empty when no file of the run is there;
// std::filesystem::filesystem_error when the folder can not be read.
std::filesystem::path WrittenRunCidLog(const std::filesystem::path& folder,
                                       const std::string& serial,
                                       const YenoCommonNative::DateTime& begun,
                                       const YenoCommonNative::DateTime& ended);

// The log file of `kind` ("HeadCorrection", "Lab0", ...) of the run whose
// colour-ID log is `cidLog`.
std::filesystem::path RunLogFile(const std::filesystem::path& cidLog, const std::string& kind);

// The values of one line of a log file, separated by "," (a line of the
// head correction's log ends in one too), each a number of the type; empty
// when a piece is not one.
template <typename Number> std::vector<Number> LogLineValues(std::string_view line)
{
    auto pieces = Simulation::SplitAtCommas(line);
    if (pieces.size() > 1 && pieces.back().empty()) pieces.pop_back();
    std::vector<Number> values;
    for (const std::string_view piece : pieces) {
        const auto value = Simulation::ParseNumber<Number>(piece);
        if (!value) return {};
        values.push_back(*value);
    }
    return values;
}

// What the colour-ID log holds after its legend: per row, the value written
// to the printer and the value computed.
struct CidLog
{
    std::array<int, Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount> written{};
    std::array<int, Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::MeasuredRowCount> computed{};
};

// std::runtime_error, naming the file, when it does not hold every row.
CidLog ReadCidLog(const std::filesystem::path& file);

// The head correction's records one after the other, each value as the
// printer's byte, as far as the log holds whole lines of them.
std::vector<std::uint8_t> ReadHeadCorrectionLog(const std::filesystem::path& file);

} // namespace Calibrate
