#pragma once

#include <array>
#include <vector>

namespace Simulation {

// What an instrument reports for the four pages of one calibration chart:
// per page, one L*a*b* triple and one 36-band spectrum for each position, in
// scan order.
struct ChartMeasurement
{
    std::array<std::vector<std::array<float, 3>>, 4> lab;
    std::array<std::vector<std::array<float, 36>>, 4> spectrum;

    // One sheet as the model reads it (456 rows): the paper strip of its
    // second page, every row of its first page, then the patch rows of its
    // second page.
    std::vector<std::array<double, 36>> SheetSpectra(int sheet) const;
};

} // namespace Simulation
