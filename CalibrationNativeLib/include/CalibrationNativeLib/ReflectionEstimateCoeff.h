#pragma once

#include <string>
#include <utility>
#include <vector>

namespace CalibrationNativeLib {

// The (a, b) estimation coefficients, in file order.
class ReflectionEstimateCoeff
{
public:
    explicit ReflectionEstimateCoeff(const std::wstring& path);
    explicit ReflectionEstimateCoeff(const std::vector<std::pair<double, double>>& coeff);

    // One line of exactly two doubles per pair.
    static std::vector<std::pair<double, double>> ReadCoeff(const std::wstring& path);

    std::vector<std::pair<double, double>> coeff_;
};

} // namespace CalibrationNativeLib
