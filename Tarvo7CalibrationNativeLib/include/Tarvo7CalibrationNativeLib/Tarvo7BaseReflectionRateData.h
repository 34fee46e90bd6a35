#pragma once

#include <array>
#include <string>
#include <vector>

#include "CalibrationNativeLib/ReflectionRateData.h"

namespace Tarvo7CalibrationNativeLib {

// The model's base response: 60 rows of weighted reflectance at 256 tones,
// one per (wave, dot, nozzle) that the calculation uses, the same for every
// head. Wave 0 at 12 * dot + nozzle, wave 4 dot 0 at 36 + nozzle, wave 4
// dot 2 at 48 + nozzle.
class Tarvo7BaseReflectionRateData
{
public:
    Tarvo7BaseReflectionRateData();
    explicit Tarvo7BaseReflectionRateData(const std::wstring& path);
    explicit Tarvo7BaseReflectionRateData(const std::vector<std::array<double, 7>>& rows);

    const std::array<double, 256>& ReflectionRate(int wave, int dot, int nozzle) const;
    const std::vector<std::array<double, 256>>& ReflectionRates() const;

    // The row of (wave, dot, nozzle); throws for wave 4 dot 1, for waves
    // other than 0 and 4, and for a dot or nozzle outside the model.
    static int RowIndex(int wave, int dot, int nozzle);
    static std::vector<std::array<double, 7>> DefaultReflectionRate();

private:
    CalibrationNativeLib::ReflectionRateData reflectionRate_;
};

} // namespace Tarvo7CalibrationNativeLib
