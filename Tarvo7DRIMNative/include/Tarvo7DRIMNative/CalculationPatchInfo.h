#pragma once

#include <vector>

#include "CalibrationNativeLib/ChartInfo.h"

namespace Tarvo7DRIMNative {

// The chart in the calculation's form: one record per chart position, a copy
// of patch number arrange[i] (1..324 of the full patch list) printed at
// duty[i]. This form has no paper record, so a paper value (0 or less) is
// refused, like a number past the patch list and a duty list of another
// length.
std::vector<CalibrationNativeLib::ChartInfo::PatchInfo>
CreateCalculationPatchInfo(const std::vector<int>& duty, const std::vector<int>& arrange);

} // namespace Tarvo7DRIMNative
