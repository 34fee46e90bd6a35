/*
 * Joins the two pages of a sheet into one row list, moving the second page's leading strip to the
 * front and widening floats to doubles.
 */
#include "Simulation/ChartMeasurement.h"

#include <stdexcept>

#include "Simulation/ChartLayout.h"

namespace Simulation {

std::vector<std::array<double, 36>> ChartMeasurement::SheetSpectra(int sheet) const
{
    if (sheet < 0 || sheet > 1) throw std::out_of_range("chart sheet");
    // Sheet 1 takes pages 2 and 3.
    const auto& first = spectrum[2 * sheet];
    const auto& second = spectrum[2 * sheet + 1];
    // The first loop reads a full strip by index, so a shorter page must stop here.
    if (second.size() < ChartLayout::StripLength) throw std::invalid_argument("page too short");

    std::vector<std::array<double, 36>> rows;
    rows.reserve(first.size() + second.size());
    auto widen = [&rows](const std::array<float, 36>& row) {
        std::array<double, 36> wide{};
        for (int b = 0; b < 36; ++b) wide[b] = row[b];
        rows.push_back(wide);
    };
    for (int i = 0; i < ChartLayout::StripLength; ++i) widen(second[i]);
    for (const auto& row : first) widen(row);
    for (std::size_t i = ChartLayout::StripLength; i < second.size(); ++i) widen(second[i]);
    return rows;
}

} // namespace Simulation
