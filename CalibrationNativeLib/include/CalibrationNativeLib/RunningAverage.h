#pragma once

#include <cstdint>

namespace CalibrationNativeLib {

// Count and running mean of the values added so far.
struct RunningAverage
{
    std::int32_t count = 0;
    double average = 0.0;

    // Returns the new mean.
    double Add(double x);
};

} // namespace CalibrationNativeLib
