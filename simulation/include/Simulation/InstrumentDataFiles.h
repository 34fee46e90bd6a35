#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "Simulation/ChartMeasurement.h"

namespace Simulation {

// The data files that a simulated instrument replays, made from a measured
// chart: one L*a*b* file (3 values a line) and one spectrum file (36 values
// a line) for each page, one line per patch in scan order, so the 38 strips
// of the chart come out one per measurement.
class InstrumentDataFiles
{
public:
    enum class Kind {
        // One strip per scan: the i1Pro 2 measures a strip in its second pass.
        I1Pro2,
        // Each strip twice in a row: the i1Pro 3 takes a strip in each pass
        // and hands on the second.
        I1Pro3,
    };

    // The files' text by their names relative to the folder, and the
    // section "[offline]" of settings.ini that names them.
    struct Contents
    {
        std::map<std::string, std::string> files;
        std::string section;
    };
    static Contents Make(const ChartMeasurement& chart, Kind kind);

    // Writes "<folder>/offline/lab_<page>.txt" and
    // "<folder>/offline/spectrum_<page>.txt" and returns the section
    // "[offline]" of settings.ini that names them relative to `folder`.
    static std::string Write(const std::filesystem::path& folder, const ChartMeasurement& chart,
                             Kind kind);

    // One line of a data file: the values separated by ", ", each written so
    // that reading it back gives the same float.
    template <std::size_t N> static std::string Line(const std::array<float, N>& values);
};

} // namespace Simulation
