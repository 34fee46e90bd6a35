#pragma once

#include <array>
#include <string>
#include <vector>

#include "CalibrationNativeLib/WeightTable.h"

namespace Tarvo7CalibrationNativeLib {

// Band weights of the weighted reflectance, one row of 36 per nozzle.
class Tarvo7WeightTable
{
public:
    Tarvo7WeightTable();
    explicit Tarvo7WeightTable(const std::wstring& path);

    std::vector<std::array<double, 36>> Weight() const;

    static std::vector<std::array<double, 36>> DefaultWeightTable();

private:
    CalibrationNativeLib::WeightTable weightTable_;
};

} // namespace Tarvo7CalibrationNativeLib
