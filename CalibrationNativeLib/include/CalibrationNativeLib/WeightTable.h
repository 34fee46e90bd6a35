#pragma once

#include <array>
#include <string>
#include <vector>

namespace CalibrationNativeLib {

// Spectral weights: one row of 36 band weights per line, in file order.
class WeightTable
{
public:
    explicit WeightTable(const std::wstring& path);
    explicit WeightTable(const std::vector<std::array<double, 36>>& weight);

    // One line of exactly 36 integers per row.
    static std::vector<std::array<double, 36>> ReadWeightTableFile(const std::wstring& path);

    std::vector<std::array<double, 36>> weight_;
};

} // namespace CalibrationNativeLib
