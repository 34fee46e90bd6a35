#pragma once

#include <array>
#include <utility>
#include <vector>

#include "CalibrationNativeLib/ChartInfo.h"
#include "CalibrationNativeLib/ReflectionRateData.h"

namespace Tarvo7CalibrationNativeLib {

// The 216 measured rows of one printer at 256 tones: the weighted
// reflectance of every printed patch kind relative to paper, averaged per
// tone level, with the unprinted wave-0 dot-2 rows estimated from the dot-1
// rows and the heads' FID values.
class Tarvo7ReflectionRateData
{
public:
    using PatchInfo = CalibrationNativeLib::ChartInfo::PatchInfo;
    using Spectrum = std::array<double, 36>;
    // Per sheet: 24 paper rows, then one row per measured patch.
    using Sheets = std::array<std::vector<Spectrum>, 2>;
    using CoeffRow = std::array<std::pair<double, double>, 7>;
    using LevelRow = std::array<double, 7>;

    // The patch records come back with their weighted reflectance filled.
    Tarvo7ReflectionRateData(std::vector<PatchInfo>& patches, const Sheets& sheets,
                             const std::vector<Spectrum>& weights, std::pair<int, int> fid,
                             const std::vector<CoeffRow>& coeff);
    explicit Tarvo7ReflectionRateData(const std::vector<LevelRow>& rows);

    // The row of (head, wave, dot, nozzle), any wave but 4 counting as wave
    // 0; a head, dot or nozzle outside the model, or a row the data does not
    // hold, is refused with "Internal error." (code 3).
    const std::array<double, 256>& ReflectionRate(int head, int wave, int dot, int nozzle) const;
    const std::vector<std::array<double, 256>>& ReflectionRates() const;

    // The 216 rows at the seven tone levels. Patch k pairs with sheet row
    // 24 + k of sheet 0, then of sheet 1, whose reference is the paper row at
    // the same place of the strip. Inputs that do not fit together (fewer
    // patch records than patch rows, a record outside the model's heads,
    // dots and nozzles, weight or coefficient tables without 12 rows) are
    // refused with "Internal error." (code 3) before anything is changed.
    static std::vector<LevelRow> EstimateReflectionRate(std::vector<PatchInfo>& patches,
                                                        const Sheets& sheets,
                                                        const std::vector<Spectrum>& weights,
                                                        std::pair<int, int> fid,
                                                        const std::vector<CoeffRow>& coeff);
    static std::vector<LevelRow> AverageReflectionRate(const std::vector<PatchInfo>& patches);
    static LevelRow EstimateRow(const LevelRow& source, const CoeffRow& coeff, double p);

private:
    CalibrationNativeLib::ReflectionRateData reflectionRate_;
};

} // namespace Tarvo7CalibrationNativeLib
