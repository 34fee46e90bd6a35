// The log files of a run, which the colour ID's writing puts into log/ as
// "<time>_<serial>_<kind>.txt", one time for the run's whole set: found and
// read back for the run's report, and by the tests that check them.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"
#include "TestData/NumberText.h"

namespace Calibrate {

// The newest file in `folder` whose name ends in `suffix` and holds more,
// last written at `notBefore` or later; empty when there is none. Log names
// begin with their run's time, so the greatest name is the newest.
// std::filesystem::filesystem_error when the folder can not be read.
std::filesystem::path NewestFileEndingIn(
    const std::filesystem::path& folder, const std::string& suffix,
    std::filesystem::file_time_type notBefore = std::filesystem::file_time_type::min());

// The log file of `kind` ("HeadCorrection", "Lab0", ...) of the run whose
// colour-ID log is `cidLog`.
std::filesystem::path RunLogFile(const std::filesystem::path& cidLog, const std::string& kind);

// The values of one line of a log file, separated by "," (a line of the
// head correction's log ends in one too), each a number of the type; empty
// when a piece is not one.
template <typename Number> std::vector<Number> LogLineValues(std::string_view line)
{
    auto pieces = TestData::SplitAtCommas(line);
    if (pieces.size() > 1 && pieces.back().empty())
        pieces.pop_back();
    std::vector<Number> values;
    for (const std::string_view piece : pieces) {
        const auto value = TestData::ParseNumber<Number>(piece);
        if (!value)
            return {};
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
