#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ChartPages.h"
#include "Tarvo7CalibrationNativeLib/Tarvo7ModelDimensions.h"

namespace Calibrate {

// The scanned chart as the run holds it: per page 0 to 3, the L*a*b* and
// the spectrum of every patch taken, in scan order.
struct Measurements
{
    using Lab = std::array<float, 3>;
    using Spectrum =
        std::array<float, Tarvo7CalibrationNativeLib::Tarvo7ModelDimensions::BandCount>;

    std::array<std::vector<Lab>, PageCount> lab;
    std::array<std::vector<Spectrum>, PageCount> spectrum;

    bool Empty() const;
    // The whole strips taken of `page`.
    int Strips(int page) const;
};

// The files that keep the pages, in the order they are written: per page
// its kind ("Lab0", "Spectrum0", "Lab1", ...) and its text, as the run's log
// files hold them.
std::vector<std::pair<std::string, std::string>> MeasurementTexts(const Measurements& measurements);

// Writes the pages into the current folder as the run's log files hold
// them, "<time>_<serial>_Lab<page>.txt" and "..._Spectrum<page>.txt", so a
// later failure loses no measurement. Every file is new: where a name of
// the set is taken, the whole set is named "<time>-2_<serial>_...", "-3",
// and so on, and nothing that stands is opened. Returns the names written;
// throws std::runtime_error with the file and the reason when it can not,
// after it removed every file of the set that it began.
std::vector<std::string> SaveMeasurements(const Measurements& measurements, const std::string& time,
                                          const std::string& serial);

} // namespace Calibrate
